// Steps that several tests share: seeding the store so that only short
// words are left, and playing one puzzle of a category from the menu.
import { kCategories, kMenu } from './game.mjs';
import { Planner } from './planner.mjs';
import { shortestWords, solvedAllBut } from './words.mjs';

// Leaves the `count` shortest words of animals to play, then reloads so
// that the menu is made from the seeded store.
export async function seedShortWords(game, count) {
  const left = shortestWords('animals', count);
  await game.set('animals', solvedAllBut('animals', left));
  await game.reload();
  await inMenu(game);
  return left;
}

export function inMenu(game, timeout = 20000) {
  return game.waitFor((s) => s.view === kMenu && !s.transition && s.labels && s.labels.lblFortschrittLvl1 !== undefined, { timeout, what: 'the menu' });
}

// From the menu: tap the category, solve its word; resolves with the state
// as the result is first seen.
export async function playOne(game, { category = kCategories[0], log = () => {} } = {}) {
  await inMenu(game);
  await game.tapControl(category.box);
  await game.waitFor((s) => s.view === category.view && s.tiles && s.tiles.length > 0, { what: 'the puzzle' });
  return new Planner(game, { log }).solve();
}
