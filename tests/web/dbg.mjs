import { openSession } from './lib/session.mjs';
import { kPhone, kTablet } from './lib/profiles.mjs';
import { seedShortWords, playOne } from './lib/rounds.mjs';
const s = await openSession(process.argv[2] === 'tablet' ? kTablet : kPhone);
const g = s.game;
await seedShortWords(g, 8);
for (let i = 0; i < 3; i++) {
  const t0 = Date.now();
  const r = await playOne(g, {log: (m) => console.log(((Date.now()-t0)/1000).toFixed(1), m)});
  console.log(r.word, r.result, (Date.now()-t0)/1000);
  await g.waitFor(s => s.buttons); await g.tapControl('_backwards');
}
await s.close();
