// The store's document as the browser keeps it (under "plonkaro.store"):
//   plonkaro-store <sequence> <body length> <checksum>\n<body>
// the body a JSON object of tables of key to value text, the checksum its
// 64-bit FNV-1a in hex, the length in bytes.
const kMagic = 'plonkaro-store ';

function fnv1a(bytes) {
  let hash = 14695981039346656037n;
  for (const byte of bytes) {
    hash ^= BigInt(byte);
    hash = (hash * 1099511628211n) & 0xffffffffffffffffn;
  }
  return hash.toString(16).padStart(16, '0');
}

// tables: {table: {key: JSON value}}; values are stored as their JSON text.
export function storeDocument(sequence, tables) {
  const body = {};
  for (const [table, rows] of Object.entries(tables)) {
    body[table] = Object.fromEntries(Object.entries(rows).map(([key, value]) => [key, JSON.stringify(value)]));
  }
  const text = JSON.stringify(body);
  const bytes = new TextEncoder().encode(text);
  return `${kMagic}${sequence} ${bytes.length} ${fnv1a(bytes)}\n${text}`;
}
