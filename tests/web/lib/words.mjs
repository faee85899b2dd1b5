// The word catalogues, read from the program's own source so that the
// tests seed the store with the words the game really picks from.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { kRepository } from './server.mjs';

const kSources = { animals: 'WordsAnimals.cpp', sport: 'WordsSport.cpp', nahrung: 'WordsFood.cpp', staedte: 'WordsCities.cpp' };

export function catalogue(key) {
  const text = readFileSync(path.join(kRepository, 'src/views', kSources[key]), 'utf8');
  const body = text.slice(text.indexOf('words = {'));
  const words = [...new Set([...body.matchAll(/"([a-z]+)"/g)].map((m) => m[1]))];
  if (words.length !== 50) throw new Error(`${kSources[key]}: expected 50 distinct words, found ${words.length}`);
  return words;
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
