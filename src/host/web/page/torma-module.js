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

// Texts for the module, copied onto its heap (never its small stack),
// NULs and all: pairs of address and length, address 0 for none.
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
      address = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, address);
      Module.HEAPU8[address + bytes.length] = 0;
      length = bytes.length;
      blocks.push(address);
    }
    view().setUint32(table + i * 8, address, true);
    view().setUint32(table + i * 8 + 4, length, true);
  });
  blocks.push(table);
  return { table, free: () => blocks.forEach((block) => Module._free(block)) };
}
