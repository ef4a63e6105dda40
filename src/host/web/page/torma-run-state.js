// The state of the page's run, which its parts ask and only the run and
// the replay change.
export let running = false;    // a game runs in the module
export let liveKeys = false;   // and takes keys from the person at the page
export const setRunning = (on) => (running = on);
export const setLiveKeys = (on) => (liveKeys = on);

// The pass the game is at, and the machine's virtual time then.
export let passes = 0;
export let virtualSeconds = 0;
export const setPasses = (pass) => (passes = pass);
export const setVirtualSeconds = (seconds) => (virtualSeconds = seconds);

// The page's run is over, with its exit status; a replay played again is
// a new run.
let finish;
export let done = new Promise((resolve) => (finish = resolve));
export const finishRun = (exit) => finish(exit);
export function newRun() {
  done = new Promise((resolve) => (finish = resolve));
}

// The game just played being kept (torma-runs.js).
export let keeping = Promise.resolve();
export const setKeeping = (kept) => (keeping = kept);
