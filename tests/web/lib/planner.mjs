// Solves the puzzle on screen with touch drags alone, planned from the tile
// positions that the game reports: each tile, in word order, is carried
// over the others to its slot above the floor, slots running from left to
// right towards the right wall, lowered and let go; then the tiles are left
// to come to rest, and whatever is not in its place is carried again. A
// tile that lies in a slot it does not belong to is first set aside on the
// left, where no slot is.
import { brief } from './game.mjs';

// The box of a puzzle in stage pixels, as the puzzle view lays it out from
// the stage's size; the tiles' reported positions are 10 pixels right of
// and below the physics layer's own.
export function playfield(stage) {
  const halfWidth = Math.floor(stage.width / 2);
  const height = Math.floor(stage.height) - 50;
  const scale = stage.width / 1100;
  const side = 100 * scale;
  return {
    side,
    left: 10,
    right: 2 * halfWidth - 30 * scale + 10,
    ceiling: 13,
    floor: height - 115 * scale + 10,
  };
}

export function slotsFor(field, letters) {
  const pitch = 1.6 * field.side;
  const last = field.right - 0.45 * field.side - field.side / 2;
  return Array.from({ length: letters }, (_, j) => last - (letters - 1 - j) * pitch);
}

const tilt = (tile) => {
  const a = ((tile.angle % 90) + 90) % 90;
  return Math.min(a, 90 - a);
};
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
    const field = playfield(await game.stage());
    const toClient = await game.mapping();
    let state = await game.waitFor((s) => s.word && s.tiles && s.tiles.length === s.word.length, {
      what: 'the tiles of a word',
    });
    const slots = slotsFor(field, state.word.length);
    this.log_(`solving "${state.word}" with slots at ${slots.map(Math.round).join(', ')}, tile ${Math.round(field.side)} px`);
    const inPlace = (tile, j) =>
      Math.abs(tile.x - slots[j]) < 0.3 * field.side && tile.y + field.side / 2 > field.floor - 0.25 * field.side && tilt(tile) < 8;
    const inSomeSlot = (tile) => slots.some((x) => Math.abs(tile.x - x) < 1.05 * field.side);
    let parked = 0;
    while (Date.now() < end) {
      state = await this.calm_(Math.min(8000, end - Date.now()));
      if (state.result || state.badge) break;
      if (readsAsWord(state)) {
        // Letters in order and at rest: the game only has to see it.
        state = await game.waitFor((s) => s.badge || s.result || !readsAsWord(s), { timeout: 1500, what: 'the badge' }).catch(() => state);
        if (state.badge || state.result) break;
      }
      const j = state.tiles.findIndex((tile, k) => !inPlace(tile, k));
      if (j < 0) continue; // all in place: wait for the last to settle
      const intruder = state.tiles.findIndex(
        (tile, k) => k !== j && !inPlace(tile, k) && Math.abs(tile.x - slots[j]) < 1.05 * field.side,
      );
      if (intruder >= 0 && inSomeSlot(state.tiles[intruder])) {
        const x = field.left + field.side * (0.7 + 1.2 * (parked++ % Math.max(1, Math.floor((slots[0] - field.left) / (1.2 * field.side) - 1))));
        this.log_(`setting ${state.tiles[intruder].letter} (${intruder}) aside at ${Math.round(x)}`);
        await this.carry_(state, intruder, x, field, toClient);
      } else {
        this.log_(`carrying ${state.tiles[j].letter} (${j}) to ${Math.round(slots[j])}`);
        await this.carry_(state, j, slots[j], field, toClient);
      }
    }
    return game.waitFor((s) => s.result, { timeout: Math.max(5000, end - Date.now()), what: 'the result' });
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
    const step = 0.25 * field.side;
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
    const top = field.ceiling + 0.75 * field.side;
    await moveTo({ x: tile.x, y: top });
    await moveTo({ x, y: top });
    await moveTo({ x, y: field.floor - 0.62 * field.side });
    await game.frames(10);
    await game.touch.up();
    await game.frames(2);
  }
}
