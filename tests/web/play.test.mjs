// A whole round on a phone and on a tablet, by touch alone: the menu, a
// category, two words solved with drags planned from the reported tiles,
// and back to the menu, which shows the progress.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { kMenu } from './lib/game.mjs';
import { Planner } from './lib/planner.mjs';
import { kPhone, kTablet } from './lib/profiles.mjs';
import { openSession } from './lib/session.mjs';
import { assertStoreInvariants } from './lib/store.mjs';
import { solvedAllBut } from './lib/words.mjs';

const kLeft = ['hai', 'kuh', 'wal'];

for (const profile of [kPhone, kTablet]) {
  test(`${profile.name}: menu, a category by touch, two words solved by drags, progress in the menu`, { timeout: 240000 }, async (t) => {
    const session = await openSession(profile, { log: t.diagnostic.bind(t) });
    try {
      const { game } = session;
      const stage = await game.stage();
      const { width, height, deviceScaleFactor } = profile.viewport;
      // The stage is the viewport in device pixels, landscape.
      assert.ok(Math.abs(stage.width - width * deviceScaleFactor) <= 2 && Math.abs(stage.height - height * deviceScaleFactor) <= 2,
        `stage ${stage.width}x${stage.height} for a ${width}x${height} screen at ${deviceScaleFactor}`);

      await game.set('animals', solvedAllBut('animals', kLeft));
      await game.reload();
      let state = await game.waitFor((s) => s.view === kMenu && s.labels && s.labels.lblFortschrittLvl1, { what: 'the menu' });
      assert.equal(state.labels.lblFortschrittLvl1, `${50 - kLeft.length} / 50`);
      assert.equal(state.labels.lblPunkte, '0');

      await game.tapControl('_tiereBox');
      state = await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'the puzzle' });
      const planner = new Planner(game, { log: t.diagnostic.bind(t) });
      const first = await planner.solve();
      assert.ok(kLeft.includes(first.word), `the word ${first.word} is one of those left`);
      await game.waitFor((s) => s.buttons, { what: 'the result buttons' });

      await game.tapControl('_tryagain');
      state = await game.waitFor((s) => s.view === 'Game' && !s.result && s.tiles && s.tiles.length > 0, { what: 'the next puzzle' });
      assert.notEqual(state.word, first.word);
      const second = await planner.solve();
      await game.waitFor((s) => s.buttons, { what: 'the result buttons' });

      await game.tapControl('_backwards');
      state = await game.waitFor((s) => s.view === kMenu && s.labels && s.labels.lblFortschrittLvl1, { what: 'the menu again' });
      assert.equal(state.labels.lblFortschrittLvl1, `${50 - kLeft.length + 2} / 50`);
      assert.deepEqual(state.store.animals.slice(-2), [first.word, second.word]);
      assert.ok(state.store.allePunkte > 0, 'the solves gave points');
      assert.equal(state.labels.lblPunkte, String(state.store.allePunkte));
      assertStoreInvariants(state.store, 'after two solves');
    } finally {
      await session.close();
    }
  });
}
