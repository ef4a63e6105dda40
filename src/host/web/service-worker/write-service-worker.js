// Writes the page's service worker into the page's folder, after every other
// file of the build is there: Workbox's precache of all of them, each with
// its content's hash, so that a version's files are kept, served and
// replaced together. A page served offline is the version's own, whatever
// its address's settings; a new version waits until the page reloads into it.
//   node write-service-worker.js WEB_DIR
"use strict";
const path = require("path");
const { generateSW } = require("workbox-build");

const webDir = path.resolve(process.argv[2] || ".");
generateSW({
  globDirectory: webDir,
  globPatterns: ["**/*"],
  globIgnores: ["service-worker.js", "service-worker.js.map"],
  swDest: path.join(webDir, "service-worker.js"),
  // One file: the worker and the part of Workbox it uses.
  inlineWorkboxRuntime: true,
  sourcemap: false,
  mode: "production",
  // The game's data and WebAssembly are larger than Workbox's default limit.
  maximumFileSizeToCacheInBytes: 256 * 1024 * 1024,
  // The address's settings (?speed=2, ?script=...) choose nothing of the files.
  ignoreURLParametersMatching: [/.*/],
  directoryIndex: "index.html",
  cleanupOutdatedCaches: true,
  // The page asks the waiting version to take over when its reader agrees.
  skipWaiting: false,
  clientsClaim: true,
  // The caches of the service worker before this one.
  importScripts: ["retired-caches.js"],
}).then(({ count, size, warnings }) => {
  for (const warning of warnings) console.warn(`write-service-worker: ${warning}`);
  console.log(`service-worker.js keeps ${count} files, ${size} bytes`);
}).catch((error) => {
  console.error(`write-service-worker: ${error.message || error}`);
  process.exit(1);
});
