// On-screen keys, for touch screens.
import { settings } from "./torma-address.js";
import { $ } from "./torma-elements.js";
import { press, release } from "./torma-keys.js";
import { liveKeys, running } from "./torma-run-state.js";

const touch = $("touch");
if (settings.get("touch") === "1" || matchMedia("(pointer: coarse)").matches) {
  document.body.classList.add("touch");
}
for (const button of touch.querySelectorAll("button[data-code]")) {
  const code = button.dataset.code;
  button.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    button.setPointerCapture(event.pointerId);
    if (running && liveKeys) press(code);
  });
  for (const end of ["pointerup", "pointercancel", "lostpointercapture"]) {
    button.addEventListener(end, () => release(code));
  }
  button.addEventListener("contextmenu", (event) => event.preventDefault());
}
