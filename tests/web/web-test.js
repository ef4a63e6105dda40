// The web page in headless Chromium, against the native build:
//   node web-test.js --torma build/torma --web build-web/web [--chromium PATH] [--only REGEX]
// Serves the page on 127.0.0.1 for the run, and closes with a line of
// passed and failed counts.
"use strict";
const assert = require("assert/strict");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const zlib = require("zlib");
const { serve } = require("../../tools/play-web/static-server.js");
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

// A blank page in a browser context of its own (its own storage), with
// this viewport unless none, and these languages of the browser unless
// none; closeAll closes the context.
async function freshPage(viewport = null, acceptLanguage = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  if (acceptLanguage) {
    // The browser's languages, as its reader's settings give them: the
    // header and navigator.languages.
    const session = await page.createCDPSession();
    await session.send("Emulation.setUserAgentOverride",
      { userAgent: await browser.userAgent(), acceptLanguage });
  }
  page.closeAll = () => context.close();
  return page;
}

// A fresh page at the game's address with these settings; resolves once
// the game runs.
async function open(query, viewport = { width: 800, height: 700 }, acceptLanguage = null) {
  const page = await freshPage(viewport, acceptLanguage);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${origin}/?${query}`);
  await page.waitForFunction(() => window.torma !== undefined);
  page.errors = errors;
  page.finished = () => page.evaluate(() => torma.done);
  return page;
}

async function waitForPass(page, pass) {
  await page.waitForFunction((n) => torma.passes() >= n, { timeout: 30000 }, pass);
}
// Waits for `count` passes more than the game has played now.
async function waitForMorePasses(page, count) {
  await waitForPass(page, (await page.evaluate(() => torma.passes())) + count);
}
// The game paused by its key, held once the page says so.
async function pause(page, key = "Pause") {
  await page.keyboard.press(key);
  await page.waitForFunction(() => document.querySelector("#screen").classList.contains("held"));
}
// The game started, as a person starts it: Space held into the first passes.
async function startGame(page) {
  await page.keyboard.down("Space");
  await waitForPass(page, 2);
  await page.keyboard.up("Space");
}
// The game ended by Esc, held until a pass reads it, with status 0.
async function endGame(page) {
  await page.keyboard.down("Escape");
  assert.equal(await page.finished(), 0);
  await page.keyboard.up("Escape");
}
// The trace torma writes natively for the script `name` of the fixtures.
function nativeTraceOf(name) {
  const trace = path.join(work, name.replace(/\.txt$/, "") + ".jsonl");
  assert.equal(native(["--script", name, "--trace", trace]).status, 0);
  return fs.readFileSync(trace, "utf8");
}

test("scripted turbo runs give the native trace byte for byte", async () => {
  for (const name of Object.keys(scripts)) {
    const nativeTrace = nativeTraceOf(name);
    const page = await open(`script=fixtures/${name}&speed=turbo&trace=1&start-time=00:00:00`);
    assert.equal(await page.finished(), 0, name);
    const webTrace = await page.evaluate(() => torma.trace());
    assert.equal(webTrace, nativeTrace, `${name}: the traces differ`);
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
  await startGame(page);
  const hold = async (key, passes) => {
    await page.keyboard.down(key);
    await waitForMorePasses(page, passes);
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
  await waitForMorePasses(page, 2);
  await endGame(page);
  const recording = await page.evaluate(() => torma.recording());
  const webTrace = await page.evaluate(() => torma.trace());
  assert.match(recording, /^0 space down$/m);
  assert.match(recording, /^\d+ up down$/m);
  const events = recording.split("\n").filter((line) => /^\d/.test(line))
    .map((line) => line.replace(/^\d+ /, "")).join("\n");
  const sent = keys.flatMap(([, press, release]) => [...press, ...release]).join("\n");
  assert.ok(events.includes(sent), `the keys reached the PC as\n${events}`);
  assert.equal(nativeTraceOf(fixture("torma-recording.txt", recording)), webTrace,
               "the replay's trace differs");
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
  assert.match(shown, /^torma: cannot read script "fixtures\/missing\.txt": 404/);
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


// The boxes of the page's elements that match `selector` and are shown,
// once the page has laid itself out for what it shows now (a frame later).
async function boxes(page, selector) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.$$eval(selector, (elements) => elements
    .filter((element) => element.offsetParent !== null || getComputedStyle(element).position === "fixed")
    .map((element) => {
      const r = element.getBoundingClientRect();
      return { name: element.id || element.className || element.tagName, x: r.x, y: r.y,
               width: r.width, height: r.height };
    })
    .filter((box) => box.width > 0 && box.height > 0));
}
const overlap = (a, b) => a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 &&
  a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;

// The canvas's box, and whether it keeps 4:3 inside the viewport.
async function pictureBox(page) {
  return page.$eval("#canvas", (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height,
             rendering: getComputedStyle(canvas).imageRendering,
             viewport: [innerWidth, innerHeight] };
  });
}

test("full screen keeps the picture at 4:3 with black borders and even pixels", async () => {
  const page = await open("", { width: 1280, height: 800 });
  await page.waitForFunction(() => torma.pictureSizes.includes("320x200"));  // the title
  const entries = [
    ["the button", async () => page.click("#fullscreen")],
    ["Alt+Enter", async () => {
      await page.keyboard.down("AltLeft");
      await page.keyboard.press("Enter");
      await page.keyboard.up("AltLeft");
    }],
  ];
  for (const [how, enter] of entries) {
    await enter();
    await page.waitForFunction(() => document.fullscreenElement?.id === "game");
    const box = await pictureBox(page);
    const [width, height] = box.viewport;
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${how}: ${box.width}x${box.height}`);
    assert.ok(Math.abs(box.height - height) < 1 && box.width < width, `${how}: not fitted: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.x - (width - box.width) / 2) < 1, `${how}: not centred`);
    // 800 rows of the screen: the title's 200 rows 4 times over, then smoothed.
    // The picture is enlarged before the browser's next paint, which may come
    // after the full screen's box.
    await page.waitForFunction(() => {
      const canvas = document.querySelector("#canvas");
      return canvas.width === 320 * 3 && canvas.height === 200 * 4;
    }, { timeout: 5000 }).catch(() => {});
    assert.deepEqual(await page.$eval("#canvas", (c) => [c.width, c.height]), [320 * 3, 200 * 4], how);
    assert.equal(box.rendering, "auto");
    assert.equal(await page.$eval("#game", (e) => getComputedStyle(e).backgroundColor), "rgb(0, 0, 0)");
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement);
  }
  // The browser's own full screen gives the page the whole screen: the
  // same 4:3 in it, whatever the screen's shape.
  for (const viewport of [{ width: 1280, height: 800 }, { width: 1920, height: 1080 }, { width: 1024, height: 1280 }]) {
    await page.setViewport(viewport);
    const box = await pictureBox(page);
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${viewport.width}x${viewport.height}: ${box.width}x${box.height}`);
    assert.ok(box.x >= 0 && box.x + box.width <= viewport.width + 0.5 && box.height <= viewport.height);
  }
  assert.deepEqual(page.errors, []);
  await page.closeAll();
});

test("the touch keys fit phones upright and on their side, covering neither the picture nor a control", async () => {
  const phones = [
    { width: 390, height: 844 }, { width: 844, height: 390 },
    { width: 360, height: 640 }, { width: 640, height: 360 },
    { width: 412, height: 915 }, { width: 915, height: 412 },
    { width: 768, height: 1024 }, { width: 1024, height: 768 },
  ];
  for (const phone of phones) {
    const viewport = { ...phone, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    const page = await open("touch=1", viewport);
    await page.waitForFunction(() => torma.running());
    const keys = await boxes(page, "#touch button");
    const others = [...await boxes(page, "#canvas"), ...await boxes(page, "#bar button:not([hidden]), #bar select")];
    const where = `${phone.width}x${phone.height}`;
    assert.equal(keys.length, 6, `${where}: ${keys.length} keys shown`);
    for (const [i, key] of keys.entries()) {
      assert.ok(key.x >= 0 && key.y >= 0 && key.x + key.width <= phone.width + 0.5 &&
                key.y + key.height <= phone.height + 0.5, `${where}: ${key.name} off the screen`);
      assert.ok(key.width >= 40, `${where}: ${key.name} is ${key.width} px wide`);
      for (const other of [...others, ...keys.slice(i + 1)]) {
        assert.ok(!overlap(key, other), `${where}: ${key.name} covers ${other.name}`);
      }
    }
    const picture = await pictureBox(page);
    assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01, `${where}: picture ${picture.width}x${picture.height}`);
    assert.ok(picture.width >= phone.width * 0.5, `${where}: picture only ${picture.width} px wide`);
    await page.closeAll();
  }
});

test("the keys are the game's only while it runs for a person and no control has the focus", async () => {
  const page = await open("");
  await page.evaluate(() => {
    window.taken = [];
    addEventListener("keydown", (event) => taken.push([event.code, event.defaultPrevented]));
  });
  let key = "";
  const takenOf = async (press) => {
    await page.evaluate(() => (taken.length = 0));
    await press();
    const taken = await page.evaluate(() => taken);
    assert.ok(taken.length > 0, `no key reached the page (${String(press)}, ${key})`);
    return taken;
  };
  await page.waitForFunction(() => torma.running());
  // Playing, the PC's keys are the game's; Tab and shortcuts are the browser's.
  let game;
  const playing = [
    ["Space", true], ["PageDown", true], ["Home", true], ["F1", true], ["ArrowLeft", true],
    ["Tab", false],
  ];
  for ([key, game] of playing) {
    const [[, prevented]] = await takenOf(() => page.keyboard.press(key));
    assert.equal(prevented, game, `${key} while playing`);
  }
  // The Tab above went to the controls: now the keys are the browser's.
  assert.notEqual(await page.evaluate(() => document.activeElement.tagName), "BODY");
  const [[, spaceOnControl]] = await takenOf(() => page.keyboard.press("Space"));
  assert.equal(spaceOnControl, false, "Space on a control is the control's");
  await page.click("#screen");  // back to the game
  await page.keyboard.down("AltLeft");
  const shortcut = await takenOf(() => page.keyboard.press("KeyD"));
  await page.keyboard.up("AltLeft");
  assert.deepEqual(shortcut, [["KeyD", false]], "Alt+D is the browser's");
  await endGame(page);
  for (key of ["Space", "PageDown", "Home", "ArrowDown", "Tab", "F1", "F3", "F7", "F6"]) {
    const [[, prevented]] = await takenOf(() => page.keyboard.press(key));
    assert.equal(prevented, false, `${key} after the game`);
  }
  await page.closeAll();
});

test("the start-up lines are on the canvas's text screen, held as the window holds them", async () => {
  const page = await open("");
  await page.waitForFunction(() => torma.passes() === 0 && torma.pictureSizes.includes("320x200"));
  const { sizes, holds } = await page.evaluate(() => ({ sizes: torma.pictureSizes, holds: torma.holds }));
  assert.notEqual(sizes[0], "320x200", `the first picture is ${sizes[0]}`);
  assert.deepEqual(holds[0], { milliseconds: 500, picture: sizes[0] });
  await page.closeAll();
  // A script or turbo holds nothing, as the window's --script and --turbo do not.
  const scripted = await open("script=fixtures/worm.txt&speed=turbo");
  assert.equal(await scripted.finished(), 0);
  assert.deepEqual(await scripted.evaluate(() => torma.holds), []);
  await scripted.closeAll();
});

test("Pause or F9 holds a game and its clock, as in the window, and its recording still replays", async () => {
  const page = await open("trace=1");
  await startGame(page);
  await page.keyboard.down("ArrowUp");
  await waitForPass(page, 6);
  for (const key of ["Pause", "F9"]) {
    await pause(page, key);
    const at = await page.evaluate(() => [torma.passes(), torma.virtualSeconds(), torma.turnMilliseconds()]);
    assert.match(await page.$eval("#status", (e) => e.textContent), /^Paused/);
    // A while of the browser's turns: the game and its clock stand still.
    await page.waitForFunction((t) => torma.turnMilliseconds() > t + 700, {}, at[2]);
    assert.deepEqual(await page.evaluate(() => [torma.passes(), torma.virtualSeconds()]), at.slice(0, 2));
    await page.keyboard.press(key);
    await page.waitForFunction((p) => torma.passes() > p + 2, { timeout: 30000 }, at[0]);
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Arrows steer, Esc ends the game");
  }
  await page.keyboard.up("ArrowUp");
  await page.keyboard.down("Escape");
  assert.equal(await page.finished(), 0);
  assert.equal(nativeTraceOf(fixture("paused.txt", await page.evaluate(() => torma.recording()))),
               await page.evaluate(() => torma.trace()));
  await page.closeAll();
});

// As in the window: keys pressed while paused reach nothing, nor their
// releases; a key held into the pause and let go in it comes up.
test("keys pressed while a game is paused never reach it, and a key let go in the pause comes up", async () => {
  const page = await open("trace=1");
  await startGame(page);
  await page.keyboard.down("ArrowLeft");
  await waitForPass(page, 6);
  await pause(page);
  const pausedAt = await page.evaluate(() => torma.passes());
  await page.keyboard.up("ArrowLeft");
  for (const key of ["ArrowUp", "KeyA", "Escape"]) await page.keyboard.press(key);
  await page.keyboard.down("ArrowRight");  // pressed in the pause, let go after it
  const t = await page.evaluate(() => torma.turnMilliseconds());
  await page.waitForFunction((from) => torma.turnMilliseconds() > from + 200, {}, t);
  await page.keyboard.press("Pause");
  await waitForPass(page, pausedAt + 4);
  await page.keyboard.up("ArrowRight");
  await waitForPass(page, pausedAt + 8);
  await endGame(page);
  const recording = await page.evaluate(() => torma.recording());
  const events = recording.split("\n").filter((line) => /^\d/.test(line));
  const passOf = (line) => Number(line.split(" ")[0]);
  const leftUp = events.filter((line) => / left up$/.test(line));
  assert.equal(leftUp.length, 1, recording);
  assert.ok(passOf(leftUp[0]) > pausedAt, `Left came up at pass ${passOf(leftUp[0])}, paused at ${pausedAt}`);
  assert.deepEqual(events.filter((line) => / (up|right|0x1E) /.test(line) || / esc /.test(line) && passOf(line) <= pausedAt + 8),
                   [], `keys of the pause reached the game:\n${recording}`);
  // The game as a session without those keys gives it.
  assert.equal(nativeTraceOf(fixture("paused-keys.txt", recording)),
               await page.evaluate(() => torma.trace()));
  await page.closeAll();
});

// Addresses the page must refuse as the command line refuses its options,
// each with the options that say the same natively (or the message, where
// no command line can carry the value), and whether playing again helps.
const bigValue = "9".repeat(1_300_000);
const hostileAddresses = [
  ["speed=0", ["--speed", "0"]],
  ["speed=", ["--speed", ""]],
  ["speed=2%00junk", ["--speed", "2junk"], (m) => m.replace('"2junk"', '"2\\x00junk"')],
  ["speed=%00", ["--speed", "x"], (m) => m.replace('"x"', '"\\x00"')],
  ["start-time=25:00:00", ["--start-time", "25:00:00"]],
  ["start-time=12:00:00%00", ["--start-time", "12:00:00x"], (m) => m.replace('x"', '\\x00"')],
  ["max-passes=-1", ["--max-passes", "-1"]],
  ["max-passes=4294967296", ["--max-passes", "4294967296"]],
  ["capture=1,x", ["--capture", "1,x", "--capture-dir", "c"]],
  ["capture=1,%00", ["--capture", "1,x", "--capture-dir", "c"], (m) => m.replace('"1,x"', '"1,\\x00"')],
  [`speed=${bigValue}`, ["--speed", bigValue.slice(0, 100000)]],
  [`capture=${bigValue}`, ["--capture", bigValue.slice(0, 100000), "--capture-dir", "c"]],
  ["script=.", ["--script", "."]],
  ["script=..", ["--script", ".."]],
  ["script=fixtures/", ["--script", "fixtures/"]],
  // A setting given twice, as an option given twice.
  ["speed=2&speed=0", ["--speed", "2", "--speed", "0"]],
  ["speed=2&speed=2", ["--speed", "2", "--speed", "2"]],
  ["script=fixtures/worm.txt&script=fixtures/worm.txt", ["--script", "a", "--script", "a"]],
  ["trace=1&trace=1", ["--trace", "a", "--trace", "a"]],
  ["capture=1&capture=2", ["--capture", "1", "--capture", "2", "--capture-dir", "c"]],
  ["start-time=01:00:00&start-time=02:00:00", ["--start-time", "01:00:00", "--start-time", "02:00:00"]],
  ["max-passes=1&max-passes=", ["--max-passes", "1", "--max-passes", ""]],
];

test("every bad address value gives the command line's message over the picture and below it", async () => {
  for (const [query, args, adjust = (m) => m] of hostileAddresses) {
    const expected = native(args, work);
    assert.equal(expected.status, 2, `${args.join(" ").slice(0, 40)}: native status`);
    const message = adjust(expected.stderr.split("\n")[0]);
    const page = await open(query);
    const what = query.slice(0, 40);
    assert.equal(await page.finished(), 2, what);
    const panel = await page.$eval("#panel", (e) => ({ hidden: e.hidden, text: e.textContent }));
    assert.equal(panel.hidden, false, `${what}: no panel`);
    assert.ok(panel.text.includes(message), `${what}: the panel says ${panel.text}, not ${message}`);
    assert.equal((await page.$eval("#messages", (e) => e.textContent)).split("\n")[0], message);
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Stopped (status 2)");
    assert.ok(!/Play again/.test(panel.text), `${what}: playing again cannot help`);
    assert.deepEqual(page.errors, [], what);
    await page.closeAll();
  }
  // What the server cannot give may come later: Play again over the picture.
  const missing = await open("script=fixtures/missing.txt");
  assert.equal(await missing.finished(), 2);
  assert.ok((await missing.$eval("#panel", (e) => e.textContent)).includes("Play again"));
  await missing.closeAll();
  // A script name longer than any server takes.
  const long = await open(`script=${"s".repeat(20000)}.txt`);
  assert.equal(await long.finished(), 2);
  const longSaid = await long.$eval("#panel-text", (e) => e.textContent);
  assert.match(longSaid, /: 414 /);
  // Its name cut as torma cuts one: 60 characters, then the mark.
  assert.ok(longSaid.startsWith(`torma: cannot read script "${"s".repeat(60)}"...: 414 `), longSaid.slice(0, 200));
  assert.ok((await long.$eval("#status", (e) => e.textContent)).length < 100);
  assert.deepEqual(long.errors, []);
  await long.closeAll();
});

test("opened from a file, the page says why it cannot play, over the picture and below it, in the reader's language", async () => {
  // The browser's languages, then the language picked on the page before.
  const cases = [
    ["en-US", null, /needs a web server/, "Cannot load here"],
    ["ru-RU", null, /нужен веб-сервер/, "Здесь не загрузить"],
    ["de-DE,ru", null, /нужен веб-сервер/, "Здесь не загрузить"],
    ["en-US", "ru", /нужен веб-сервер/, "Здесь не загрузить"],
    ["ru-RU", "en", /needs a web server/, "Cannot load here"],
  ];
  for (const [acceptLanguage, picked, says, status] of cases) {
    const where = `${acceptLanguage}, picked ${picked}`;
    const page = await freshPage(null, acceptLanguage);
    const address = `file://${path.join(webDir, "index.html")}`;
    await page.goto(address);
    if (picked) {
      await page.evaluate((code) => localStorage.setItem("torma-language", code), picked);
      await page.goto(address);
    }
    await page.waitForFunction(() => !document.querySelector("#panel").hidden);
    const panel = await page.$eval("#panel-text", (e) => e.textContent);
    assert.match(panel, says, where);
    assert.equal(await page.$eval("#status", (e) => e.textContent), status, where);
    assert.ok((await page.$eval("#messages", (e) => e.textContent)).includes(panel), where);
    if (picked) await page.evaluate(() => localStorage.removeItem("torma-language"));
    await page.closeAll();
  }
});

test("a run's trace and captures are offered as files", async () => {
  const passes = "start,0,22,end";
  const page = await open(`script=fixtures/worm.txt&speed=turbo&trace=1&capture=${passes}`);
  assert.equal(await page.finished(), 0);
  const files = await page.$$eval("#files a", (links) => links.map((link) => [link.download, link.href]));
  assert.deepEqual(files.map(([name]) => name), ["torma-trace.jsonl", "torma-captures.zip"]);
  const [trace, zipBytes] = await page.evaluate(async (links) => {
    const bytes = async (url) => [...new Uint8Array(await (await fetch(url)).arrayBuffer())];
    return [new TextDecoder().decode(new Uint8Array(await bytes(links[0][1]))), await bytes(links[1][1])];
  }, files);
  assert.equal(trace, await page.evaluate(() => torma.trace()));
  const zipFile = path.join(work, "captures.zip");
  fs.writeFileSync(zipFile, Buffer.from(zipBytes));
  // Python's zipfile, a reader of its own, checks every entry's CRC; each
  // entry is stored, and is the very PNG the page wrote.
  const listing = spawnSync("python3", ["-c",
    "import hashlib, sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n" +
    "for i in z.infolist(): print(i.filename, i.compress_type, hashlib.sha256(z.read(i)).hexdigest())",
    zipFile], { encoding: "utf8" });
  assert.equal(listing.status, 0, listing.stderr);
  const written = await page.evaluate(() => torma.captures);
  const stored = 0;
  assert.equal(listing.stdout, ["end.png", "pass-00000.png", "pass-00022.png", "start.png"].map((name) => {
    const url = Object.entries(written).find(([file]) => path.basename(file) === name)[1];
    const png = Buffer.from(url.slice(url.indexOf(",") + 1), "base64");
    assert.equal(png.subarray(0, 8).toString("hex"), "89504e470d0a1a0a", name);
    return `${name} ${stored} ${crypto.createHash("sha256").update(png).digest("hex")}\n`;
  }).join(""));
  await page.closeAll();
});

test("turbo from the menu shows the title until a key, then plays on the game's clock", async () => {
  const page = await open("speed=turbo&trace=1");
  assert.match(await page.$eval("#messages", (e) => e.textContent), /for watching and timing/);
  // Some seconds on the title, which turbo once spent as minutes of the game's time.
  await page.waitForFunction(() => torma.turnMilliseconds() > 3000, { timeout: 30000 });
  assert.equal(await page.evaluate(() => torma.passes()), 0);
  await startGame(page);
  assert.equal(await page.finished(), 0);
  const webTrace = await page.evaluate(() => torma.trace());
  const lines = webTrace.trim().split("\n");
  assert.ok(lines.length > 100, `the game ended after ${lines.length} passes`);
  // Its recording replays to the same trace natively.
  assert.equal(nativeTraceOf(fixture("turbo-recording.txt", await page.evaluate(() => torma.recording()))),
               webTrace);
  await page.closeAll();
});

// Raw requests to the static server, each with the status it must answer
// or null for a closed connection.
const hostileRequests = [
  ["a NUL", "GET /%00 HTTP/1.1\r\nHost: x\r\n\r\n", 400],
  ["a NUL in a mount", "GET /fixtures/worm.txt%00.png HTTP/1.1\r\nHost: x\r\n\r\n", 400],
  ["a bad escape", "GET /%zz HTTP/1.1\r\nHost: x\r\n\r\n", 400],
  ["a long path", `GET /${"a".repeat(5000)} HTTP/1.1\r\nHost: x\r\n\r\n`, 414],
  ["a path of 40 kB", `GET /${"a".repeat(40000)} HTTP/1.1\r\nHost: x\r\n\r\n`, 414],
  ["a request line longer than the parser takes", `GET /?${"a".repeat(5 << 20)} HTTP/1.1\r\nHost: x\r\n\r\n`, 414],
  ["headers longer than the parser takes", `GET / HTTP/1.1\r\nHost: x\r\nX: ${"a".repeat(5 << 20)}\r\n\r\n`, 431],
  ["a path out of the folder", "GET /../../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", 404],
  ["an escaped path out of the folder", "GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", 404],
  ["a folder", "GET /fixtures HTTP/1.1\r\nHost: x\r\n\r\n", 404],
  ["POST", "POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405],
  ["DELETE", "DELETE /index.html HTTP/1.1\r\nHost: x\r\n\r\n", 405],
  ["no HTTP", "hello\r\n\r\n", 400],
  ["HEAD", "HEAD /index.html HTTP/1.1\r\nHost: x\r\n\r\n", 200],
  ["an absolute form", "GET http://127.0.0.1/index.html HTTP/1.1\r\nHost: x\r\n\r\n", 400],
];

// Sends `raw` and gives the status line's code (null if none came) and the
// rest of the answer.
function rawRequest(port, raw, { hangUp = false } = {}) {
  return new Promise((resolve) => {
    const socket = require("net").connect(port, "127.0.0.1", () => {
      socket.write(raw);
      if (hangUp) {
        socket.destroy();
        resolve({ status: null, text: "" });
      }
    });
    let text = "";
    socket.on("data", (chunk) => {
      text += chunk.toString("latin1");
      if (/\r\n\r\n/.test(text) && /^HTTP\/1\.1 \d+/.test(text)) socket.end();
    });
    socket.on("error", () => {});
    socket.on("close", () => {
      const match = /^HTTP\/1\.1 (\d+)/.exec(text);
      resolve({ status: match ? Number(match[1]) : null, text });
    });
  });
}

test("the static server answers hostile requests and goes on serving", async () => {
  const server = await serve({ "/fixtures/": fixtures, "/": webDir });
  const port = server.address().port;
  try {
    for (const [what, raw, status] of hostileRequests) {
      const answer = await rawRequest(port, raw);
      assert.equal(answer.status, status, `${what}: ${answer.text.slice(0, 80)}`);
      if (what === "HEAD") assert.match(answer.text, /\r\n\r\n$/, "HEAD has no body");
      if (status === 405) assert.match(answer.text, /\r\nAllow: GET, HEAD\r\n/);
      // Still serving, whatever came before.
      assert.equal((await rawRequest(port, "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n")).status, 200, `after ${what}`);
    }
    // Clients that hang up mid-request and mid-answer.
    for (const raw of ["GET /torma.data HTTP/1.1\r\nHost: x\r\n\r\n", "GET /torma.wa"]) {
      await rawRequest(port, raw, { hangUp: true });
    }
    assert.equal((await rawRequest(port, "GET /torma.data HTTP/1.1\r\nHost: x\r\n\r\n")).status, 200);
  } finally {
    server.close();
  }
});

// A service worker taking over from an earlier version's removes that
// version's caches: the old worker's own cache ("torma-page", the one
// retired-caches.js names) and an older Workbox precache of this scope;
// it keeps its own precache, and any cache that is not the page's.
test("a new service worker removes the caches of the page's earlier versions and keeps every other", async () => {
  const server = await serve({ "/": webDir });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const page = await freshPage();
  try {
    // A file of the origin that starts no service worker, for the caches left before.
    await page.goto(address + "manifest.webmanifest");
    const others = ["torma-page-notes", "torma", "someone-else"];
    await page.evaluate(async (scope, names) => {
      for (const name of names) {
        const cache = await caches.open(name);
        await cache.put(new Request(`/${name}.txt`), new Response(name));
      }
    }, address, ["torma-page", `workbox-precache-${address}`, ...others]);
    await page.goto(address);
    const names = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const worker = registration.active;
      if (worker.state !== "activated") {
        await new Promise((resolve) => worker.addEventListener("statechange", () => worker.state === "activated" && resolve()));
      }
      return caches.keys();
    });
    const precaches = names.filter((name) => name.startsWith("workbox-precache-v2-"));
    assert.equal(precaches.length, 1, names.join(", "));
    assert.deepEqual(names.filter((name) => !precaches.includes(name)).sort(), [...others].sort());
    // The caches kept are as they were.
    assert.deepEqual(await page.evaluate(async (kept) => Promise.all(kept.map(async (name) =>
      (await (await caches.open(name)).match(`/${name}.txt`))?.text())), others), others);
  } finally {
    await page.closeAll();
    server.close();
  }
});

test("once opened, the page plays with the network gone, and can be installed", async () => {
  const server = await serve({ "/": webDir });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const page = await browser.newPage();  // installing needs a profile that is not private
  try {
    await page.goto(address);
    await page.waitForFunction(async () => {
      await navigator.serviceWorker.ready;
      const names = (await caches.keys()).filter((name) => name.startsWith("workbox-precache"));
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 14;
    }, { timeout: 30000 });
    // The zip writer is kept with the page's own files.
    assert.ok(await page.evaluate(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith("workbox-precache"));
      const urls = (await (await caches.open(names[0])).keys()).map((request) => request.url);
      return urls.some((url) => new URL(url).pathname === "/fflate.js");
    }));
    // So is every file the page loaded: its HTML, style and icons, each of
    // its modules, the game's module and data.
    await page.waitForFunction(() => window.torma && torma.running(), { timeout: 30000 });
    const { loaded, notKept } = await page.evaluate(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith("workbox-precache"));
      const kept = new Set((await (await caches.open(names[0])).keys())
        .map((request) => new URL(request.url).pathname));
      const loaded = [location.href, ...performance.getEntriesByType("resource").map((entry) => entry.name)]
        .map((url) => new URL(url)).filter((url) => url.origin === location.origin)
        .map((url) => (url.pathname === "/" ? "/index.html" : url.pathname));
      return { loaded, notKept: loaded.filter((name) => !kept.has(name)) };
    });
    assert.deepEqual(notKept, [], `loaded but not kept for offline use: ${notKept.join(", ")}`);
    for (const file of [...pageModules(webDir), "torma.js", "torma.wasm", "torma.data", "torma-page.css"]) {
      assert.ok(loaded.includes(`/${file}`), `${file} is not among the files the page loaded: ${loaded.join(", ")}`);
    }
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const manifest = await client.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => window.torma && torma.running(), { timeout: 30000 });
    await page.keyboard.down("Space");
    await page.waitForFunction(() => torma.passes() >= 2, { timeout: 30000 });
    await page.keyboard.up("Space");
    await page.keyboard.down("Escape");
    assert.equal(await page.evaluate(() => torma.done), 0);
  } finally {
    server.close();
    await page.close();
  }
});

// The page's script in the page's folder `dir`: the module index.html
// loads and every module it imports, by their names there.
function pageModules(dir) {
  const html = fs.readFileSync(path.join(dir, "index.html"), "utf8");
  const modules = [...html.matchAll(/<script type="module" src="([^"]+)">/g)].map((match) => match[1]);
  for (let i = 0; i < modules.length; ++i) {
    const text = fs.readFileSync(path.join(dir, modules[i]), "utf8");
    for (const [, name] of text.matchAll(/(?:^|[;\s])import\s*(?:[^"';]*?\sfrom\s*)?"\.\/([^"]+)"/g)) {
      if (!modules.includes(name)) modules.push(name);
    }
  }
  return modules;
}

// A copy of the built page marked as build `name` in its HTML and in each
// of its modules, with its service worker written again as the build
// writes it.
function markedBuild(name) {
  const dir = path.join(work, `build-${name}`);
  fs.cpSync(webDir, dir, { recursive: true });
  const mark = (file, from, to) => {
    const text = fs.readFileSync(path.join(dir, file), "utf8");
    assert.ok(text.includes(from), `${file} has no ${from}`);
    fs.writeFileSync(path.join(dir, file), text.replace(from, to));
  };
  mark("index.html", "<head>", `<head>\n<meta name="torma-build" content="${name}">`);
  for (const module of pageModules(dir)) {
    const file = path.join(dir, module);
    fs.writeFileSync(file, `(window.tormaBuilds ??= []).push("${name}");\n` + fs.readFileSync(file, "utf8"));
  }
  fs.rmSync(path.join(dir, "service-worker.js"));
  const tools = path.join(path.dirname(webDir), "service-worker-tools", "node_modules");
  const writer = path.join(__dirname, "..", "..", "src", "host", "web", "service-worker", "write-service-worker.js");
  const run = spawnSync(process.execPath, [writer, dir], { env: { ...process.env, NODE_PATH: tools }, encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  return dir;
}

test("offline, a page is all of one build, whatever its address; a new build waits for the reader's reload and comes whole", async () => {
  const builds = { A: markedBuild("A"), B: markedBuild("B") };
  // The server's folder, a link moved from one build to the next.
  const served = path.join(work, "served");
  fs.symlinkSync(builds.A, served);
  const server = await serve({ "/": served });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const page = await freshPage();
  // Which build the page's HTML and its modules are of.
  const buildOf = () => page.evaluate(() => [document.querySelector("meta[name=torma-build]")?.content,
                                             [...new Set(window.tormaBuilds)].join()]);
  const load = async (query) => {
    await page.goto(address + query);
    await page.waitForFunction(() => window.torma && torma.running(), { timeout: 30000 });
  };
  try {
    await load("?speed=2");
    await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null &&
                               navigator.serviceWorker.controller !== null, { timeout: 30000 });
    assert.deepEqual(await buildOf(), ["A", "A"]);
    // Build B on the server: the open page is still A, and says B is ready.
    fs.unlinkSync(served);
    fs.symlinkSync(builds.B, served);
    await load("");
    assert.deepEqual(await buildOf(), ["A", "A"], "a load while B installs");
    await page.waitForFunction(() => torma.newVersionWaiting(), { timeout: 30000 });
    assert.equal(await page.$eval("#update", (e) => e.hidden), false);
    for (const query of ["", "?speed=2", "?touch=1&speed=4", "index.html?trace=1"]) {
      await page.setOfflineMode(true);
      await load(query);
      assert.deepEqual(await buildOf(), ["A", "A"], `offline at ${query || "/"} before the reload`);
      await page.setOfflineMode(false);
    }
    // The reader takes B: all of it, online and offline.
    await page.waitForFunction(() => !document.querySelector("#update").hidden, { timeout: 30000 });
    await Promise.all([page.waitForNavigation({ timeout: 30000 }), page.click("#update-reload")]);
    await page.waitForFunction(() => window.torma && torma.running(), { timeout: 30000 });
    assert.deepEqual(await buildOf(), ["B", "B"], "after the reload");
    for (const query of ["", "?speed=2", "index.html?speed=turbo"]) {
      await page.setOfflineMode(true);
      await load(query);
      assert.deepEqual(await buildOf(), ["B", "B"], `offline at ${query || "/"} after the reload`);
      await page.setOfflineMode(false);
    }
    // Only B's files are kept.
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const urls = [];
      for (const name of names) urls.push(...(await (await caches.open(name)).keys()).map((r) => r.url));
      return { names, urls };
    });
    assert.equal(kept.names.length, 1, kept.names.join(", "));
    const revision = (file) => {
      const match = new RegExp(`url:"${file.replace(/\./g, "\\.")}",revision:"([0-9a-f]+)"`)
        .exec(fs.readFileSync(path.join(builds.B, "service-worker.js"), "utf8"));
      assert.ok(match, `no revision of ${file} in B's service worker`);
      return match[1];
    };
    for (const file of ["index.html", ...pageModules(builds.B)]) {
      assert.deepEqual(kept.urls.filter((url) => url.includes(`/${file}?`)),
                       [`${address}${file}?__WB_REVISION__=${revision(file)}`], file);
    }
  } finally {
    await page.setOfflineMode(false).catch(() => {});
    await page.closeAll();
    server.close();
  }
});

test("a gamepad plays as the window maps it, with the keyboard's repeat", async () => {
  const page = await freshPage();
  await page.evaluateOnNewDocument(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.testPad = { id: "test pad", index: 0, connected: true, mapping: "standard",
                       buttons, axes: [0, 0, 0, 0], timestamp: 0 };
    Object.defineProperty(navigator, "getGamepads", { value: () => [window.testPad, null] });
  });
  await page.goto(`${origin}/?trace=1`);
  await page.waitForFunction(() => window.torma && torma.running());
  const pad = (change) => page.evaluate(change);
  const waitPasses = (count) => waitForMorePasses(page, count);
  await pad(() => (testPad.buttons[0].pressed = true));  // A: a key leaves the title
  await waitForPass(page, 2);
  await pad(() => (testPad.buttons[0].pressed = false));
  await pad(() => (testPad.buttons[12].pressed = true));  // the d-pad's up, held
  await waitPasses(8);
  await pad(() => (testPad.buttons[12].pressed = false));
  await pad(() => (testPad.axes[0] = -0.9));  // the stick to the left
  await waitPasses(3);
  await pad(() => (testPad.axes[0] = 0.2));  // within the dead zone
  await waitPasses(2);
  await pad(() => (testPad.buttons[9].pressed = true));  // Start: Esc
  assert.equal(await page.evaluate(() => torma.done), 0);
  const recording = await page.evaluate(() => torma.recording());
  const events = recording.split("\n").filter((line) => /^\d/.test(line)).map((line) => line.replace(/^\d+ /, ""));
  const count = (event) => events.filter((e) => e === event).length;
  assert.equal(events[0], "space down");
  assert.ok(count("up down") >= 3, `the held d-pad repeated ${count("up down")} times:\n${events.join("\n")}`);
  assert.equal(count("up up"), 1);
  assert.ok(count("left down") >= 1 && count("left up") === 1, events.join("\n"));
  assert.equal(events[events.length - 1], "esc down");
  assert.equal(nativeTraceOf(fixture("pad-recording.txt", recording)),
               await page.evaluate(() => torma.trace()));
  await page.closeAll();
});

// The script a shared address carries.
function sharedScript(address) {
  const fragment = new URL(address).hash;
  assert.match(fragment, /^#run=1\.[A-Za-z0-9_-]+$/);
  return zlib.inflateRawSync(Buffer.from(fragment.slice("#run=1.".length), "base64url")).toString("utf8");
}
// The address with these settings before its fragment.
function withQuery(address, query) {
  const url = new URL(address);
  url.search = query;
  return url.toString();
}

test("a shared session replays on the page and natively to the same trace, with its controls", async () => {
  const page = await open("");
  await startGame(page);
  await page.keyboard.down("ArrowUp");
  await waitForPass(page, 12);
  await page.keyboard.up("ArrowUp");
  await page.keyboard.down("ArrowLeft");
  await waitForPass(page, 20);
  await page.keyboard.up("ArrowLeft");
  await endGame(page);
  await page.click("#share");
  await page.waitForFunction(() => torma.sharedAddress() !== null);
  const address = await page.evaluate(() => torma.sharedAddress());
  const recording = await page.evaluate(() => torma.recording());
  await page.closeAll();
  assert.equal(sharedScript(address), recording);
  const nativeTrace = nativeTraceOf(fixture("shared.txt", recording));

  // On the page: held, a pass at a time, back ten passes, faster, to the end.
  const replay = await open(withQuery(address, "trace=1").slice(origin.length + 2));
  await replay.waitForFunction(() => torma.passes() >= 12, { timeout: 30000 });
  await replay.click("#hold");
  await replay.waitForFunction(() => torma.replay().held);
  const heldAt = await replay.evaluate(() => torma.passes());
  await replay.click("#step");
  await replay.waitForFunction((p) => torma.passes() === p + 1 && torma.replay().held, {}, heldAt);
  await replay.keyboard.press("ArrowRight");  // the window's key for a step
  await replay.waitForFunction((p) => torma.passes() === p + 2 && torma.replay().held, {}, heldAt);
  await replay.click("#back");  // as the window goes back: ten passes, still held
  await replay.waitForFunction((p) => torma.passes() === p + 2 - 10 && torma.replay().held,
                               { timeout: 30000 }, heldAt);
  await replay.click("#faster");
  await replay.keyboard.press("Equal");
  assert.equal(await replay.evaluate(() => torma.replay().rate), 4);
  // The window's range: down to an eighth, up to sixteen times, doubling.
  const rates = [];
  for (const key of [...Array(6).fill("Minus"), ...Array(8).fill("NumpadAdd")]) {
    await replay.keyboard.press(key);
    rates.push(await replay.evaluate(() => torma.replay().rate));
  }
  assert.deepEqual(rates, [2, 1, 0.5, 0.25, 0.125, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 16]);
  assert.equal(await replay.$eval("#rate", (e) => e.textContent), "16×");
  await replay.click("#hold");  // go on
  assert.equal(await replay.finished(), 0);
  assert.equal(await replay.evaluate(() => torma.trace()), nativeTrace, "the replay's trace differs");
  // From the start again, after the end.
  await replay.click("#restart");
  await replay.waitForFunction(() => torma.running());
  assert.equal(await replay.finished(), 0);
  assert.equal(await replay.evaluate(() => torma.trace()), nativeTrace);
  assert.deepEqual(replay.errors, []);
  await replay.closeAll();
});

// A game played on the page, from the title to Esc, steering up for
// `passes` passes; resolves once the page has kept it.
async function playGame(page, passes) {
  await startGame(page);
  await page.keyboard.down("ArrowUp");
  await waitForPass(page, 2 + passes);
  await page.keyboard.up("ArrowUp");
  await endGame(page);
  await page.evaluate(() => torma.kept());
}
// The page loaded again in the same browser context (the same storage).
async function reopen(page) {
  await page.reload();
  await page.waitForFunction(() => window.torma && torma.running());
}
// The rows of the page's list of runs, as shown.
function listedRuns(page) {
  return page.$$eval("#runs-list tbody tr", (rows) =>
    rows.map((row) => [...row.cells].slice(1, 5).map((cell) => cell.textContent)));
}
// The address that replays this script.
function linkFor(script) {
  return `${origin}/#run=1.${zlib.deflateRawSync(Buffer.from(script)).toString("base64url")}`;
}

test("the page keeps each game played and lists it, to watch, share, download and delete", async () => {
  const page = await open("");
  await playGame(page, 6);
  await reopen(page);
  await playGame(page, 12);
  const kept = await page.evaluate(() => torma.keptRuns());
  assert.equal(kept.length, 2);
  // Newest first, each with its result as the native replay of its recording gives it.
  for (const [i, run] of kept.entries()) {
    assert.match(run.recording, /^# recording-format 2$/m);
    assert.match(run.recording, /^# result esc /m);
    assert.equal(run.verdict, "verified");
    const last = JSON.parse(nativeTraceOf(fixture(`kept-${i}.txt`, run.recording)).trim().split("\n").pop());
    assert.equal(run.result.passes, last.pass, `run ${i}`);
  }
  assert.ok(kept[0].when >= kept[1].when && kept[0].result.passes > kept[1].result.passes);
  const rows = await listedRuns(page);
  assert.deepEqual(rows, kept.map((run) => ["Esc", String(run.result.worms), String(run.result.raks),
                                            run.result.seconds]));
  // On a phone the list fits the screen's width.
  await page.setViewport({ width: 360, height: 740 });
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
            "the list is wider than a phone");
  await page.setViewport({ width: 800, height: 700 });
  // Its buttons are named and told apart by their run's time.
  await page.evaluate(fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8"));
  const violations = await page.evaluate(async () => (await axe.run("#runs")).violations
    .filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => v.id));
  assert.deepEqual(violations, []);
  assert.deepEqual(await page.$$eval("#runs-list tbody tr:nth-child(1) button", (buttons) =>
    buttons.map((b) => document.getElementById(b.getAttribute("aria-describedby")) === b.closest("tr").cells[0])),
                   [true, true, true, true]);
  // Share: the older run's address.
  await page.click("#runs-list tbody tr:nth-child(2) button[data-action=shareRun]");
  await page.waitForFunction(() => torma.sharedAddress() !== null);
  assert.equal(sharedScript(await page.evaluate(() => torma.sharedAddress())), kept[1].recording);
  // Download: the recording as a file.
  await page.evaluate(() => {
    window.downloads = [];
    HTMLAnchorElement.prototype.click = function () {
      window.downloads.push(fetch(this.href).then((r) => r.text()).then((text) => [this.download, text]));
    };
  });
  await page.click("#runs-list tbody tr:nth-child(1) button[data-action=download]");
  const [[fileName, text]] = await page.evaluate(() => Promise.all(window.downloads));
  assert.match(fileName, /^torma-run-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.txt$/);
  assert.equal(text, kept[0].recording);
  // Delete: gone from the list, and from the browser's storage.
  await page.click("#runs-list tbody tr:nth-child(1) button[data-action=remove]");
  await page.waitForFunction(() => torma.keptRuns().length === 1);
  await reopen(page);
  await page.waitForFunction(() => torma.keptRuns().length === 1);
  assert.equal((await page.evaluate(() => torma.keptRuns()))[0].id, kept[1].id);
  // Watch: the run replays in this tab, checked first.
  await page.click("#runs-list tbody tr:nth-child(1) button[data-action=watch]");
  await page.waitForFunction(() => window.torma && torma.replay() !== null, { timeout: 30000 });
  assert.equal(await page.finished(), 0);
  assert.equal(await page.evaluate(() => torma.passes()), kept[1].result.passes);
  assert.match(await page.$eval("#link-check", (e) => e.textContent), /^Shared run, verified: Esc, .* passes\.$/);
  assert.deepEqual(page.errors, []);
  await page.closeAll();
});


test("the page's keep policy keeps the best run through many later games; a full storage keeps the list", async () => {
  const page = await open("");
  await playGame(page, 4);
  // Forty older runs in the browser's storage: the oldest the best.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open("torma", 1);
    request.onsuccess = () => {
      const transaction = request.result.transaction("runs", "readwrite");
      const store = transaction.objectStore("runs");
      // Shorter than the games played here: better than those, but for the ending.
      const result = (ending, worms) => ({ ending, worms, raks: 0, net: false, passes: 1, seconds: "0.10" });
      store.add({ when: Date.UTC(2020, 0, 1), recording: "best", result: result("all-eaten", 5) });
      for (let i = 1; i < 40; ++i) {
        store.add({ when: Date.UTC(2020, 0, 1) + i * 60000, recording: `old ${i}`, result: result("esc", 0) });
      }
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    };
  }));
  await reopen(page);
  await playGame(page, 4);
  const kept = await page.evaluate(() => torma.keptRuns());
  // The 20 newest (the two played here among them) and the 10 best.
  assert.equal(kept.length, 30);
  assert.ok(kept.some((run) => run.recording === "best"), "the best run was dropped");
  assert.equal(kept.filter((run) => /^# recording-format 2$/m.test(run.recording)).length, 2);
  assert.equal((await listedRuns(page)).length, 30);
  // A browser out of room: the game is not kept, the list stays whole, and the page says why.
  await reopen(page);
  await page.evaluate(() => {
    IDBObjectStore.prototype.add = () => {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  });
  await playGame(page, 4);
  assert.deepEqual((await page.evaluate(() => torma.keptRuns())).map((run) => run.id),
                   kept.map((run) => run.id));
  assert.equal(await page.$eval("#runs-note", (e) => e.textContent),
               "This game was not kept: the browser's storage for this page is full; the kept runs are as they were");
  assert.deepEqual(page.errors, []);
  await page.closeAll();
});

// A result as `torma --verify` says it.
function verifiedResult(line) {
  const said = /: verified: (.*)$/.exec(line.trim());
  assert.ok(said, `torma --verify says ${line}`);
  return said[1];
}

test("a link opened in a tab that shows the page keeps the game there, then plays, its verified result first", async () => {
  const page = await open("trace=1");
  await playGame(page, 10);
  const [run] = await page.evaluate(() => torma.keptRuns());
  const name = fixture("linked.txt", run.recording);
  const verified = native(["--verify", name]);
  assert.equal(verified.status, 0, verified.stdout + verified.stderr);
  const nativeTrace = nativeTraceOf(name);
  // A game under way when the link comes, in the same tab: only the fragment changes.
  await reopen(page);
  await page.keyboard.down("Space");
  await waitForPass(page, 3);
  await page.keyboard.up("Space");
  // The link as torma --share makes it.
  const shared = native(["--share", name, "--page", `${origin}/`]);
  assert.equal(shared.status, 0, shared.stderr);
  assert.equal(sharedScript(shared.stdout.trim()), run.recording);
  await page.evaluate((hash) => (location.hash = hash), new URL(shared.stdout.trim()).hash);
  await page.waitForFunction(() => window.torma && torma.replay() !== null, { timeout: 30000 });
  const check = await page.evaluate(() => torma.linkCheck());
  assert.equal(check.state, "verified");
  assert.equal(check.passesWhenShown, 0, "the result came after the replay began");
  assert.equal(await page.$eval("#link-check", (e) => e.textContent),
               `Shared run, verified: ${verifiedResult(verified.stdout)}.`);
  assert.equal(await page.finished(), 0);
  assert.equal(await page.evaluate(() => torma.trace()), nativeTrace);
  // The game that was under way is kept, stopped where the link came.
  const kept = await page.evaluate(() => torma.keptRuns());
  assert.equal(kept.length, 2);
  assert.equal(kept[0].result.ending, "closed");
  assert.deepEqual(page.errors, []);
  await page.closeAll();
});

test("a link whose checkpoint disagrees says so, at torma --verify's pass, and still offers to watch", async () => {
  const page = await open("");
  await playGame(page, 10);
  const [run] = await page.evaluate(() => torma.keptRuns());
  await page.closeAll();
  // The last checkpoint's digest changed by one bit.
  const recording = run.recording.replace(/^(# checkpoint \d+ [0-9a-f]{7})([0-9a-f])$/m,
    (all, head, digit) => head + (parseInt(digit, 16) ^ 1).toString(16));
  assert.notEqual(recording, run.recording);
  const pass = /^# checkpoint (\d+) /m.exec(recording)[1];
  const verified = native(["--verify", fixture("departs.txt", recording)]);
  assert.equal(verified.status, 1);
  assert.match(verified.stdout, new RegExp(`checkpoint of pass ${pass}\\b`));
  const linked = await open(new URL(linkFor(recording)).hash);
  await linked.waitForFunction(() => !document.querySelector("#panel").hidden, { timeout: 30000 });
  const said = await linked.$eval("#link-check", (e) => [e.className, e.textContent]);
  assert.equal(said[0], "departs");
  assert.match(said[1], new RegExp(`departs from its recording at the checkpoint of pass ${pass}:`));
  assert.match(await linked.$eval("#panel", (e) => e.textContent), /Watch anyway/);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepEqual(await linked.evaluate(() => [torma.running(), torma.passes()]), [false, 0],
                   "it played unasked");
  await linked.click("#panel-actions button");
  assert.equal(await linked.finished(), 0);
  assert.equal(await linked.evaluate(() => torma.passes()), run.result.passes);
  assert.deepEqual(linked.errors, []);
  await linked.closeAll();
});


test("a link that waits longer at the title than the page replays unseen plays unchecked, and says so", async () => {
  // Ten minutes are checked; a second more is not.
  for (const [wait, state] of [[600, "unverified"], [601, "unchecked"]]) {
    const page = await open(new URL(linkFor(`0 wait ${wait}\n0 space down\n1 esc down\n`)).hash);
    await page.waitForFunction(() => torma.running(), { timeout: 30000 });
    assert.equal((await page.evaluate(() => torma.linkCheck())).state, state, `${wait} s`);
    if (state === "unchecked") {
      assert.equal(await page.$eval("#link-check", (e) => e.textContent), "This shared run waits 601 s " +
        "at the title, longer than the page replays unseen (600 s): it plays unchecked.");
    }
    assert.equal(await page.$eval("#panel", (e) => e.hidden), true);
    await page.closeAll();
  }
});

test("a shared link the page cannot play says so", async () => {
  const links = [
    ["#run=0.AAAA", /another version of the page/],
    ["#run=7.AAAA", /another version of the page/],
    // A megabyte of version, quoted as torma quotes: cut short.
    [`#run=${"7".repeat(1_000_000)}.AAAA`, new RegExp(`version "${"7".repeat(60)}"\\.\\.\\., this page`)],
    ["#run=1.AAAA", /cannot be read/],
    ["#run=1.", /cannot be read/],
    ["#run=x", /cannot be read/],
    // Some kilobytes that would inflate to a gigabyte.
    [`#run=1.${zlib.deflateRawSync(Buffer.alloc(1 << 30, 0x20)).toString("base64url")}`, /cannot be read/],
  ];
  for (const [fragment, says] of links) {
    const page = await open(fragment);
    assert.equal(await page.finished(), 2, fragment.slice(0, 20));
    const said = await page.$eval("#panel-text", (e) => e.textContent);
    assert.match(said, says, fragment.slice(0, 20));
    assert.ok(said.length < 400, `${fragment.slice(0, 20)}: ${said.length} characters`);
    await page.closeAll();
  }
});

// The sizes the page must fit: desktops, and phones on their side and upright.
const desktops = [{ width: 1280, height: 800 }, { width: 1366, height: 768 }, { width: 1920, height: 1080 }];
const phones = [{ width: 844, height: 390 }, { width: 390, height: 844 }, { width: 640, height: 360 }];
const asPhone = (size) => ({ ...size, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
const sizeName = (size) => `${size.width}x${size.height}`;
// A shared link to a short run: the title, then ahead for a while.
const shortRunLink = (query = "") => `${query}#run=1.` +
  zlib.deflateRawSync(Buffer.from("0 space down\n1 up down\n40 esc down\n")).toString("base64url");
// Whether a box lies wholly in the viewport.
const inView = (box, size) => box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= size.width + 0.5 &&
  box.y + box.height <= size.height + 0.5;

test("full screen on a touch screen takes the picture with its keys, beside it on its side and below it upright", async () => {
  for (const size of phones) {
    const where = sizeName(size);
    const page = await open("touch=1", asPhone(size));
    await page.waitForFunction(() => torma.running());
    await page.tap("#fullscreen");
    await page.waitForFunction(() => document.fullscreenElement?.id === "game");
    const keys = await boxes(page, "#touch button");
    const picture = await pictureBox(page);
    assert.equal(keys.length, 6, `${where}: ${keys.length} keys in full screen`);
    for (const key of keys) {
      assert.ok(inView(key, size), `${where}: ${key.name} off the screen`);
      assert.ok(!overlap(key, picture), `${where}: ${key.name} covers the picture`);
      // The key itself, not the picture or a border, is under its middle.
      const hit = await page.evaluate((x, y) => document.elementFromPoint(x, y)?.dataset.code || null,
                                      key.x + key.width / 2, key.y + key.height / 2);
      assert.ok(hit, `${where}: ${key.name}'s middle is not a key`);
    }
    assert.ok(inView(picture, size), `${where}: the picture leaves the screen`);
    const upright = size.height > size.width;
    const [top] = keys.sort((a, b) => a.y - b.y);
    if (upright) {
      assert.ok(top.y >= picture.y + picture.height - 0.5, `${where}: the keys are not below the picture`);
    } else {
      assert.ok(keys.every((key) => key.x + key.width <= picture.x + 0.5 || key.x >= picture.x + picture.width - 0.5),
                `${where}: the keys are not beside the picture`);
    }
    // The keys play in full screen: the key starts the game.
    await page.touchscreen.tap(keys.find((k) => k.name === "space").x + 10, keys.find((k) => k.name === "space").y + 10);
    await waitForPass(page, 1);
    await page.closeAll();
  }
});

test("the picture and the controls that matter fit a desktop's window without scrolling", async () => {
  // A live game, then its Share address.
  for (const size of desktops) {
    const where = sizeName(size);
    const page = await open("", size);
    await startGame(page);
    await endGame(page);
    await page.click("#share");
    await page.waitForFunction(() => document.querySelector("#shared a") !== null);
    const [picture] = await boxes(page, "#canvas");
    const controls = await boxes(page, "#bar button:not([hidden]), #bar select, #bar input, #shared a");
    for (const box of [picture, ...controls]) assert.ok(inView(box, size), `${where}: ${box.name} is out of sight`);
    for (const box of controls) assert.ok(!overlap(box, picture), `${where}: ${box.name} covers the picture`);
    assert.ok(picture.height >= size.height * 0.8, `${where}: the picture is only ${picture.height} px high`);
    await page.closeAll();
  }
  // A shared run: its controls with the picture.
  for (const size of desktops) {
    const where = sizeName(size);
    const page = await open(shortRunLink(), size);
    await page.waitForFunction(() => torma.running() && torma.passes() >= 1, { timeout: 30000 });
    const [picture] = await boxes(page, "#canvas");
    const controls = await boxes(page, "#replay button, #bar button:not([hidden])");
    assert.ok(controls.some((box) => box.name === "restart"), `${where}: no replay controls`);
    for (const box of [picture, ...controls]) assert.ok(inView(box, size), `${where}: ${box.name} is out of sight`);
    for (const box of controls) assert.ok(!overlap(box, picture), `${where}: ${box.name} covers the picture`);
    await page.closeAll();
  }
});

test("on a phone every control is in sight, beside or below the keys and the picture, in both languages", async () => {
  for (const size of phones) {
    for (const language of ["en-US", "ru-RU"]) {
      const where = `${sizeName(size)} ${language}`;
      const page = await open(shortRunLink("touch=1"), asPhone(size), language);
      await page.waitForFunction(() => torma.running());
      const keys = await boxes(page, "#touch button");
      const [picture] = await boxes(page, "#canvas");
      const controls = await boxes(page, "#bar button:not([hidden]), #bar select, #bar input, #replay button");
      assert.ok(controls.length >= 15, `${where}: ${controls.length} controls shown`);
      for (const box of controls) {
        assert.ok(inView(box, size), `${where}: ${box.name} is out of sight`);
        for (const other of [picture, ...keys]) {
          assert.ok(!overlap(box, other), `${where}: ${box.name} is under ${other.name}`);
        }
      }
      // Every key's word inside its key.
      const spilled = await page.$$eval("#touch button", (buttons) => buttons
        .filter((button) => button.scrollWidth > button.clientWidth || button.scrollHeight > button.clientHeight)
        .map((button) => `${button.textContent}: ${button.scrollWidth} in ${button.clientWidth}`));
      assert.deepEqual(spilled, [], where);
      await page.closeAll();
    }
  }
});

// A phone on its side, watching a shared run in Russian, whose words are
// longer: the replay's controls are symbols in one row, still named by
// their words, and the picture keeps most of the screen's height.
test("on a small phone on its side a replay's controls leave the picture most of the height, in Russian too", async () => {
  const size = { width: 640, height: 360 };
  for (const language of ["en-US", "ru-RU"]) {
    const where = `${sizeName(size)} ${language}`;
    const page = await open(shortRunLink("touch=1"), asPhone(size), language);
    await page.waitForFunction(() => torma.running() && torma.passes() >= 1, { timeout: 30000 });
    const [picture] = await boxes(page, "#canvas");
    assert.ok(picture.height >= 215, `${where}: the picture is only ${picture.height} px high`);
    const replay = await boxes(page, "#replay button");
    assert.equal(replay.length, 6, where);
    assert.ok(replay.every((box) => Math.abs(box.y - replay[0].y) < 1), `${where}: the controls take more than a row`);
    const names = [];
    for (const button of await page.$$("#replay button")) {
      names.push((await page.accessibility.snapshot({ root: button })).name);
    }
    const expected = language === "ru-RU"
      ? ["Пауза", "Шаг", "Медленнее", "Быстрее", "Назад на 10 проходов", "Сначала"]
      : ["Pause", "Step", "Slower", "Faster", "Back 10 passes", "Restart"];
    assert.deepEqual(names, expected, where);
    await page.click("#hold");
    await page.waitForFunction(() => torma.replay().held);
    const held = await page.accessibility.snapshot({ root: await page.$("#hold") });
    assert.equal(held.name, language === "ru-RU" ? "Дальше" : "Go on", where);
    await page.closeAll();
  }
});

test("the picture is enlarged as the window's sharp filter does, and the choice is kept", async () => {
  // Whole factors with nearest pixels, each axis on its own, then the browser's smoothing;
  // the bar takes 37 px below the picture.
  const sizes = [
    [{ width: 1280, height: 800 }, [960, 600]],
    [{ width: 1920, height: 1080 }, [1280, 1000]],
    [{ width: 640, height: 480 }, [320, 400]],
  ];
  for (const [size, shown] of sizes) {
    const where = sizeName(size);
    const page = await open("", size);
    await page.waitForFunction(() => torma.pictureSizes.includes("320x200"));
    await page.waitForFunction((w) => document.querySelector("#canvas").width === w, { timeout: 5000 }, shown[0])
      .catch(() => {});
    const canvas = await page.$eval("#canvas", (c) => ({ size: [c.width, c.height],
      rendering: getComputedStyle(c).imageRendering }));
    assert.deepEqual(canvas.size, shown, where);
    assert.equal(canvas.rendering, "auto", where);
    // Every column and row of the title as many canvas pixels as the next.
    const uneven = await page.evaluate(() => {
      const shown = document.querySelector("#canvas");
      const across = shown.width / 320;
      const down = shown.height / 200;
      const big = shown.getContext("2d").getImageData(0, 0, shown.width, shown.height).data;
      let differing = 0;
      for (let y = 0; y < shown.height; ++y) {
        for (let x = 0; x < shown.width; ++x) {
          const at = (y * shown.width + x) * 4;
          // The top left of its block of across by down pixels.
          const from = (Math.floor(y / down) * down * shown.width + Math.floor(x / across) * across) * 4;
          for (let channel = 0; channel < 3; ++channel) {
            if (big[at + channel] !== big[from + channel]) ++differing;
          }
        }
      }
      return differing;
    });
    assert.equal(uneven, 0, `${where}: ${uneven} canvas pixels differ from their picture pixel`);
    await page.closeAll();
  }
  // The window's other filters, chosen on the page and kept.
  const page = await open("", { width: 1280, height: 800 });
  for (const [filter, rendering] of [["nearest", "pixelated"], ["linear", "auto"], ["sharp", "auto"]]) {
    await page.select("#filter", filter);
    await page.reload();
    await page.waitForFunction(() => window.torma && torma.pictureSizes.includes("320x200"));
    const canvas = await page.$eval("#canvas", (c) => ({ width: c.width, rendering: getComputedStyle(c).imageRendering,
      chosen: document.querySelector("#filter").value }));
    assert.deepEqual(canvas, { width: filter === "sharp" ? 960 : 320, rendering, chosen: filter }, filter);
  }
  await page.closeAll();
});

test("volume and mute set the speaker's level and are kept for the next visit", async () => {
  const page = await open("");
  await page.waitForFunction(() => torma.running());
  const level = () => page.evaluate(() => torma.gain());
  const standard = await level();
  assert.ok(standard > 0, "no sound at first");
  await page.$eval("#volume", (input) => {
    input.value = "20";
    input.dispatchEvent(new Event("input"));
  });
  assert.ok(Math.abs(await level() - standard * 0.4) < 1e-9, "a fifth of the way is 40 % of the standard level");
  await page.click("#mute");
  assert.equal(await level(), 0);
  assert.equal(await page.$eval("#mute", (b) => b.getAttribute("aria-pressed")), "true");
  await reopen(page);
  assert.equal(await page.$eval("#volume", (input) => input.value), "20");
  assert.equal(await page.$eval("#mute", (b) => b.getAttribute("aria-pressed")), "true");
  assert.equal(await level(), 0);
  await page.click("#mute");
  assert.ok(Math.abs(await level() - standard * 0.4) < 1e-9);
  // A beep takes the level set.
  await page.keyboard.down("Space");
  await waitForPass(page, 2);
  assert.ok((await page.evaluate(() => torma.tones)).every((tone) => Math.abs(tone.gain - standard * 0.4) < 1e-9));
  await page.closeAll();
});

test("the help says the keys, the goal, the 180 s and whose the Russian is, in the reader's language, on a first visit and from the bar", async () => {
  for (const [language, says] of [["en-US", [/180 seconds/, /arrows steer/, /nets/, /original 1990s game/]],
                                  ["ru-RU", [/180 секунд/, /стрелки/, /сетей/, /оригинальной игры/]]]) {
    const page = await open("", undefined, language);
    await page.waitForFunction(() => torma.running());
    const help = () => page.$eval("#help", (e) => ({ hidden: e.hidden, text: e.textContent }));
    const first = await help();
    assert.equal(first.hidden, false, `${language}: no help on the first visit`);
    for (const pattern of says) assert.match(first.text, pattern, language);
    // The game's first key puts it away, and the game plays.
    await startGame(page);
    assert.equal((await help()).hidden, true, `${language}: the help stays over the game`);
    await page.click("#help-open");
    assert.equal((await help()).hidden, false, `${language}: the bar's Help shows nothing`);
    assert.equal(await page.$eval("#help-open", (b) => b.getAttribute("aria-expanded")), "true");
    await page.click("#help-close");
    assert.equal((await help()).hidden, true);
    // Seen once: not again by itself.
    await reopen(page);
    assert.equal((await help()).hidden, true, `${language}: the help comes back by itself`);
    await page.closeAll();
  }
});

test("a Pause pressed on a finished replay is not kept for its next start", async () => {
  const page = await open(shortRunLink("speed=4"));
  assert.equal(await page.finished(), 0);
  await page.click("#hold");
  await page.click("#restart");  // from pass 0 again
  await page.waitForFunction(() => torma.passes() >= 10, { timeout: 30000 });
  assert.equal(await page.evaluate(() => torma.replay().held), false);
  assert.equal(await page.$eval("#hold", (b) => b.textContent), "Pause");
  assert.equal(await page.finished(), 0);
  await page.closeAll();
});

test("a shared link that cannot be read offers no recording, and Play again gives a game of one's own", async () => {
  const page = await open("speed=2#run=1.AAAA");
  assert.equal(await page.finished(), 2);
  assert.deepEqual(await page.$$eval("#recording, #share", (bs) => bs.map((b) => b.disabled)), [true, true]);
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  await page.waitForFunction(() => window.torma && torma.running());
  assert.equal(await page.evaluate(() => location.hash), "");
  assert.equal(await page.evaluate(() => location.search), "?speed=2");
  assert.equal(await page.$eval("#panel", (e) => e.hidden), true, "the new game failed too");
  assert.equal(await page.$eval("#recording", (b) => b.disabled), false);
  await page.closeAll();
});

test("the page passes an accessibility audit, with named controls, named arrows, the game's text in Russian and zoom allowed", async () => {
  const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  const cases = [
    ["", { width: 1280, height: 800 }, null],
    ["touch=1", asPhone({ width: 844, height: 390 }), "ru-RU"],
    [shortRunLink("touch=1"), asPhone({ width: 640, height: 360 }), "ru-RU"],
    [shortRunLink(), { width: 1366, height: 768 }, null],
  ];
  for (const [query, viewport, language] of cases) {
    const page = await open(query, viewport, language);
    await page.waitForFunction(() => torma.running());
    await page.evaluate(axe);
    const violations = await page.evaluate(async () => (await axe.run(document))
      .violations.filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    assert.deepEqual(violations, [], `${query || "the page"}: ${violations.join("; ")}`);
    await page.closeAll();
  }
  const page = await open("", undefined, "en-US");
  const facts = await page.evaluate(() => ({
    viewport: document.querySelector("meta[name=viewport]").content,
    arrows: [...document.querySelectorAll("#touch .pad button")].map((b) => b.getAttribute("aria-label")),
    consoleLanguage: document.querySelector("#console").lang,
    replayRole: document.querySelector("#replay").getAttribute("role"),
    touchRole: document.querySelector("#touch").getAttribute("role"),
  }));
  assert.doesNotMatch(facts.viewport, /user-scalable=no|maximum-scale/);
  assert.deepEqual(facts.arrows, ["Up", "Left", "Right", "Down"]);
  assert.equal(facts.consoleLanguage, "ru");
  assert.deepEqual([facts.replayRole, facts.touchRole], ["toolbar", "group"]);
  await page.closeAll();
});

// The drawing procedures whose loops write pixels, as tests/pixel_loops.cmake
// checks them in the native programs.
const pixelProcedures = ["fill_page", "draw_sprite40", "draw_shadow40", "draw_sprite20",
  "draw_shadow20", "scatter_specks"];

test("the page's pixel loops make no call, as the native ones make none", async () => {
  // The link's map of function indices to names, beside the page's folder.
  const names = fs.readFileSync(path.join(path.dirname(webDir), "torma-functions.txt"), "utf8");
  const text = spawnSync("wasm-dis", [path.join(webDir, "torma.wasm")],
    { encoding: "utf8", maxBuffer: 1 << 30 });
  if (text.error) throw text.error;
  assert.equal(text.status, 0, text.stderr);
  // wasm-dis numbers the module's own functions after the imported ones.
  const imported = (text.stdout.match(/^ \(import "[^"]*" "[^"]*" \(func /gm) || []).length;
  const body = (name) => {
    const entry = new RegExp(`^(\\d+):game::${name}\\\\28`, "m").exec(names);
    assert.ok(entry, `game::${name} is not a function of its own`);
    const head = new RegExp(`\\n \\(func \\$${Number(entry[1]) - imported}[ \\n]`).exec(text.stdout);
    assert.ok(head, `no code for game::${name}`);
    const start = head.index;
    const end = text.stdout.indexOf("\n (func ", start + 1);
    return text.stdout.slice(start, end < 0 ? undefined : end);
  };
  // The check finds calls where there are some.
  assert.match(body("main"), /\(call /, "game::main as read makes no call");
  for (const name of pixelProcedures) {
    const code = body(name);
    assert.match(code, /\(loop /, `game::${name} has no loop`);
    assert.doesNotMatch(code, /\(call(_indirect)? /, `game::${name} makes a call`);
  }
});

test("the favicon is the window's icon, and a load asks for nothing missing", async () => {
  const page = await freshPage();
  const failed = [];
  page.on("response", (response) => {
    if (response.status() >= 400) failed.push(`${response.status()} ${response.url()}`);
  });
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.torma && torma.running());
  const icon = await page.$eval("link[rel=icon]", (link) => link.href);
  const bytes = await page.evaluate(async (url) => [...new Uint8Array(await (await fetch(url)).arrayBuffer())], icon);
  const windowIcon = spawnSync(path.join(path.dirname(torma), "tools", "torma-art"),
    ["icon", "--assets", path.join(__dirname, "..", "..", "assets"), "--size", "64", "-o", path.join(work, "icon.png")]);
  assert.equal(windowIcon.status, 0, String(windowIcon.stderr));
  assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(work, "icon.png"))), "not the window's icon");
  assert.deepEqual(failed, []);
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
    const only = new RegExp(option("--only", ""));
    for (const { name, body } of tests.filter((t) => only.test(t.name))) {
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
