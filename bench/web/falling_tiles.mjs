// The benchmarks' puzzle of falling tiles: the only word left of the
// animals is the ten-letter one, so that its puzzle opens with ten tiles.
import { GamePage } from '../../tests/web/lib/game.mjs';
import { Touchscreen } from '../../tests/web/lib/touch.mjs';
import { solvedAllBut } from '../../tests/web/lib/words.mjs';

export const kTenLetters = 'nachtigall';

// Loads the site in page, leaves one word unsolved and opens its puzzle
// from the menu; returns the game, as the tiles start to fall.
export async function openTenFallingTiles(page, url) {
  const game = new GamePage(page, await Touchscreen.of(page));
  await game.load(url, { timeout: 120000 });
  await game.set('animals', solvedAllBut('animals', [kTenLetters]));
  await game.reload({ timeout: 120000 });
  await game.waitFor((s) => s.view === 'MarvoltHomeView' && s.controls && s.controls.length > 0, { timeout: 60000, what: 'the menu' });
  await game.tapControl('_tiereBox');
  const state = await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { timeout: 60000, what: 'the puzzle' });
  if (state.word !== kTenLetters) throw new Error(`the puzzle is ${state.word}, not ${kTenLetters}`);
  return game;
}
