// Fast carries in the browser, by a finger and by a mouse: a tile taken
// stays held through quick sweeps in every direction, into the walls and
// out beyond the canvas's edges, until the finger lifts; no press or release
// is lost or made up on the way (one touch counts once under "toucher").
// Taking the tile asks for one short vibration.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { kCategories } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { openSession } from './lib/session.mjs';
import { solvedAllBut } from './lib/words.mjs';

// Stage points (fractions of the stage) the finger sweeps through, a few
// frames apart; some lie beyond the stage's edges.
const kSweep = [
  [0.5, 0.35], [0.9, 0.35], [0.1, 0.3], [1.15, 0.4], [0.5, 0.2], [-0.15, 0.3],
  [0.5, -0.1], [0.3, 1.1], [0.8, 0.2], [0.2, 0.5], [0.6, 0.3],
];

async function carry(t, { mouse }) {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  try {
    const { game, page } = session;
    // A short word, whose four tiles soon lie still.
    await game.set('animals', solvedAllBut('animals', ['hund']));
    await game.tapControl(kCategories[0].box);
    let state = await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0 && !s.transition, {
      what: 'a puzzle',
    });
    // Until the tiles have fallen and lie still.
    state = await game.waitFor((s) => s.tiles.every((tile) => !tile.awake), { what: 'the tiles at rest', timeout: 30000 });
    const toClient = await game.mapping();
    const stage = await game.stage();
    const tile = state.tiles[0];
    const vibrationsBefore = await page.evaluate(() => window.plonkaroVibrations.length);
    const pressesBefore = state.store.toucher || 0;

    const start = toClient(tile.x, tile.y);
    if (mouse) {
      await page.mouse.move(start.x, start.y);
      await page.mouse.down();
    } else {
      await game.touch.down(start.x, start.y);
    }
    await game.frames(2);
    state = await game.dump();
    const held = state.held;
    assert.notEqual(held, null, 'a tile is taken');
    let from = start;
    for (const [fx, fy] of kSweep) {
      const to = toClient(fx * stage.width, fy * stage.height);
      // Four moves a frame over three frames: a quick sweep.
      for (let k = 1; k <= 12; k++) {
        const x = from.x + ((to.x - from.x) * k) / 12;
        const y = from.y + ((to.y - from.y) * k) / 12;
        if (mouse) await page.mouse.move(x, y);
        else await game.touch.move(x, y);
        if (k % 4 === 0) await game.frames(1);
      }
      from = to;
      state = await game.dump();
      assert.equal(state.finger, 'down', `the finger is still down after the sweep to ${fx}, ${fy}`);
      assert.equal(state.held, held, `the same tile is held after the sweep to ${fx}, ${fy}`);
    }
    await game.frames(15);
    state = await game.dump();
    assert.equal(state.held, held, 'still held after the finger stopped');
    if (mouse) await page.mouse.up();
    else await game.touch.up();
    await game.frames(3);
    state = await game.dump();
    assert.equal(state.finger, 'up');
    assert.equal(state.held, null, 'let go when the finger lifted');
    assert.equal(state.store.toucher, pressesBefore + 1, 'one press, counted once');
    const vibrations = await page.evaluate((n) => window.plonkaroVibrations.slice(n), vibrationsBefore);
    assert.deepEqual(vibrations, [12], 'one short vibration when the tile was taken');

    // A quick tap on empty space is one press too: no mouse events made up
    // from the touch count as a second one.
    const empty = toClient(0.6 * stage.width, 0.25 * stage.height);
    if (mouse) await page.mouse.click(empty.x, empty.y);
    else await game.tap(empty.x, empty.y);
    await game.frames(5);
    state = await game.dump();
    assert.equal(state.store.toucher, pressesBefore + 2, 'the tap counted once');
    assert.equal(state.finger, 'up');
  } finally {
    await session.close();
  }
}

test('a finger carries a tile fast in every direction and beyond the edges without losing it', { timeout: 120000 }, (t) =>
  carry(t, { mouse: false }));

test('a mouse carries a tile fast in every direction and beyond the edges without losing it', { timeout: 120000 }, (t) =>
  carry(t, { mouse: true }));
