// The word catalogues, as the program reports them, so that the tests seed
// the store with the words the game really picks from.
import { categoryOf } from './categories.mjs';

export function catalogue(key) {
  return categoryOf(key).words;
}

// A solved list that leaves exactly the given words of the category to play.
export function solvedAllBut(key, left) {
  const words = catalogue(key);
  for (const w of left) if (!words.includes(w)) throw new Error(`${w} is no word of ${key}`);
  return words.filter((w) => !left.includes(w));
}

// The shortest words of a category, fewest letters first.
export function shortestWords(key, count) {
  return catalogue(key)
    .slice()
    .sort((a, b) => a.length - b.length || a.localeCompare(b))
    .slice(0, count);
}
