// Solves the puzzle on screen with touch drags alone, planned from the tile
// positions that the game reports: each tile, in word order, is carried
// over the others to its slot above the floor, slots running from left to
// right towards the right wall, lowered and let go; then the tiles are left
// to come to rest, and whatever is not in its place is carried again. A
// tile that lies in a slot it does not belong to is first set aside on the
// left, where no slot is.
import { brief } from './game.mjs';

// Slots as far apart as the box allows, up to 1.6 tiles, ending near the
// right wall; whatever room is left on the left is for tiles set aside.
export function slotsFor(field, letters) {
  const rightGap = 0.45 * field.side;
  const room = field.right - field.left - rightGap - 0.2 * field.side;
  const pitch = Math.min(1.6 * field.side, room / letters);
  const last = field.right - rightGap - field.side / 2;
  return Array.from({ length: letters }, (_, j) => last - (letters - 1 - j) * pitch);
}

const tilt = (tile) => {
  const a = ((tile.angle % 90) + 90) % 90;
  return Math.min(a, 90 - a);
};
const describe = (tile) => `${tile.letter}@${Math.round(tile.x)},${Math.round(tile.y)}/${Math.round(tile.angle)}`;
const readsAsWord = (state) =>
  state.tiles
    .slice()
    .sort((a, b) => a.x - b.x)
    .map((t) => t.letter)
    .join('') === state.word;

export class Planner {
  constructor(game, { log = () => {} } = {}) {
    this.game_ = game;
    this.log_ = log;
  }

  // Plays until the result is shown; returns that state.
  async solve({ timeout = 90000 } = {}) {
    const game = this.game_;
    const end = Date.now() + timeout;
    const toClient = await game.mapping();
    let state = await game.waitFor((s) => s.word && s.tiles && s.tiles.length === s.word.length && s.playfield, {
      what: 'the tiles of a word',
    });
    // The box in stage pixels, as the puzzle reports it: a tile's side, the
    // walls' inner faces, the ceiling's lower face and the top of the ground.
    const field = state.playfield;
    const slots = slotsFor(field, state.word.length);
    this.log_(`solving "${state.word}" with slots at ${slots.map(Math.round).join(', ')}, tile ${Math.round(field.side)} px`);
    const inPlace = (tile, j) =>
      Math.abs(tile.x - slots[j]) < 0.3 * field.side && tile.y + field.side / 2 > field.floor - 0.25 * field.side && tilt(tile) < 8;
    const parking = Math.floor((slots[0] - field.left - 0.6 * field.side) / (1.2 * field.side));
    let parked = 0;
    while (Date.now() < end) {
      state = await this.calm_(Math.min(8000, end - Date.now()));
      if (state.result || state.badge) break;
      if (readsAsWord(state)) {
        // Letters in order and at rest: the game only has to see it.
        state = await game.waitFor((s) => s.badge || s.result || !readsAsWord(s), { timeout: 1500, what: 'the badge' }).catch(() => state);
        if (state.badge || state.result) break;
      }
      // Which slots already hold a tile of their letter (copies of a
      // letter serve either of its slots), and the first that does not.
      const used = new Set();
      const filled = slots.map((_, j) => {
        const t = state.tiles.findIndex((tile, k) => !used.has(k) && tile.letter === state.word[j] && inPlace(tile, j));
        if (t >= 0) used.add(t);
        return t >= 0;
      });
      const j = filled.indexOf(false);
      if (j < 0) continue; // all in place: wait for the last to settle
      const intruder = state.tiles.findIndex((tile, k) => !used.has(k) && Math.abs(tile.x - slots[j]) < 1.05 * field.side && tile.letter !== state.word[j]);
      if (intruder >= 0 && parking > 0) {
        const x = field.left + field.side * (0.7 + 1.2 * (parked++ % parking));
        this.log_(`setting ${describe(state.tiles[intruder])} aside at ${Math.round(x)}`);
        await this.carry_(state, intruder, x, field, toClient);
        continue;
      }
      // The tile of that letter nearest to the slot that no slot needs.
      const candidates = state.tiles.map((tile, k) => k).filter((k) => !used.has(k) && state.tiles[k].letter === state.word[j]);
      const k = candidates.sort((a, b) => Math.abs(state.tiles[a].x - slots[j]) - Math.abs(state.tiles[b].x - slots[j]))[0];
      this.log_(`carrying ${describe(state.tiles[k])} to slot ${j} at ${Math.round(slots[j])}`);
      await this.carry_(state, k, slots[j], field, toClient);
    }
    return game.waitFor((s) => s.result, { timeout: Math.max(5000, end - Date.now()), what: 'the result' });
  }

  async lost_(tile, index) {
    this.log_(`lost ${tile.letter} (${index}) on the way`);
    await this.game_.touch.up();
    await this.game_.frames(2);
  }

  // Waits until no tile is awake (or the time is up); the state then.
  async calm_(timeout) {
    return this.game_
      .waitFor((s) => s.result || s.badge || (s.finger === 'up' && s.held === null && s.tiles.every((t) => !t.awake)), {
        timeout,
        what: 'the tiles at rest',
      })
      .catch(() => this.game_.dump());
  }

  // One drag: grip the tile at its centre, lift it under the ceiling, carry
  // it across, lower it onto the floor at x, hold still, let go.
  async carry_(state, index, x, field, toClient) {
    const game = this.game_;
    const tile = state.tiles[index];
    const step = 0.35 * field.side;
    let at = { x: tile.x, y: tile.y };
    const moveTo = async (target) => {
      const n = Math.max(1, Math.ceil(Math.hypot(target.x - at.x, target.y - at.y) / step));
      for (let k = 1; k <= n; k++) {
        const p = toClient(at.x + ((target.x - at.x) * k) / n, at.y + ((target.y - at.y) * k) / n);
        await game.touch.move(p.x, p.y);
        await game.frames(1);
      }
      at = target;
    };
    const start = toClient(at.x, at.y);
    await game.touch.down(start.x, start.y);
    await game.frames(2);
    const gripped = await game.dump();
    if (gripped.held === null || gripped.held === undefined) {
      this.log_(`missed ${tile.letter} (${index}): ${brief(gripped)}`);
    }
    // After each leg, wait for the tile to catch up with the finger (it
    // hangs from a joint of limited force and swings).
    const settle = async (target, tolerance) => {
      for (let k = 0; k < 40; k++) {
        const s = await game.dump();
        const held = s.tiles && s.tiles[index];
        if (!held || s.held === null || s.held === undefined) return false;
        if (Math.hypot(held.x - target.x, held.y - target.y) < tolerance * field.side) return true;
        await game.frames(2);
      }
      return true;
    };
    const top = field.ceiling + 0.75 * field.side;
    await moveTo({ x: tile.x, y: top });
    if (!(await settle(at, 0.5))) return this.lost_(tile, index);
    await moveTo({ x, y: top });
    if (!(await settle(at, 0.3))) return this.lost_(tile, index);
    // The tile hangs tilted; pressed towards a point below where its
    // centre can go, it lies down flat under the finger before it is let go.
    await moveTo({ x, y: field.floor - 0.3 * field.side });
    for (let k = 0; k < 30; k++) {
      const s = await game.dump();
      const held = s.tiles && s.tiles[index];
      if (!held || s.held === null || s.held === undefined) return this.lost_(tile, index);
      if (Math.abs(held.x - x) < 0.12 * field.side && tilt(held) < 5 && held.y > field.floor - 0.6 * field.side) break;
      await game.frames(2);
    }
    await game.frames(3);
    await game.touch.up();
    await game.frames(2);
  }
}
