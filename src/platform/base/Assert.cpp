#include "Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace plonkaro {
namespace {

void writeToStandardError(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "plonkaro: %s:%d: check failed: %s\n", file, line, condition);
    std::fflush(stderr);
}

// Picture painting runs on worker threads, so a check may fail on any of
// them while the main thread sets a hook.
std::atomic<AssertHook> currentHook{&writeToStandardError};

} // namespace

AssertHook setAssertHook(AssertHook hook) {
    return currentHook.exchange(hook != nullptr ? hook : &writeToStandardError);
}

void assertFailed(const char* condition, const char* file, int line) {
    currentHook.load()(condition, file, line);
    std::abort();
}

} // namespace plonkaro
