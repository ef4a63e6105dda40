// The help over the picture, from the bar, and by itself on the first
// visit until the game starts.
import { $ } from "./torma-elements.js";
import { remember, remembered } from "./torma-remembered.js";

const help = $("help");
const helpButton = $("help-open");
export function showHelp(shown) {
  help.hidden = !shown;
  helpButton.setAttribute("aria-expanded", String(shown));
  if (shown) remember("torma-help-seen", "1");
}
helpButton.addEventListener("click", () => showHelp(help.hidden));
$("help-close").addEventListener("click", () => showHelp(false));
let helpUntilStart = false;
export function helpOnFirstVisit() {
  if (remembered("torma-help-seen", ["1"], null) !== null) return;
  helpUntilStart = true;
  showHelp(true);
}
// The game has started: the help shown by itself goes.
export function helpWhenStarted() {
  if (!helpUntilStart) return;
  helpUntilStart = false;
  showHelp(false);
}
