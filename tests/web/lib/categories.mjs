// The game's word categories as the program itself reports them: the
// headless runner's dump (PLONKARO_RUNNER, else the repository's
// build/plonkaro-script, which the web build needs first anyway). Each has
// key (its solved list), points, view, box, progress and words (its 50
// words); a new category in the program reaches every test that goes
// through them without a test being touched.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { kRepository } from './server.mjs';

function runner() {
  const file = path.resolve(process.env.PLONKARO_RUNNER || path.join(kRepository, 'build/plonkaro-script'));
  if (!existsSync(file)) throw new Error(`no headless runner at ${file} (build the native program first, or set PLONKARO_RUNNER)`);
  return file;
}

function programCategories() {
  const out = execFileSync(runner(), [], { input: 'dump\n', encoding: 'utf8', timeout: 60000 });
  const categories = JSON.parse(out.trim().split('\n').pop()).categories;
  if (!Array.isArray(categories) || categories.length === 0) throw new Error('the runner reports no categories');
  return categories;
}

export const kCategories = Object.freeze(programCategories().map((c) => Object.freeze(c)));

// The category with this solved-list key.
export function categoryOf(key) {
  const found = kCategories.find((c) => c.key === key);
  if (!found) throw new Error(`no category ${key}; the program has ${kCategories.map((c) => c.key).join(', ')}`);
  return found;
}

// The site under test must be the program the categories were read from:
// a page whose categories differ (a stale build of either) is an error
// here, not a puzzling failure later.
// Compared with their keys in one order: a WebDriver session hands the
// page's objects back with their keys in an order of its own.
function canonical(value) {
  if (Array.isArray(value)) return value.map(canonical);
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.keys(value).sort().map((key) => [key, canonical(value[key])]));
  }
  return value;
}

export function assertSameCategories(pageCategories) {
  if (JSON.stringify(canonical(pageCategories)) !== JSON.stringify(canonical(kCategories))) {
    throw new Error('the site reports other categories than the headless runner: rebuild both (native build/ and build-web/)');
  }
}
