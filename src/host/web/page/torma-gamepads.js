// Gamepads, read at each of the browser's turns: the buttons and the
// left stick of the standard layout, by their indices there, go to the
// game, which maps them as the window does.
import { events, padAxis, padButton, padRemoved } from "./torma-events.js";
import { startAudio } from "./torma-speaker.js";

const padButtons = 17;
const padAxes = [0, 1];
const padsSeen = new Map();  // pad index to its last buttons and axes
export function pollGamepads() {
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  const present = new Set();
  for (const pad of pads) {
    if (!pad || !pad.connected || pad.index > 15) continue;
    present.add(pad.index);
    let seen = padsSeen.get(pad.index);
    if (!seen) padsSeen.set(pad.index, (seen = { buttons: {}, axes: {} }));
    for (let index = 0; index < padButtons; ++index) {
      const down = !!(pad.buttons[index] && pad.buttons[index].pressed);
      if (down === !!seen.buttons[index]) continue;
      seen.buttons[index] = down;
      if (down) startAudio();
      events.push(padButton | pad.index << 20 | (down ? 0x100 : 0) | index);
    }
    for (const axis of padAxes) {
      const value = Math.max(-32768, Math.min(32767, Math.round((pad.axes[axis] || 0) * 32767)));
      if (value === (seen.axes[axis] || 0)) continue;
      seen.axes[axis] = value;
      events.push(padAxis | pad.index << 20 | axis << 16 | (value + 32768));
    }
  }
  for (const index of [...padsSeen.keys()]) {
    if (present.has(index)) continue;
    padsSeen.delete(index);
    events.push(padRemoved | index << 20);
  }
}
