// The scene of the README's pictures of the game in a browser: some
// progress in the store, and a puzzle of food words with its tiles at rest.
import { sleep } from './chromium.mjs';

export async function showPicturePuzzle(game) {
  await game.set('animals', ['hund', 'katze', 'maus', 'pferd', 'esel']);
  await game.set('sport', ['tennis', 'golf']);
  await game.set('allePunkte', 6420);
  await game.set('punkteLvl1', 4800);
  await game.set('punkteLvl2', 1620);
  await game.reload();
  await game.waitFor((s) => s.view === 'MarvoltHomeView', { what: 'the menu' });
  await game.tapControl('_nahrungBox');
  await game.waitFor((s) => s.view === 'Game3Nahrung' && s.tiles && s.tiles.length > 0, { what: 'the puzzle' });
  await game.waitFor((s) => s.tiles.every((t) => !t.awake), { timeout: 20000, what: 'the tiles at rest' });
  await sleep(300);
}
