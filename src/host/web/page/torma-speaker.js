// The speaker: a square wave, switched at the machine's virtual times,
// which are mapped onto the audio clock a little ahead of it. Browsers
// let a page make sound only after a key or a touch, so it starts then.
// The reader's volume, 0 to 100 (50 is the level the page always had),
// and whether the sound is off; both kept for the next visit.
import { $ } from "./torma-elements.js";
import { remember, remembered } from "./torma-remembered.js";

const loudest = 0.16;
const volumeChoice = $("volume");
const muteButton = $("mute");
let volumeLevel = Number(remembered("torma-volume",
  Array.from({ length: 21 }, (_, i) => String(i * 5)), "50"));
let muted = remembered("torma-muted", ["0", "1"], "0") === "1";
let speakerOn = false;  // the speaker sounds now, whatever the volume
export function gainLevel() {
  return muted ? 0 : loudest * volumeLevel / 100;
}
function showVolume() {
  volumeChoice.value = String(volumeLevel);
  muteButton.setAttribute("aria-pressed", String(muted));
  muteButton.classList.toggle("on", muted);
  if (audio.context && speakerOn) {
    audio.gain.gain.setValueAtTime(gainLevel(), audio.context.currentTime);
  }
}
volumeChoice.addEventListener("input", () => {
  volumeLevel = Number(volumeChoice.value);
  remember("torma-volume", String(volumeLevel));
  showVolume();
});
muteButton.addEventListener("click", () => {
  muted = !muted;
  remember("torma-muted", muted ? "1" : "0");
  showVolume();
});
const audio = { context: null, oscillator: null, gain: null, base: 0, virtualBase: 0 };
showVolume();
export const tones = [];
export function startAudio() {
  if (audio.context) return;
  const AudioContext = window.AudioContext || window.webkitAudioContext;
  if (!AudioContext) return;
  audio.context = new AudioContext();
  audio.oscillator = audio.context.createOscillator();
  audio.oscillator.type = "square";
  audio.gain = audio.context.createGain();
  audio.gain.gain.value = 0;
  audio.oscillator.connect(audio.gain).connect(audio.context.destination);
  audio.oscillator.start();
  audio.base = -1;
}
export function speaker(hertz, virtualSeconds) {
  const tone = { hertz, virtualSeconds, at: null, gain: gainLevel() };
  tones.push(tone);
  if (!audio.context || audio.context.state !== "running") return;
  const now = audio.context.currentTime;
  let at = audio.base + (virtualSeconds - audio.virtualBase);
  if (audio.base < 0 || at < now || at > now + 0.25) {
    // Started, fallen behind, or run ahead (unpaced): start afresh.
    audio.base = now + 0.03;
    audio.virtualBase = virtualSeconds;
    at = audio.base;
  }
  if (hertz > 0) audio.oscillator.frequency.setValueAtTime(hertz, at);
  speakerOn = hertz > 0;
  audio.gain.gain.setValueAtTime(speakerOn ? gainLevel() : 0, at);
  tone.at = at;
}
export const audioState = () => (audio.context ? audio.context.state : "none");
export const audioTime = () => (audio.context ? audio.context.currentTime : 0);
