// The program's checks are on in the build that is tested, and one that
// fails is reported where it is seen, although nobody reads a page's
// standard error: on the console with the page's prefix, in
// window.plonkaro.failedCheck, and by the page's notice; then the program
// stops.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { kPhone } from './lib/profiles.mjs';
import { openSession } from './lib/session.mjs';

test('a failed check is reported on the console, to window.plonkaro and by the notice, and stops the program', { timeout: 90000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  try {
    const { page } = session;
    const errors = [];
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    assert.equal(await page.evaluate(() => typeof window.plonkaro.failCheck), 'function',
      'the tested build has its checks on');
    assert.equal(await page.evaluate(() => window.plonkaro.failedCheck), null, 'no check failed while starting');
    assert.equal(await page.evaluate(() => document.getElementById('failed').hidden), true);

    const thrown = await page.evaluate(() => {
      try {
        window.plonkaro.failCheck();
        return null;
      } catch (error) {
        return String(error);
      }
    });
    assert.ok(thrown, 'the program aborted instead of going on');

    const failed = await page.evaluate(() => window.plonkaro.failedCheck);
    assert.ok(failed, 'window.plonkaro.failedCheck is set');
    assert.equal(failed.condition, '!"a check made to fail"');
    // Named from the top of the repository, not by the machine that built it.
    assert.match(failed.file, /^src\/web\/WebMain\.cpp$/);
    assert.ok(Number.isInteger(failed.line) && failed.line > 0, `a line number: ${failed.line}`);

    const line = `plonkaro: ${failed.file}:${failed.line}: check failed: ${failed.condition}`;
    // Console events reach the test a moment after the page wrote them.
    for (let tries = 0; tries < 50 && !errors.includes(line); tries++) await new Promise((done) => setTimeout(done, 100));
    assert.ok(errors.includes(line), `the console has "${line}": ${errors.join(' | ')}`);
    assert.equal(await page.evaluate(() => document.getElementById('failed').hidden), false, 'the notice is shown');

    // The program is gone: the page no longer calls into its broken state.
    assert.equal(await page.evaluate(() => window.plonkaro.dump()), null);
  } finally {
    await session.close();
  }
});
