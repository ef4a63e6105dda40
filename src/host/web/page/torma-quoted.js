// Outside text in a message as torma shows it, by torma's own rule (the
// module's): in quotes, control characters as \xNN, cut short with a mark,
// so that the message stays one short line.
import { Module, heapTexts } from "./torma-module.js";

export function quotedName(name) {
  const heap = heapTexts([String(name)]);
  try {
    const address = Module._torma_quoted(heap.table);
    const end = Module.HEAPU8.indexOf(0, address);
    return new TextDecoder().decode(Module.HEAPU8.subarray(address, end));
  } finally {
    heap.free();
  }
}
