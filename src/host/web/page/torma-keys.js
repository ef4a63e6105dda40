// Keys for the PC's keyboard, by KeyboardEvent.code as USB HID keyboard
// usages (the module turns them into scan codes), from the keyboard
// (torma-keyboard.js) and the on-screen keys (torma-touch.js).
import { events, focusLost, keyPressed } from "./torma-events.js";
import { startAudio } from "./torma-speaker.js";

// KeyboardEvent.code to USB HID keyboard usage.
export const usages = (() => {
  const table = {
    Enter: 0x28, Escape: 0x29, Backspace: 0x2a, Tab: 0x2b, Space: 0x2c, Minus: 0x2d,
    Equal: 0x2e, BracketLeft: 0x2f, BracketRight: 0x30, Backslash: 0x31, Semicolon: 0x33,
    Quote: 0x34, Backquote: 0x35, Comma: 0x36, Period: 0x37, Slash: 0x38, CapsLock: 0x39,
    PrintScreen: 0x46, ScrollLock: 0x47, Pause: 0x48, Insert: 0x49, Home: 0x4a, PageUp: 0x4b,
    Delete: 0x4c, End: 0x4d, PageDown: 0x4e, ArrowRight: 0x4f, ArrowLeft: 0x50,
    ArrowDown: 0x51, ArrowUp: 0x52, NumLock: 0x53, NumpadDivide: 0x54, NumpadMultiply: 0x55,
    NumpadSubtract: 0x56, NumpadAdd: 0x57, NumpadEnter: 0x58, Numpad0: 0x62,
    NumpadDecimal: 0x63, IntlBackslash: 0x64, ControlLeft: 0xe0, ShiftLeft: 0xe1,
    AltLeft: 0xe2, MetaLeft: 0xe3, ControlRight: 0xe4, ShiftRight: 0xe5, AltRight: 0xe6,
    MetaRight: 0xe7,
  };
  for (let i = 0; i < 26; ++i) table["Key" + String.fromCharCode(65 + i)] = 0x04 + i;
  for (let i = 1; i <= 9; ++i) table["Digit" + i] = 0x1d + i;
  table.Digit0 = 0x27;
  for (let i = 1; i <= 9; ++i) table["Numpad" + i] = 0x58 + i;
  for (let i = 1; i <= 12; ++i) table["F" + i] = 0x39 + i;
  return table;
})();
const held = new Set();

export function press(code) {
  startAudio();
  if (!(code in usages) || held.has(code)) return;
  held.add(code);
  events.push(usages[code] | keyPressed);
}
export function release(code) {
  if (!held.delete(code)) return;
  events.push(usages[code]);
}
export function releaseAll() {
  for (const code of [...held]) release(code);
  events.push(focusLost);
}
export const isHeld = (code) => held.has(code);
export const anyHeld = () => held.size > 0;
