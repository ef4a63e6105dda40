// A shared run: the session's recording, deflated, in the address's
// fragment (never sent to a server), after a version of the link format.
import { $ } from "./torma-elements.js";
import { events, stopRequested } from "./torma-events.js";
import { recording } from "./torma-files.js";
import { tr, words } from "./torma-language.js";
import { quotedName } from "./torma-quoted.js";
import { done, keeping, running } from "./torma-run-state.js";

const linkVersion = 1;
export const linkPrefix = "#run=";
function toBase64Url(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}
function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}
// A shared run's script is at most this long once inflated: a short
// address could otherwise inflate to more than the page's memory.
const longestSharedScript = 16 * 1024 * 1024;
async function through(stream, bytes, limit = Infinity) {
  const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    length += value.length;
    if (length > limit) {
      reader.cancel().catch(() => {});
      throw new Error("too long");
    }
    chunks.push(value);
  }
  const out = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}
async function shareLink(script) {
  const packed = await through(new CompressionStream("deflate-raw"),
                               new TextEncoder().encode(script));
  return location.origin + location.pathname + linkPrefix + linkVersion + "." +
    toBase64Url(packed);
}
// The script a link carries; throws a message for one it cannot play.
export async function sharedScript(fragment) {
  const body = fragment.slice(linkPrefix.length);
  const dot = body.indexOf(".");
  const version = dot > 0 ? body.slice(0, dot) : "";
  if (!/^\d+$/.test(version)) throw new Error(tr(words.linkUnreadable));
  if (Number(version) !== linkVersion) {
    throw new Error(tr(words.linkOtherVersion, quotedName(version), linkVersion));
  }
  try {
    const bytes = await through(new DecompressionStream("deflate-raw"),
                                fromBase64Url(body.slice(dot + 1)), longestSharedScript);
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch (error) {
    throw new Error(tr(words.linkUnreadable));
  }
}
export let sharedAddress = null;
$("share").addEventListener("click", () => share(recording()));
// Shows the address that replays a recording, and copies it.
export async function share(keys) {
  if (keys === null) return;
  sharedAddress = await shareLink(keys);
  const shown = $("shared");
  shown.replaceChildren(tr(words.shareMade) + " ");
  const link = document.createElement("a");
  link.href = sharedAddress;
  link.textContent = sharedAddress.length > 80 ? sharedAddress.slice(0, 77) + "…" : sharedAddress;
  shown.appendChild(link);
  try {
    await navigator.clipboard.writeText(sharedAddress);
  } catch (error) {}
}

// A shared link opened in this tab (only the fragment changes, so the
// browser loads nothing): the game played here is kept first, then the
// page starts afresh with the link.
export async function openLink(keys) {
  const address = await shareLink(keys);
  if (location.href === address) {
    playLinkHere();
  } else {
    location.href = address;  // hashchange plays it
  }
}
let leaving = false;
async function playLinkHere() {
  if (leaving) return;
  leaving = true;
  if (running) {
    events.push(stopRequested);
    await done;
  }
  await keeping;
  location.reload();
}
addEventListener("hashchange", () => {
  if (location.hash.startsWith(linkPrefix)) playLinkHere();
});
