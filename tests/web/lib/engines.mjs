// The round that every browser engine plays, whatever drives it: the
// menu drawn at the canvas's device size, a tap on a category opening its
// puzzle, sound after the first touch, the back button, the page hidden
// during a puzzle and shown again, the hint to turn the device held
// upright, a word solved by drags, and the progress kept over a reload.
// `game` is a GamePage over the engine's page; the engine's own calls are
// `screenshot()` (a PNG of the viewport), `hide()` and `show()` (another
// tab or a minimised window), `upright()` and `landscape()`.
import assert from 'node:assert/strict';
import { kMenu } from './game.mjs';
import { Planner } from './planner.mjs';
import { decodePng } from './png.mjs';
import { inMenu } from './rounds.mjs';
import { assertStoreInvariants } from './store.mjs';
import { shortestWords, solvedAllBut } from './words.mjs';

// Points of the stage, as fractions of its size, where the menu shows
// sky, cards or hills: never the black of the page around the canvas.
const kMenuSamples = [
  [0.1, 0.1],
  [0.9, 0.1],
  [0.5, 0.5],
  [0.1, 0.8],
  [0.9, 0.8],
];

// The canvas's backing store against its CSS size, the renderer's output
// and where the stage lies on it, as the page sees them.
export function canvasReport(game) {
  return game.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const layout = JSON.parse(UTF8ToString(Module._plonkaro_layout()));
    return {
      css: { w: box.width, h: box.height },
      viewport: { w: window.innerWidth, h: window.innerHeight },
      dpr: window.devicePixelRatio,
      backing: { w: canvas.width, h: canvas.height },
      output: layout.canvas,
      stageRect: layout.stage,
      renderer: layout.renderer,
      stage: window.plonkaro.stage,
    };
  });
}

// The menu is drawn at the canvas's device size: the backing store is the
// CSS size times the device pixel ratio, the renderer draws into all of
// it, the stage (the screen's size here) fills it, and the picture on the
// screen covers the whole stage.
export async function assertMenuAtDeviceSize(game, screenshot, log) {
  const report = await canvasReport(game);
  log(`canvas ${JSON.stringify(report)}`);
  const near = (a, b, slack, what) => assert.ok(Math.abs(a - b) <= slack, `${what}: ${a} against ${b} (${JSON.stringify(report)})`);
  near(report.css.w, report.viewport.w, 1, 'the canvas fills the viewport\'s width');
  near(report.css.h, report.viewport.h, 1, 'the canvas fills the viewport\'s height');
  near(report.backing.w, report.css.w * report.dpr, 1, 'backing store width = CSS width x devicePixelRatio');
  near(report.backing.h, report.css.h * report.dpr, 1, 'backing store height = CSS height x devicePixelRatio');
  near(report.output.w, report.backing.w, 1, 'the renderer draws the whole backing store\'s width');
  near(report.output.h, report.backing.h, 1, 'the renderer draws the whole backing store\'s height');
  near(report.stageRect.x, 0, 2, 'the stage starts at the canvas\'s left');
  near(report.stageRect.y, 0, 2, 'the stage starts at the canvas\'s top');
  near(report.stageRect.w, report.backing.w, 2, 'the stage fills the canvas\'s width');
  near(report.stageRect.h, report.backing.h, 2, 'the stage fills the canvas\'s height');

  // What the player sees: the picture covers the stage, not a corner of it.
  const picture = decodePng(await screenshot());
  const perCss = picture.width / report.viewport.w;
  const toClient = await game.mapping();
  for (const [fx, fy] of kMenuSamples) {
    const point = toClient(fx * report.stage.width, fy * report.stage.height);
    const [r, g, b] = picture.rgb(point.x * perCss, point.y * perCss);
    assert.ok(r + g + b > 90, `the menu is drawn at ${fx},${fy} of the stage (client ${Math.round(point.x)},${Math.round(point.y)}): rgb ${r},${g},${b}`);
  }
  return report;
}

// Plays the round from a loaded page. `words` of animals are left to play
// (the shortest, so that the drags are few).
export async function playEngineRound(game, engine, { log, words = 2 }) {
  const report = await assertMenuAtDeviceSize(game, engine.screenshot, log);

  const left = shortestWords('animals', words);
  await game.set('animals', solvedAllBut('animals', left));
  await game.reload();
  let state = await inMenu(game);
  const before = state.store;
  assert.equal(state.labels.lblFortschrittLvl1, `${50 - left.length} / 50`);

  // A tap opens the category; back leaves it for the menu again (the
  // guard entry in the history is pushed at that first touch).
  await game.tapControl('_tiereBox');
  await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'the puzzle after a tap on Tiere' });
  const soundState = await game.page.evaluate(() => (Module.plonkaroSound.context ? Module.plonkaroSound.context.state : 'none'));
  log(`sound after the first touch: ${soundState}`);
  assert.equal(soundState, 'running', 'the first touch lets sound start');
  await game.page.evaluate(() => history.back());
  await game.waitFor((s) => s.view === kMenu && !s.transition, { what: 'the menu after the back button' });

  // Hidden during a puzzle: sound stops at once; shown: the menu, silent.
  await game.tapControl('_tiereBox');
  state = await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0 && s.sound.music, { what: 'the puzzle with its music' });
  const stopsBefore = state.sound.stopAll;
  await engine.hide();
  await game.page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 10000 });
  state = await game.dump();
  assert.equal(state.sound.music, false, 'the music stopped as the page was hidden');
  assert.ok(state.sound.stopAll > stopsBefore, 'all sound was stopped');
  await engine.show();
  await game.page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 10000 });
  state = await game.waitFor((s) => s.view === kMenu && !s.transition, { what: 'the menu after the page was shown' });
  assert.equal(state.sound.music, false, 'the menu is silent');

  // Upright, a touch device (a coarse pointer) shows the hint over the
  // game; a window without touch letterboxes the game, which stays on top.
  await engine.upright();
  await game.page.waitForFunction(() => window.innerHeight > window.innerWidth, { timeout: 10000 });
  const upright = await game.page.evaluate(() => {
    const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    const turn = document.getElementById('turn');
    return {
      coarse: matchMedia('(pointer: coarse)').matches,
      shown: getComputedStyle(turn).display !== 'none',
      onTop: turn.contains(top),
      canvasOnTop: top === document.getElementById('canvas'),
      text: turn.innerText.trim(),
    };
  });
  log(`upright: ${upright.coarse ? 'a coarse pointer, the hint expected' : 'no coarse pointer, the game letterboxed'}`);
  if (upright.coarse) {
    assert.ok(upright.shown && upright.onTop, `the hint to turn the device covers the game: ${JSON.stringify(upright)}`);
    assert.equal(upright.text, 'Bitte drehe dein Gerät ins Querformat.');
  } else {
    assert.ok(!upright.shown && upright.canvasOnTop, `the game stays on top, letterboxed: ${JSON.stringify(upright)}`);
    await game.frames(5);
    const tall = await canvasReport(game);
    assert.ok(tall.stageRect.w <= tall.output.w + 1 && tall.stageRect.h < tall.output.h,
              `the stage is letterboxed into the tall canvas: ${JSON.stringify(tall)}`);
  }
  await engine.landscape();
  await game.page.waitForFunction(() => window.innerWidth > window.innerHeight && getComputedStyle(document.getElementById('turn')).display === 'none', { timeout: 10000 });
  await game.frames(5);

  await game.tapControl('_tiereBox');
  await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'the puzzle again' });
  const solved = await new Planner(game, { log }).solve();
  assert.ok(left.includes(solved.word), `the word ${solved.word} is one of those left`);

  await game.reload();
  state = await inMenu(game);
  assertStoreInvariants(state.store, 'after the reload');
  assert.deepEqual(state.store.animals, [...before.animals, solved.word], 'the solve is kept over the reload');
  assert.ok(state.store.allePunkte > (before.allePunkte ?? 0), 'its points are kept');
  assert.equal(state.labels.lblFortschrittLvl1, `${50 - left.length + 1} / 50`);
  return { report, solved };
}
