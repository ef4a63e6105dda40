// A message over the picture, with what may help; it is kept in the
// text below the bar as well.
import { $ } from "./torma-elements.js";
import { tr, words } from "./torma-language.js";

const panel = $("panel");
export function showPanel(message, actions = []) {
  $("panel-text").textContent = message.trim();
  const buttons = $("panel-actions");
  buttons.replaceChildren();
  for (const [word, act] of actions) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = tr(words[word]);
    button.addEventListener("click", act);
    buttons.appendChild(button);
  }
  panel.hidden = false;
  const first = buttons.querySelector("button");
  if (first) first.focus();
}
export const playAgain = ["again", () => playAgainNow()];
export const withoutSettings = ["withoutSettings", () => (location.href = location.pathname)];
export function hidePanel() {
  panel.hidden = true;
}

// Playing again reloads the page, but for a shared run it cannot read,
// which would only fail again: then a game of one's own.
let linkFailed = false;
const playAgainNow = () => {
  if (linkFailed) {
    location.href = location.pathname + location.search;
  } else {
    location.reload();
  }
};
$("again").addEventListener("click", playAgainNow);
export const linkCannotPlay = () => (linkFailed = true);
