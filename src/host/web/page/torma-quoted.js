// Outside text in a message as torma shows it, by torma's own rule (the
// module's): in quotes, control characters as \xNN, cut short with a mark,
// so that the message stays one short line.
import { Module, textFromCall } from "./torma-module.js";

export const quotedName = (name) =>
  textFromCall(String(name), (address, size) => Module._torma_quoted(address, size));
