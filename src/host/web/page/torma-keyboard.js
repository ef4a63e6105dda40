// The keyboard: keys go to the game while it has the keyboard; the
// page's own keys (full screen, pause, a replay's controls) never reach
// the PC; and a clicked control gives the keyboard back to the game.
import { $ } from "./torma-elements.js";
import { anyHeld, isHeld, press, release, releaseAll, usages } from "./torma-keys.js";
import { toggleFullScreen } from "./torma-picture.js";
import { replay, replayControl, toggleHold } from "./torma-replay.js";
import { liveKeys, running } from "./torma-run-state.js";
import { startAudio } from "./torma-speaker.js";

const screen = $("screen");
// Keys the browser keeps even in a game: reload, full screen, its
// developer tools, and moving the focus to the controls.
const browserKeys = new Set(["F5", "F11", "F12", "Tab"]);

// The game has the keyboard while it runs for a person and no control of
// the page has the focus; otherwise keys are the browser's.
function pageHasKeys() {
  const focused = document.activeElement;
  return !focused || focused === document.body || focused === screen;
}
function gameHasKeys() {
  return running && liveKeys && pageHasKeys();
}
const pauseKeys = new Set(["Pause", "F9"]);

// Host hotkeys never reach the PC, nor do their releases.
const hotkeysDown = new Set();
addEventListener("keydown", (event) => {
  startAudio();  // a key lets a page make sound, whoever it is for
  if (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter")) {
    event.preventDefault();
    if (!event.repeat) toggleFullScreen();
    hotkeysDown.add(event.code);
    return;
  }
  const shortcut = (event.ctrlKey || event.metaKey || event.altKey) &&
    !/^(Control|Meta|Alt)/.test(event.code);
  // As in the window: Pause (or F9) pauses a game or a replay, and a
  // replay has keys of its own.
  if (running && pageHasKeys() && !shortcut) {
    const control = pauseKeys.has(event.code) ? toggleHold :
      replay ? replayControl(event.code) : null;
    if (control) {
      event.preventDefault();
      if (!event.repeat) control();
      hotkeysDown.add(event.code);
      return;
    }
  }
  if (!gameHasKeys()) return;
  // Shortcuts with Ctrl, Meta or Alt stay the browser's; those keys alone are the PC's.
  if (shortcut || browserKeys.has(event.code)) return;
  if (!(event.code in usages)) return;
  event.preventDefault();
  if (!event.repeat) press(event.code);  // the modelled keyboard makes its own repeats
});
addEventListener("keyup", (event) => {
  if (hotkeysDown.delete(event.code)) return;
  if (isHeld(event.code)) {
    event.preventDefault();
    release(event.code);
  }
});
// Keys held when the game loses the keyboard come up, as they would on a
// PC keyboard whose keys are let go; their keyup may never reach it.
addEventListener("blur", releaseAll);
document.addEventListener("focusin", () => {
  if (!gameHasKeys() && anyHeld()) releaseAll();
});
// A click on the picture gives the keyboard back to the game.
screen.addEventListener("pointerdown", () => {
  startAudio();
  if (document.activeElement && document.activeElement !== document.body) {
    document.activeElement.blur();
  }
});
// A clicked control gives the keyboard back to the game.
for (const control of document.querySelectorAll("#bar button, #bar select, #bar input, #replay button")) {
  control.addEventListener(control.tagName === "BUTTON" ? "click" : "change", () => control.blur());
}
