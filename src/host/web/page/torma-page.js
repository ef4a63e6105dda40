// The page around the web build: it starts the game on its own, shows the
// PC's picture and text, sends keys (by KeyboardEvent.code, as USB HID
// usages) and gamepads, plays the speaker through WebAudio, offers the
// session's files and shares a session as a link that replays it. This
// module starts it all; each concern is a module of its own, imported here
// in the order the page sets them up (index.html loads this one).
import "./torma-touch.js";
import { given, givenTwice, settings, speed } from "./torma-address.js";
import { addMessage, text } from "./torma-console.js";
import { $ } from "./torma-elements.js";
import { events, nextEvent, stopRequested } from "./torma-events.js";
import {
  captureDirectory, captures, recording, recordingFile, traceFile, writePng,
} from "./torma-files.js";
import { helpOnFirstVisit } from "./torma-help.js";
import "./torma-keyboard.js";
import { language, showLanguage, tr, translated, words } from "./torma-language.js";
import { Module, startModule } from "./torma-module.js";
import { newVersionWaiting } from "./torma-offline.js";
import { linkCannotPlay, playAgain, withoutSettings } from "./torma-panel.js";
import { graphicsMode, pictureSizes, picturesShown, show } from "./torma-picture.js";
import { quotedName } from "./torma-quoted.js";
import { prepareReplay, replay, replayHeld, runHeld, watchReplay } from "./torma-replay.js";
import {
  afterRun, fail, gameRan, passBegun, runMilliseconds, runOnce, turboFlag,
} from "./torma-run.js";
import { done, keeping, passes, running, setLiveKeys, virtualSeconds } from "./torma-run-state.js";
import { checkLink, keptRuns, linkCheck, showKeptRuns } from "./torma-runs.js";
import { linkPrefix, sharedAddress, sharedScript } from "./torma-share.js";
import { audioState, audioTime, gainLevel, speaker, tones } from "./torma-speaker.js";
import { showStatus } from "./torma-status.js";
import { holds, resumeAfter, turnMilliseconds } from "./torma-turns.js";

showLanguage();

const speedChoice = $("speed");
if (![...speedChoice.options].some((option) => option.value === speed)) {
  speedChoice.add(new Option(tr(words.rate, speed), speed));
}
speedChoice.value = speed;
speedChoice.addEventListener("change", () => {
  settings.set("speed", speedChoice.value);
  location.search = settings.toString();
});

async function start() {
  const FS = Module.FS;
  FS.mkdir("/out");
  FS.mkdir(captureDirectory);
  FS.mkdir("/scripts");
  FS.chdir("/scripts");
  const twice = givenTwice();
  if (twice) {
    fail("torma: " + tr(words.settingTwice, "--" + twice), 2, [withoutSettings]);
    return;
  }
  let scriptFile = null;
  const scriptUrl = settings.get("script");
  if (location.hash.startsWith(linkPrefix)) {
    let script;
    try {
      script = await sharedScript(location.hash);
    } catch (error) {
      linkCannotPlay();
      fail(error.message, 2, [withoutSettings]);
      return;
    }
    await checkLink(script);
    scriptFile = "shared-run.txt";
    FS.writeFile(scriptFile, script);
    prepareReplay();
  } else if (scriptUrl) {
    // In a folder of its own, by its own name, so that messages name it so.
    const name = decodeURIComponent(scriptUrl.split("/").pop().split(/[?#]/)[0] || "");
    const folder = name === "" || name === "." || name === "..";
    let response;
    let reason = folder ? tr(words.isFolder) : "";
    if (!folder) {
      try {
        response = await fetch(scriptUrl);
        if (!response.ok) reason = response.status + " " + response.statusText;
      } catch (error) {
        reason = String(error.message || error);
      }
    }
    if (!reason) {
      try {
        FS.writeFile(name, new Uint8Array(await response.arrayBuffer()));
        scriptFile = name;
      } catch (error) {
        reason = String(error.message || error);
      }
    }
    if (reason) {
      // As the command line says it, with the status a bad script gets.
      fail("torma: " + tr(words.cannotReadScript, quotedName(scriptUrl), reason), 2, folder ? [] : [playAgain]);
      return;
    }
  }
  const turbo = speed === "turbo";
  const liveKeys = !scriptFile;
  setLiveKeys(liveKeys);
  $("recording").disabled = !!scriptFile;
  $("share").disabled = true;
  if (turbo && liveKeys) addMessage(tr(words.turboTitle));
  if (liveKeys) helpOnFirstVisit();
  const texts = () => [
    scriptFile, settings.get("trace") === "1" ? traceFile : null,
    scriptFile ? null : recordingFile, given("capture"), captureDirectory,
    turbo ? null : given("speed"), given("start-time"), given("max-passes"),
  ];
  if (replay) {
    await watchReplay(texts, turbo ? turboFlag : 0);
    return;
  }
  if (scriptFile) {
    showStatus(words.playing, quotedName(scriptUrl));
  } else {
    showStatus(words.anyKey);
  }
  const exit = await runOnce(texts(), turbo ? turboFlag : 0, 0);
  if (exit === 0) {
    showStatus(words.gameOver);
  } else {
    showStatus(words.stopped, exit);
  }
  afterRun(exit);
}

startModule({
  tormaPage: {
    passBegun, show, graphicsMode, speaker, text, writePng, gameRan, replayHeld, resumeAfter,
    nextEvent,
    translate: translated,
  },
  print: (line) => text(new TextEncoder().encode(line + "\n"), false),
  printErr: (line) => console.warn(line),
  onAbort: (what) => {
    if (running) fail("torma: " + tr(words.crashed, what), -1, [playAgain]);
  },
  onRuntimeInitialized: () => {
    start().catch((error) => fail("torma: " + tr(words.crashed, error.message || error), -1,
                                 [playAgain]));
  },
});
showKeptRuns();

// What tests and curious people can ask the page.
window.torma = {
  get done() {
    return done;
  },
  passes: () => passes,
  virtualSeconds: () => virtualSeconds,
  running: () => running,
  picturesShown: () => picturesShown,
  pictureSizes,
  holds,
  runMilliseconds: () => runMilliseconds,
  turnMilliseconds: () => turnMilliseconds,
  stop: () => events.push(stopRequested),
  trace: () => Module.FS.readFile(traceFile, { encoding: "utf8" }),
  recording,
  sharedAddress: () => sharedAddress,
  keptRuns,
  linkCheck,
  kept: () => keeping,
  replay: () => replay && { held: runHeld, rate: replay.rate / 1000 },
  captures,
  tones,
  words,
  language: () => language,
  audioState,
  audioTime,
  gain: gainLevel,
  newVersionWaiting: () => newVersionWaiting,
};
