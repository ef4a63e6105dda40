// Files the page offers: screenshots, the session's recording, and after
// a run its trace and its captures (a zip, by fflate). Captures are PNGs
// the canvas writes.
import { settings } from "./torma-address.js";
import { $ } from "./torma-elements.js";
import { zipSync } from "./fflate.js";
import { tr, tr_n, words } from "./torma-language.js";
import { Module } from "./torma-module.js";
import { picture, show } from "./torma-picture.js";

export const traceFile = "/out/trace.jsonl";
export const captureDirectory = "/out/captures";

// Captures: the canvas shows the picture and writes the PNG.
export const captures = {};
export function writePng(path, width, height, pointer) {
  show(width, height, pointer);
  const url = picture.toDataURL("image/png");
  captures[path] = url;
  const bytes = Uint8Array.from(atob(url.slice(url.indexOf(",") + 1)), (c) => c.charCodeAt(0));
  try {
    Module.FS.writeFile(path, bytes);
  } catch (error) {
    return false;
  }
  return true;
}

export function download(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
let screenshots = 0;
$("screenshot").addEventListener("click", () => {
  const number = String(++screenshots).padStart(4, "0");
  picture.toBlob((blob) => download(blob, "torma-" + number + ".png"), "image/png");
});
export const recordingFile = "/out/torma-recording.txt";
// The recording takes its name when the game is over; while it runs, its
// keys so far are in the hidden temporary file beside that name.
export function recording() {
  const names = [recordingFile];
  try {
    for (const name of Module.FS.readdir("/out")) {
      if (name.startsWith(".torma-recording.txt.") && name.endsWith(".part")) {
        names.push("/out/" + name);
      }
    }
  } catch (error) {
    // no folder yet: no recording either
  }
  for (const name of names) {
    try {
      return Module.FS.readFile(name, { encoding: "utf8" });
    } catch (error) {
      // not this one
    }
  }
  return null;
}
$("recording").addEventListener("click", () => {
  const keys = recording();
  if (keys !== null) download(new Blob([keys], { type: "text/plain" }), "torma-recording.txt");
});

// The captures of a run as a zip (fflate's), each picture stored as it
// is: PNG is compressed already.
function zip(files) {
  const entries = Object.fromEntries(files.map(([name, data]) => [name, [data, { level: 0 }]]));
  return new Blob([zipSync(entries)], { type: "application/zip" });
}

// After a run: links to the trace and the captures it made.
export function offerFiles() {
  const FS = Module.FS;
  const links = [];
  if (settings.get("trace") === "1") {
    try {
      const trace = FS.readFile(traceFile);
      links.push([tr(words.traceFile), new Blob([trace], { type: "text/plain" }), "torma-trace.jsonl"]);
    } catch (error) {}
  }
  const names = FS.readdir(captureDirectory).filter((name) => name.endsWith(".png")).sort();
  if (names.length > 0) {
    const files = names.map((name) => [name, FS.readFile(captureDirectory + "/" + name)]);
    links.push([tr_n("captures (%u picture)", "captures (%u pictures)", names.length, names.length),
                zip(files), "torma-captures.zip"]);
  }
  const list = $("files");
  list.replaceChildren();
  if (links.length === 0) return;
  list.append(tr(words.files) + " ");
  for (const [word, blob, name] of links) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.textContent = word;
    list.append(link, " ");
  }
}
