// The status line at the end of the bar: what the page's game is doing.
import { $ } from "./torma-elements.js";
import { lastSaid, say } from "./torma-language.js";

const status = $("status");
export const showStatus = (english, ...values) => say(status, english, ...values);
// What the status line says now, as `say` keeps it: [english, values], or undefined.
export const statusShown = () => lastSaid(status);
