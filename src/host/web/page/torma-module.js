// The game's module, Emscripten's torma.js: a classic script, which takes
// its settings and the page's side (tormaPage) from window.Module and adds
// its own to that object (FS, HEAPU8, ccall, the exported _torma_*).
export const Module = {};

// Sets the module up with these settings, then loads it.
export function startModule(settings) {
  Object.assign(Module, settings);
  window.Module = Module;
  const script = document.createElement("script");
  script.async = true;
  script.src = "torma.js";
  document.body.appendChild(script);
}

// A text's bytes copied onto the module's heap (never its small stack),
// NULs and all, with a NUL after them; its address there.
function onHeap(bytes) {
  const address = Module._malloc(bytes.length + 1);
  Module.HEAPU8.set(bytes, address);
  Module.HEAPU8[address + bytes.length] = 0;
  return address;
}

// Texts for the module: pairs of address and length, address 0 for none.
export function heapTexts(texts) {
  const encoder = new TextEncoder();
  const blocks = [];
  const table = Module._malloc(texts.length * 8);
  const view = () => new DataView(Module.HEAPU8.buffer);
  texts.forEach((text, i) => {
    let address = 0;
    let length = 0;
    if (text !== null && text !== undefined) {
      const bytes = encoder.encode(text);
      address = onHeap(bytes);
      length = bytes.length;
      blocks.push(address);
    }
    view().setUint32(table + i * 8, address, true);
    view().setUint32(table + i * 8 + 4, length, true);
  });
  blocks.push(table);
  return { table, free: () => blocks.forEach((block) => Module._free(block)) };
}

// One text for a call of the module, `call(address, length)`, on its heap
// while the call lasts; gives what the call gives.
export function withHeapText(text, call) {
  const bytes = new TextEncoder().encode(text);
  const address = onHeap(bytes);
  try {
    return call(address, bytes.length);
  } finally {
    Module._free(address);
  }
}
// The same for a call that answers with a text that stays the module's.
export const textFromCall = (text, call) => Module.UTF8ToString(withHeapText(text, call));
