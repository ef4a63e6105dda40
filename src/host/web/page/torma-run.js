// A run of the game in the module, and how the page's run ends: over, or
// stopped with a message over the picture.
import { $ } from "./torma-elements.js";
import { addMessage, messages } from "./torma-console.js";
import { events } from "./torma-events.js";
import { offerFiles, recording } from "./torma-files.js";
import { helpWhenStarted, showHelp } from "./torma-help.js";
import { releaseAll } from "./torma-keys.js";
import { words } from "./torma-language.js";
import { Module, heapTexts } from "./torma-module.js";
import { playAgain, showPanel, withoutSettings } from "./torma-panel.js";
import { keep } from "./torma-runs.js";
import {
  finishRun, liveKeys, passes, setKeeping, setPasses, setRunning, setVirtualSeconds,
} from "./torma-run-state.js";
import { showStatus } from "./torma-status.js";

export const turboFlag = 1;
export const heldFlag = 2;

export function passBegun(pass, seconds) {
  setPasses(pass);
  setVirtualSeconds(seconds);
  if (pass === 1 && liveKeys) showStatus(words.steering);
  if (pass === 1) helpWhenStarted();
}

// The game's own run, as the module times it: from the game's start to its
// end, without the setting up before and the files written after.
export let runMilliseconds = 0;
export const gameRan = (milliseconds) => {
  runMilliseconds = milliseconds;
};

// One run of the game in the module, with these texts and flags.
export async function runOnce(texts, flags, skipTo) {
  const heap = heapTexts(texts);
  setRunning(true);
  try {
    return await Module.ccall("torma_run", "number", ["number", "number", "number"],
                              [heap.table, flags, skipTo], { async: true });
  } finally {
    setRunning(false);
    heap.free();
    releaseAll();
    events.length = 0;
  }
}

// Ends the page's run with a message over the picture, kept below too.
export function fail(message, exit, actions) {
  addMessage(message);
  showStatus(words.stopped, exit);
  $("again").hidden = false;
  $("recording").disabled = recording() === null;
  showHelp(false);
  showPanel(message, actions);
  finishRun(exit);
}

export function afterRun(exit) {
  $("again").hidden = false;
  $("share").disabled = recording() === null;
  // A game a person played is kept, once a pass of play has run.
  if (liveKeys && passes > 0 && recording() !== null) {
    setKeeping(keep(recording()).catch(() => {}));
  }
  offerFiles();
  if (exit !== 0 && messages.textContent.trim() !== "") {
    // A bad setting in the address gives the same again; other failures may not.
    const setting = exit === 2 && passes === 0;
    showPanel(messages.textContent, setting ? (location.search ? [withoutSettings] : []) : [playAgain]);
  }
  finishRun(exit);
}
