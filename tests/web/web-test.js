// The web page in headless Chromium, against the native build:
//   node web-test.js --torma build/torma --web build-web/web [--chromium PATH]
// Serves the page on 127.0.0.1 for the run, and closes with a line of
// passed and failed counts.
"use strict";
const assert = require("assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { serve } = require("./static-server.js");
const { launchChromium, option } = require("./chromium.js");

const torma = path.resolve(option("--torma", "build/torma"));
const webDir = path.resolve(option("--web", "build-web/web"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "torma-web-test-"));
const fixtures = path.join(work, "fixtures");
fs.mkdirSync(fixtures);

// Runs torma headless in `cwd`; gives its status and output, in English
// unless `env` names a language.
const english = { ...process.env, LC_ALL: "C" };
function native(args, cwd = fixtures, env = english) {
  const run = spawnSync(torma, ["--headless", ...args], { cwd, env, encoding: "latin1" });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

function fixture(name, text) {
  fs.writeFileSync(path.join(fixtures, name), text);
  return name;
}

const scripts = {
  // A worm eaten at pass 22 (a beep of 600 Hz), a net at pass 23.
  "worm.txt": "0 space down\n1 left down\n2 left up\n3 up down\n30 esc down\n",
  // A title wait, grey keys as raw bytes, turns both ways.
  "turns.txt": "0 wait 1.5\n0 space down\n0 space up\n4 byte 0xE0\n4 up down\n40 up up\n" +
    "41 right down\n60 right up\n61 left down\n75 left up\n90 esc down\n",
  // Full ahead in a wide curve until the game's clock runs out.
  "to-the-end.txt": "0 space down\n1 up down\n50 left down\n80 left up\n",
};
for (const [name, text] of Object.entries(scripts)) fixture(name, text);

const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

let browser;
let origin;

// A fresh page at the game's address with these settings; resolves once
// the game runs.
async function open(query, viewport = { width: 800, height: 700 }, acceptLanguage = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (acceptLanguage) {
    // The browser's languages, as its reader's settings give them: the
    // header and navigator.languages.
    const session = await page.createCDPSession();
    await session.send("Emulation.setUserAgentOverride",
      { userAgent: await browser.userAgent(), acceptLanguage });
  }
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${origin}/?${query}`);
  await page.waitForFunction(() => window.torma !== undefined);
  page.errors = errors;
  page.finished = () => page.evaluate(() => torma.done);
  page.closeAll = () => context.close();
  return page;
}

async function waitForPass(page, pass) {
  await page.waitForFunction((n) => torma.passes() >= n, { timeout: 30000 }, pass);
}

test("scripted turbo runs give the native trace byte for byte", async () => {
  for (const name of Object.keys(scripts)) {
    const trace = path.join(work, `native-${name}.jsonl`);
    assert.equal(native(["--script", name, "--trace", trace]).status, 0);
    const page = await open(`script=fixtures/${name}&speed=turbo&trace=1&start-time=00:00:00`);
    assert.equal(await page.finished(), 0, name);
    const webTrace = await page.evaluate(() => torma.trace());
    assert.equal(webTrace, fs.readFileSync(trace, "utf8"), `${name}: the traces differ`);
    assert.deepEqual(page.errors, []);
    await page.closeAll();
  }
});

test("the canvas at captured passes and text screens shows the native captures", async () => {
  const passes = ["start", 0, 1, 22, 23, 60, "end"];
  const dir = path.join(work, "captures");
  const run = native(["--script", "turns.txt", "--capture", passes.join(","), "--capture-dir", dir]);
  assert.equal(run.status, 0);
  const page = await open(`script=fixtures/turns.txt&speed=turbo&start-time=00:00:00&capture=${passes}`);
  assert.equal(await page.finished(), 0);
  for (const pass of passes) {
    const name = typeof pass === "number" ? `pass-${String(pass).padStart(5, "0")}.png` : `${pass}.png`;
    fs.copyFileSync(path.join(dir, name), path.join(fixtures, name));
    // Both pictures through the browser's own PNG decoder, pixel by pixel.
    const differences = await page.evaluate(async (file, url) => {
      const pixels = async (source) => {
        const image = new Image();
        image.src = source;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        return { width: image.width, height: image.height,
                 data: context.getImageData(0, 0, image.width, image.height).data };
      };
      const web = await pixels(torma.captures[file]);
      const native = await pixels(url);
      if (web.width !== native.width || web.height !== native.height) {
        return `size ${web.width}x${web.height}, native ${native.width}x${native.height}`;
      }
      let differing = 0;
      for (let i = 0; i < web.data.length; ++i) if (web.data[i] !== native.data[i]) ++differing;
      return differing;
    }, `/out/captures/${name}`, `/fixtures/${name}`);
    assert.equal(differences, 0, `${name}: ${differences} bytes differ`);
  }
  await page.closeAll();
});

test("a live session's recording replays natively to the same trace", async () => {
  const page = await open("trace=1");
  await page.keyboard.down("ShiftLeft");  // only the port hears it: the title stays
  await page.keyboard.up("ShiftLeft");
  await page.keyboard.down("Space");
  await waitForPass(page, 2);
  await page.keyboard.up("Space");
  const hold = async (key, passes) => {
    await page.keyboard.down(key);
    const from = await page.evaluate(() => torma.passes());
    await waitForPass(page, from + passes);
    await page.keyboard.up(key);
  };
  await hold("ArrowUp", 8);  // long enough for the typematic to repeat
  await hold("ArrowLeft", 3);
  await hold("Numpad6", 2);
  // Keys by KeyboardEvent.code, as the PC keyboard sends them.
  const keys = [
    ["KeyA", ["0x1E down"], ["0x1E up"]],
    ["Digit1", ["0x02 down"], ["0x02 up"]],
    ["Numpad8", ["up down"], ["up up"]],
    ["NumpadEnter", ["byte 0xE0", "enter down"], ["byte 0xE0", "enter up"]],
    ["ControlRight", ["byte 0xE0", "byte 0x1D"], ["byte 0xE0", "byte 0x9D"]],
    ["ShiftLeft", ["byte 0x2A"], ["byte 0xAA"]],
  ];
  for (const [code] of keys) {
    await page.keyboard.down(code);
    await page.keyboard.up(code);
  }
  await waitForPass(page, (await page.evaluate(() => torma.passes())) + 2);
  await page.keyboard.down("Escape");  // held until a pass reads it
  assert.equal(await page.finished(), 0);
  await page.keyboard.up("Escape");
  const recording = await page.evaluate(() => torma.recording());
  const webTrace = await page.evaluate(() => torma.trace());
  assert.match(recording, /^0 space down$/m);
  assert.match(recording, /^\d+ up down$/m);
  const events = recording.split("\n").filter((line) => /^\d/.test(line))
    .map((line) => line.replace(/^\d+ /, "")).join("\n");
  const sent = keys.flatMap(([, press, release]) => [...press, ...release]).join("\n");
  assert.ok(events.includes(sent), `the keys reached the PC as\n${events}`);
  fixture("torma-recording.txt", recording);
  const trace = path.join(work, "replayed.jsonl");
  assert.equal(native(["--script", "torma-recording.txt", "--trace", trace]).status, 0);
  assert.equal(fs.readFileSync(trace, "utf8"), webTrace, "the replay's trace differs");
  assert.ok(webTrace.split("\n").length > 12, "the session played too few passes");
  await page.closeAll();
});

test("a bad script gives its message on the page, as torma does", async () => {
  const name = fixture("bad.txt", "0 space down\n5 left down\n3 left up\n");
  const expected = native(["--script", name]);
  assert.equal(expected.status, 2);
  const page = await open(`script=fixtures/${name}`);
  assert.equal(await page.finished(), 2);
  const shown = await page.$eval("#messages", (element) => element.textContent);
  assert.equal(shown, expected.stderr);
  assert.match(shown, /bad\.txt:3: the pass is smaller/);
  await page.closeAll();
});

test("a bad setting is refused on the page with torma's own message", async () => {
  for (const [name, value] of [["capture", "1,,2"], ["start-time", "25:00:00"], ["max-passes", "-1"]]) {
    const expected = native(["--script", "worm.txt", `--${name}`, value, "--capture-dir", "."]);
    assert.equal(expected.status, 2, name);
    const page = await open(`script=fixtures/worm.txt&${name}=${encodeURIComponent(value)}`);
    assert.equal(await page.finished(), 2, name);
    const shown = await page.$eval("#messages", (element) => element.textContent);
    // The command line adds where to find help; the message is the same.
    assert.equal(shown, expected.stderr.split("\n")[0] + "\n", name);
    await page.closeAll();
  }
});

test("a script the server does not have is named with the reason, and the game can start again", async () => {
  const page = await open("script=fixtures/missing.txt");
  assert.equal(await page.finished(), 2);
  const shown = await page.$eval("#messages", (element) => element.textContent);
  assert.match(shown, /^torma: cannot read script fixtures\/missing\.txt: 404/);
  assert.equal(await page.$eval("#again", (element) => element.hidden), false);
  await page.closeAll();
});

test("a browser that prefers Russian gets the page and torma's messages in Russian, and the switch gives English", async () => {
  const name = fixture("bad-ru.txt", "0 space down\n5 left down\n3 left up\n");
  const russian = { ...process.env, LANGUAGE: "ru", LC_ALL: "C.UTF-8" };
  const expected = native(["--script", name], fixtures, russian);
  assert.equal(expected.status, 2);
  const page = await open(`script=fixtures/${name}`, undefined, "ru-RU,ru;q=0.9,en;q=0.8");
  assert.equal(await page.finished(), 2);
  const text = (selector) => page.$eval(selector, (element) => element.textContent);
  assert.equal(await page.evaluate(() => document.documentElement.lang), "ru");
  assert.equal(await text("#fullscreen"), "Во весь экран");
  assert.equal(await text("#again"), "Сыграть ещё");
  assert.equal(await text("#status"), "Остановлено (код 2)");
  const shown = await text("#messages");
  assert.equal(Buffer.from(shown, "utf8").toString("latin1"), expected.stderr);
  assert.match(shown, /bad-ru\.txt:3: проход меньше, чем в строке выше/);
  await page.select("#language", "en");
  assert.equal(await text("#fullscreen"), "Full screen");
  assert.equal(await text("#status"), "Stopped (status 2)");
  assert.equal(await page.evaluate(() => document.documentElement.lang), "en");
  assert.deepEqual(page.errors, []);
  await page.closeAll();
});

test("a browser that prefers a language torma lacks gets English", async () => {
  const page = await open("script=fixtures/worm.txt&speed=turbo", undefined, "de-DE,de;q=0.9");
  assert.equal(await page.finished(), 0);
  assert.equal(await page.evaluate(() => torma.language()), "en");
  assert.equal(await page.$eval("#again", (element) => element.textContent), "Play again");
  await page.closeAll();
});

test("a worm eaten beeps through WebAudio", async () => {
  const name = fixture("beep.txt", "0 wait 2\n" + scripts["worm.txt"]);
  const page = await open(`script=fixtures/${name}&speed=2`);
  await page.keyboard.press("ShiftLeft");  // a key lets the page make sound
  assert.equal(await page.finished(), 0);
  const tones = await page.evaluate(() => torma.tones);
  const beep = tones.find((tone) => tone.hertz === 600);
  assert.ok(beep, `no 600 Hz tone among ${JSON.stringify(tones)}`);
  assert.notEqual(beep.at, null, "the tone never reached the audio context");
  assert.equal(await page.evaluate(() => torma.audioState()), "running");
  await page.waitForFunction((at) => torma.audioTime() > at + 0.05, { timeout: 10000 }, beep.at);
  await page.closeAll();
});

(async () => {
  let passed = 0;
  let failed = 0;
  let server;
  try {
    server = await serve({ "/fixtures/": fixtures, "/": webDir });
    origin = `http://127.0.0.1:${server.address().port}`;
    browser = await launchChromium(path.join(work, "profile"));
    for (const { name, body } of tests) {
      try {
        await Promise.race([
          body(),
          new Promise((_, reject) => setTimeout(() => reject(new Error("timed out")), 120000)),
        ]);
        console.log(`ok   ${name}`);
        ++passed;
      } catch (error) {
        console.log(`FAIL ${name}\n     ${String(error.message).split("\n").join("\n     ")}`);
        ++failed;
      }
    }
  } catch (error) {
    console.log(`FAIL the browser or the server did not start: ${error.message}`);
    ++failed;
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed > 0 ? 1 : 0);
})();
