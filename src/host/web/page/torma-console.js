// The game's text and torma's own messages, as UTF-8.
import { $ } from "./torma-elements.js";

export const consoleText = $("console");
export const messages = $("messages");
const decoders = [new TextDecoder(), new TextDecoder()];
export function text(bytes, errors) {
  const piece = decoders[errors ? 1 : 0].decode(bytes, { stream: true });
  (errors ? messages : consoleText).textContent += piece;
}
export function addMessage(text) {
  messages.textContent += text + "\n";
}
