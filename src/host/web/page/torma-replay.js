// Watching a replay (a shared run), by the window's rules as the module
// keeps them (torma_watch_*): hold and go on, a pass at a time, slower and
// faster (rates in thousandths of the run's own pace), back ten passes
// (played again from the start, unseen up to there) and from the start,
// either keeping the hold as it was. A game's pause is the same hold.
import { consoleText, messages } from "./torma-console.js";
import { $ } from "./torma-elements.js";
import { events, replayHold, replayRate, replayStep, stopRequested } from "./torma-events.js";
import { usages } from "./torma-keys.js";
import { say, words } from "./torma-language.js";
import { Module } from "./torma-module.js";
import { hidePanel } from "./torma-panel.js";
import { afterRun, heldFlag, runOnce } from "./torma-run.js";
import { liveKeys, newRun, passes, running, setPasses } from "./torma-run-state.js";
import { showStatus, statusShown } from "./torma-status.js";

const screen = $("screen");
export let replay = null;  // a shared run's controls: { rate }, and how it restarts

// A shared run is watched: its controls, at the run's own pace.
export function prepareReplay() {
  replay = { rate: Module._torma_watch_own_rate() };
}
// Watches it with these texts and flags.
export async function watchReplay(texts, flags) {
  $("replay").hidden = false;
  replay.texts = texts;
  replay.flags = flags;
  await playReplay();
}

// A replay starts again, from the start or unseen up to a moment, when
// its controls ask; otherwise it ends as the run ends.
async function playReplay() {
  showStatus(words.replaying);
  let exit;
  for (;;) {
    replay.restart = null;
    exit = await runOnce(replay.texts(), replay.flags | (replay.startHeld ? heldFlag : 0),
                         replay.skipTo || 0);
    if (!replay.restart) break;
    const ready = replay.restart;
    ready();
  }
  if (exit === 0) {
    showStatus(words.replayOver);
  } else {
    showStatus(words.stopped, exit);
  }
  afterRun(exit);
}

// The run, a game or a replay, is held (paused) or goes on; the picture
// shows two bars while held.
export let runHeld = false;
let statusBeforeHold = null;
export function replayHeld(isHeld) {
  runHeld = isHeld;
  screen.classList.toggle("held", isHeld);
  if (!replay) {
    if (isHeld) {
      statusBeforeHold = statusShown() || null;
      showStatus(words.paused);
    } else if (statusBeforeHold) {
      showStatus(statusBeforeHold[0], ...statusBeforeHold[1]);
    }
    return;
  }
  say($("hold").querySelector(".word"), isHeld ? words.goOn : words.hold);
  $("hold").classList.toggle("held", isHeld);
  showStatus(isHeld ? words.replayHeld : words.replaying);
}
// Only a running game or replay holds: a click after the end is not kept
// for the next run.
export function toggleHold() {
  if (running) events.push(replayHold | (runHeld ? 0 : 1));
}
// A hidden page pauses a game, as the window does out of focus; shown again, it goes on.
let hiddenHold = false;
document.addEventListener("visibilitychange", () => {
  if (!running || !liveKeys) return;
  if (document.hidden && !runHeld) {
    hiddenHold = true;
    events.push(replayHold | 1);
  } else if (!document.hidden && hiddenHold) {
    hiddenHold = false;
    events.push(replayHold);
  }
});
function restartReplay(skipTo, startHeld) {
  if (!replay) return;
  const fresh = () => {
    events.length = 0;
    consoleText.textContent = "";
    messages.textContent = "";
    hidePanel();
    setPasses(0);
    replayHeld(startHeld);
    events.push(replayRate | replay.rate);
  };
  replay.skipTo = skipTo;
  replay.startHeld = startHeld;
  if (running) {
    replay.restart = fresh;
    events.push(stopRequested);
  } else {
    // Over: played again, a new run of the page.
    newRun();
    fresh();
    playReplay();
  }
}
const step = () => running && replay && runHeld && events.push(replayStep);
$("hold").addEventListener("click", () => replay && toggleHold());
$("step").addEventListener("click", step);
const changeRate = (rule) => () => {
  if (!replay) return;
  replay.rate = rule(replay.rate);
  say($("rate"), words.rate, replay.rate / 1000);
  events.push(replayRate | replay.rate);
};
const faster = changeRate((rate) => Module._torma_watch_faster(rate));
const slower = changeRate((rate) => Module._torma_watch_slower(rate));
const back = () => replay && restartReplay(Module._torma_watch_pass_back(passes), runHeld);
const fromStart = () => replay && restartReplay(0, runHeld);
$("slower").addEventListener("click", slower);
$("faster").addEventListener("click", faster);
$("back").addEventListener("click", back);
$("restart").addEventListener("click", fromStart);
// The window's keys for watching a script, by their USB usages, in the
// order of the module's watch_action.
const watchControls = [null, step, back, fromStart, faster, slower];
export const replayControl = (code) =>
  code in usages ? watchControls[Module._torma_watch_action(usages[code])] : null;
say($("rate"), words.rate, 1);
