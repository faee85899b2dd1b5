// Hiding the page during a puzzle (another tab brought to the front) is
// the app's loss of focus: all sound stops at that moment, although the
// browser stops the page's frames; shown again, the page is a fresh menu
// and silent.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { kCategories, kMenu } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { openSession } from './lib/session.mjs';

test('hidden during a puzzle: sound stops at once; shown again: a fresh, silent menu', { timeout: 90000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  try {
    const { game, chromium } = session;
    await game.tapControl(kCategories[0].box);
    let state = await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0 && s.sound.music, {
      what: 'a puzzle with its music',
    });
    const stopsBefore = state.sound.stopAll;
    const logBefore = state.sound.log.length;

    const other = await chromium.browser.newPage();
    await other.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
    // No frame runs while hidden: what the dump says now was done by the
    // hiding itself.
    state = await game.dump();
    assert.equal(state.sound.music, false, 'the music stopped on hiding');
    assert.equal(state.sound.jingle, false);
    assert.ok(state.sound.stopAll > stopsBefore, `all sound was stopped (stopAll ${stopsBefore} -> ${state.sound.stopAll})`);

    await game.page.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 });
    await game.frames(10);
    state = await game.waitFor((s) => s.view === kMenu && !s.transition, { what: 'the menu after showing the page' });
    assert.equal(state.sound.music, false, 'the menu is silent');
    assert.equal(state.sound.jingle, false);
    const played = state.sound.log.slice(logBefore).filter((entry) => entry.op === 'play');
    assert.deepEqual(played, [], 'nothing started to play after the page was hidden');
    assert.equal(state.labels.lblFortschrittLvl1, '0 / 50');
    await other.close();
  } finally {
    await session.close();
  }
});
