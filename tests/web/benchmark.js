// Unpaced passes a second, the web version in headless Chromium beside the
// native build, on the same script (a whole game, to the clock's end):
//   node benchmark.js --torma build/torma --web build-web/web [--runs 5]
// Runs the two in turn, --runs pairs, and prints each pair as it is run, then
// each one's rate and the browser's share of native pair by pair (minimum,
// median, maximum: a pair sees the machine as it was then), and the sizes of
// the page's files.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { spawnSync } = require("child_process");
const { serve } = require("../../tools/play-web/static-server.js");
const { launchChromium, option } = require("./chromium.js");

const torma = path.resolve(option("--torma", "build/torma"));
const webDir = path.resolve(option("--web", "build-web/web"));
const runs = Number(option("--runs", "5"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "torma-web-benchmark-"));
const script = path.join(work, "to-the-end.txt");
fs.writeFileSync(script, "0 space down\n1 up down\n50 left down\n80 left up\n");

// The run's own time, as --timedemo measures it (the game from start to end,
// without the process's start and the files written after). The page's
// figure is the same span, timed in the module by the same code.
function native() {
  // In C, so that the timedemo line is the English one read below.
  const run = spawnSync(torma, ["--headless", "--script", script, "--timedemo"],
    { encoding: "utf8", env: { ...process.env, LC_ALL: "C" } });
  if (run.status !== 0) throw new Error(`torma exited with ${run.status}`);
  const timed = /timedemo: (\d+) passes, ([0-9.]+) s real/.exec(run.stdout);
  if (!timed) throw new Error("torma printed no timedemo line");
  return { passes: Number(timed[1]), milliseconds: Number(timed[2]) * 1000 };
}

async function web(browser, origin) {
  let best = Infinity;
  let passes = 0;
  let turns = 0;
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${origin}/?script=bench/to-the-end.txt&speed=turbo`);
    await page.waitForFunction(() => window.torma !== undefined);
    const status = await page.evaluate(() => torma.done);
    if (status !== 0) throw new Error(`the page's run ended with ${status}`);
    passes = await page.evaluate(() => torma.passes());
    const milliseconds = await page.evaluate(() => torma.runMilliseconds());
    if (milliseconds < best) {
      best = milliseconds;
      turns = await page.evaluate(() => torma.turnMilliseconds());
    }
    await context.close();
  }
  return { passes, milliseconds: best, turns };
}

function size(file) {
  const bytes = fs.readFileSync(path.join(webDir, file));
  return `${file} ${(bytes.length / 1024).toFixed(0)} KiB (${(zlib.gzipSync(bytes, { level: 9 }).length / 1024).toFixed(0)} KiB gzipped)`;
}

(async () => {
  const server = await serve({ "/bench/": work, "/": webDir });
  const browser = await launchChromium(path.join(work, "profile"));
  try {
    // Turn about, pair by pair: the machine may be busy with other work.
    const origin = `http://127.0.0.1:${server.address().port}`;
    const rate = (r) => (r.passes / r.milliseconds) * 1000;
    const pairs = [];
    for (let round = 0; round < runs; ++round) {
      const n = native();
      const w = await web(browser, origin);
      const pair = { native: rate(n), web: rate(w), share: rate(w) / rate(n), passes: n.passes };
      pairs.push(pair);
      console.log(`pair ${round + 1}: native ${pair.native.toFixed(1)} passes/s, chromium ` +
        `${pair.web.toFixed(1)} passes/s, chromium / native ${pair.share.toFixed(3)}`);
    }
    const spread = (values, digits) => {
      const sorted = [...values].sort((a, b) => a - b);
      const middle = sorted.length >> 1;
      const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
      const shown = (v) => v.toFixed(digits);
      return `${shown(sorted[0])} min, ${shown(median)} median, ${shown(sorted[sorted.length - 1])} max`;
    };
    console.log(`native:   passes/s ${spread(pairs.map((p) => p.native), 0)} (${pairs[0].passes} passes a run)`);
    console.log(`chromium: passes/s ${spread(pairs.map((p) => p.web), 0)}`);
    console.log(`chromium / native, pair by pair: ${spread(pairs.map((p) => p.share), 2)} of ${pairs.length} pairs`);
    console.log(`${size("torma.wasm")}, ${size("torma.js")}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})();
