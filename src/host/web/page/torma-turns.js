// The browser's turn inside the game's loop: a timer for a wait, a
// message for just a turn (timers are clamped to some milliseconds).
import { pollGamepads } from "./torma-gamepads.js";
import { picture } from "./torma-picture.js";

const channel = new MessageChannel();
let wakeUp = null;
export let turnMilliseconds = 0;  // the browser's turns, all told
channel.port1.onmessage = () => {
  const resume = wakeUp;
  wakeUp = null;
  resume();
};
export const holds = [];  // the longer waits asked for, and the picture shown then
export function resumeAfter(milliseconds, resume) {
  const began = performance.now();
  if (milliseconds >= 100 && holds.length < 20) {
    holds.push({ milliseconds, picture: picture.width + "x" + picture.height });
  }
  const timed = () => {
    turnMilliseconds += performance.now() - began;
    pollGamepads();
    resume();
  };
  if (milliseconds > 0) {
    setTimeout(timed, milliseconds);
  } else {
    wakeUp = timed;
    channel.port2.postMessage(0);
  }
}
