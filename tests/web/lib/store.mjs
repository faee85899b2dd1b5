// What must hold of the store at any time, above all after a kill.
import assert from 'node:assert/strict';
import { kCategories } from './categories.mjs';

const kLists = kCategories.map((c) => c.key);
const kPoints = kCategories.map((c) => c.points);

export function assertStoreInvariants(store, where = '') {
  const sum = kPoints.reduce((total, key) => total + (store[key] ?? 0), 0);
  assert.equal(store.allePunkte ?? 0, sum, `${where}: allePunkte ${store.allePunkte} is not the sum of the points keys (${sum}): ${JSON.stringify(store)}`);
  for (const key of kLists) {
    const list = store[key];
    if (list === null || list === undefined) continue;
    assert.ok(Array.isArray(list), `${where}: ${key} is no list: ${JSON.stringify(list)}`);
    assert.equal(new Set(list).size, list.length, `${where}: ${key} holds a word twice: ${JSON.stringify(list)}`);
  }
}
