int main() { return 0; }  // replaced by the desktop entry point
