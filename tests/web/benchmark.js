// Unpaced passes a second, the web version in headless Chromium beside the
// native build, on the same script (a whole game, to the clock's end):
//   node benchmark.js --torma build/torma --web build-web/web [--runs 3]
// Prints both rates (the best of --runs turns each), their ratio and the
// sizes of the page's files.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { spawnSync } = require("child_process");
const { serve } = require("./static-server.js");
const { launchChromium, option } = require("./chromium.js");

const torma = path.resolve(option("--torma", "build/torma"));
const webDir = path.resolve(option("--web", "build-web/web"));
const runs = Number(option("--runs", "3"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "torma-web-benchmark-"));
const script = path.join(work, "to-the-end.txt");
fs.writeFileSync(script, "0 space down\n1 up down\n50 left down\n80 left up\n");

function native() {
  const trace = path.join(work, "trace.jsonl");
  spawnSync(torma, ["--headless", "--script", script, "--trace", trace]);
  const passes = fs.readFileSync(trace, "utf8").trim().split("\n").length;
  let best = Infinity;
  {
    const began = process.hrtime.bigint();
    const run = spawnSync(torma, ["--headless", "--script", script], { stdio: "ignore" });
    if (run.status !== 0) throw new Error(`torma exited with ${run.status}`);
    best = Math.min(best, Number(process.hrtime.bigint() - began) / 1e6);
  }
  return { passes, milliseconds: best };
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
    // Turn about, best of each: the machine may be busy with other work.
    const origin = `http://127.0.0.1:${server.address().port}`;
    let n = { milliseconds: Infinity };
    let w = { milliseconds: Infinity };
    for (let round = 0; round < runs; ++round) {
      const a = native();
      if (a.milliseconds < n.milliseconds) n = a;
      const b = await web(browser, origin);
      if (b.milliseconds < w.milliseconds) w = b;
    }
    const rate = (r) => (r.passes / r.milliseconds) * 1000;
    console.log(`native:   ${rate(n).toFixed(0)} passes/s (${n.passes} passes in ${n.milliseconds.toFixed(0)} ms)`);
    console.log(`chromium: ${rate(w).toFixed(0)} passes/s (${w.passes} passes in ${w.milliseconds.toFixed(0)} ms, ` +
                `of which the browser's own turns ${w.turns.toFixed(0)} ms)`);
    console.log(`the browser runs at ${((rate(w) / rate(n)) * 100).toFixed(0)}% of native`);
    console.log(`${size("torma.wasm")}, ${size("torma.js")}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})();
