// The page's words in the reader's language: English, or a translation
// from torma-words.js (made by the build from po/*.po, as torma's own
// messages are). The browser's preferred languages choose, unless the
// reader picked one with the switch on the page.
import { translations } from "./torma-words.js";
import { $ } from "./torma-elements.js";
import { remember, remembered } from "./torma-remembered.js";

const languageNames = { en: "English", ru: "Русский" };
const languages = ["en", ...Object.keys(translations)];
function preferredLanguage() {
  const picked = remembered("torma-language", languages, null);
  if (picked !== null) return picked;
  for (const tag of navigator.languages || [navigator.language || "en"]) {
    const primary = String(tag).toLowerCase().split("-")[0];
    if (languages.includes(primary)) return primary;
  }
  return "en";
}
export let language = preferredLanguage();
export function translated(english, plural, n) {
  const table = translations[language];
  const written = table && table.messages[english];
  if (plural === null) return typeof written === "string" ? written : english;
  if (Array.isArray(written)) {
    const form = written[table.plural(n)];
    if (form) return form;
  }
  return n === 1 ? english : plural;
}
// printf's %s and %u, and %1$s for translations that reorder the values.
function format(pattern, ...values) {
  let next = 0;
  return pattern.replace(/%(?:(\d+)\$)?([sud%])/g, (all, position, kind) =>
    kind === "%" ? "%" : String(values[position ? Number(position) - 1 : next++]));
}
// A message for the template; tr() translates it where it is shown.
export const tr_noop = (english) => english;
export const tr = (english, ...values) => format(translated(english, null, 0), ...values);
export const tr_n = (singular, plural, n, ...values) =>
  format(translated(singular, plural, n), ...values);

// Every word the page shows, in one place: tr() gives each in the
// reader's language where it is shown. The page's own elements name
// theirs by the data-words and data-words-title attributes; the kept
// runs' words (torma-runs.js) join them here.
export const words = {
  loading: tr_noop("Loading…"),
  screen: tr_noop("The game's screen"),
  speed: tr_noop("Speed"),
  speedTitle: tr_noop("The modelled machine's speed; changing it starts again"),
  // TRANSLATORS: the fastest choice of speed, unpaced.
  turbo: tr_noop("turbo"),
  turboTitle: tr_noop("Turbo: the title waits for your key, then the game runs as fast as " +
    "this computer can, on the game's own clock (its 180 seconds pass in moments): for " +
    "watching and timing, not for playing"),
  fullscreen: tr_noop("Full screen"),
  screenshot: tr_noop("Screenshot"),
  recording: tr_noop("Recording"),
  recordingTitle: tr_noop("The keys of this session, as a script that replays it"),
  share: tr_noop("Share"),
  shareTitle: tr_noop("An address that replays this session"),
  shareMade: tr_noop("The address of this session's replay (copied if the browser let it be):"),
  again: tr_noop("Play again"),
  withoutSettings: tr_noop("Play with the standard settings"),
  language: tr_noop("Language"),
  console: tr_noop("What the game printed"),
  touch: tr_noop("On-screen keys"),
  // TRANSLATORS: the on-screen key that starts the game, any key of the PC.
  key: tr_noop("Key"),
  anyKey: tr_noop("Any key starts the game"),
  steering: tr_noop("Arrows steer, Esc ends the game"),
  playing: tr_noop("Playing %s"),
  replaying: tr_noop("Replaying a shared run"),
  replayHeld: tr_noop("Replay paused"),
  paused: tr_noop("Paused: Pause or F9 goes on"),
  replayOver: tr_noop("Replay over"),
  gameOver: tr_noop("Game over"),
  stopped: tr_noop("Stopped (status %u)"),
  cannotReadScript: tr_noop("cannot read script %s: %s"),
  // TRANSLATORS: %s is an option such as --speed, given twice.
  settingTwice: tr_noop("%s: expected one value"),
  isFolder: tr_noop("Is a directory"),
  crashed: tr_noop("the page's game stopped: %s"),
  linkUnreadable: tr_noop("This shared run cannot be read: the address may have been cut short."),
  linkOtherVersion: tr_noop("This shared run comes from another version of the page (its " +
    "link is of version %s, this page plays version %u), which this one cannot play."),
  files: tr_noop("The files of this run:"),
  // TRANSLATORS: a link to the file of the run's trace.
  traceFile: tr_noop("trace"),
  replayControls: tr_noop("Replay controls"),
  hold: tr_noop("Pause"),
  goOn: tr_noop("Go on"),
  step: tr_noop("Step"),
  slower: tr_noop("Slower"),
  faster: tr_noop("Faster"),
  back: tr_noop("Back 10 passes"),
  restart: tr_noop("Restart"),
  rate: tr_noop("%s×"),
  // TRANSLATORS: the on-screen arrows' names, for screen readers.
  up: tr_noop("Up"),
  left: tr_noop("Left"),
  right: tr_noop("Right"),
  down: tr_noop("Down"),
  filter: tr_noop("Picture"),
  filterTitle: tr_noop("How the game's pixels are enlarged: sharp (whole pixels, then smoothed " +
    "the rest of the way, as the window does), nearest (pixels of uneven widths) or smooth"),
  // TRANSLATORS: the choices of how the picture is enlarged, as the window's --filter names them.
  sharp: tr_noop("sharp"),
  nearest: tr_noop("nearest"),
  linear: tr_noop("smooth"),
  mute: tr_noop("Mute"),
  volume: tr_noop("Volume"),
  help: tr_noop("Help"),
  close: tr_noop("Close"),
  helpTitle: tr_noop("How to play"),
  helpGoal: tr_noop("You steer a predator through a pond seen from above: eat the five " +
    "bloodworms and the twenty raks (crayfish), which flee when you come near, and keep out of " +
    "the nets, which stop you."),
  helpTime: tr_noop("The game lasts 180 seconds of its own clock, counted from the title " +
    "picture; then, or at Esc, it reports what you ate."),
  helpKeys: tr_noop("Any key starts; the arrows steer (up is faster, down slower or backwards); " +
    "Esc ends the game; Pause or F9 pauses it; Alt+Enter is full screen. On a touch screen, use " +
    "the on-screen keys."),
  helpRussian: tr_noop("The title and the report are in Russian: they are the original 1990s " +
    "game's own text, kept as it was."),
  updateReady: tr_noop("A new version of the page is ready."),
  reload: tr_noop("Reload"),
};

// What a line of the page last said, so that a change of language says it
// again in the new one.
const said = new Map();
export function say(element, english, ...values) {
  said.set(element, [english, values]);
  element.textContent = tr(english, ...values);
}
// What `say` last said in an element: [english, values], or undefined.
export const lastSaid = (element) => said.get(element);
// What else shows words of its own, shown again with the page's.
const shownAlso = [];
export const showAlsoInLanguage = (show) => shownAlso.push(show);
export function showLanguage() {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll("[data-words]")) {
    const english = words[element.dataset.words];
    if (element.hasAttribute("aria-label")) {
      element.setAttribute("aria-label", tr(english));
    } else {
      const label = element.firstChild;
      if (label && label.nodeType === Node.TEXT_NODE && element.children.length > 0) {
        label.textContent = tr(english) + " ";
      } else {
        element.textContent = tr(english);
      }
    }
  }
  for (const element of document.querySelectorAll("[data-words-title]")) {
    element.title = tr(words[element.dataset.wordsTitle]);
  }
  for (const [element, [english, values]] of said) element.textContent = tr(english, ...values);
  for (const show of shownAlso) show();
}
const languageChoice = $("language");
for (const code of languages) {
  languageChoice.add(new Option(languageNames[code] || code, code));
}
languageChoice.value = language;
languageChoice.addEventListener("change", () => {
  language = languageChoice.value;
  remember("torma-language", language);
  showLanguage();
});
