// Events for the game, taken between its passes (see page_bridge.h): keys,
// gamepads, and the page's own asking (stop, hold, step, a replay's rate).
export const keyPressed = 1 << 16;
export const stopRequested = 1 << 17;
export const focusLost = 1 << 18;
export const replayHold = 1 << 19;
export const replayStep = 1 << 25;
export const replayRate = 1 << 26;
export const padButton = 1 << 24;
export const padAxis = 1 << 27;
export const padRemoved = 1 << 28;
export const events = [];

export function nextEvent() {
  return events.length > 0 ? events.shift() : -1;
}
