// Starting the system's Chromium for the tests and the benchmark: headless,
// quiet, with a profile of its own, never a browser that puppeteer fetches.
"use strict";
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

// The value after `name` on the command line, or `fallback`.
function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

// --chromium PATH, $CHROMIUM, or the first of the usual names on PATH.
function findChromium() {
  const named = option("--chromium", process.env.CHROMIUM);
  if (named) return named;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error("no chromium found on PATH (install it: apt-get install chromium)");
}

function launchChromium(profileDir) {
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profileDir}`,
    // English unless a test asks for another language, whatever the system's.
    "--lang=en-US",
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args });
}

module.exports = { findChromium, launchChromium, option };
