// A page opened from a file cannot play: it needs a web server. Where the
// browser runs the page's modules from a file, torma-page.js says so in
// the reader's language; most browsers load no module from a file, and
// then nothing of the page runs but this classic script, which says it in
// the words the page shows in English.
"use strict";
if (location.protocol === "file:") {
  addEventListener("error", (event) => {
    const failed = event.target;
    if (!(failed instanceof HTMLScriptElement) || failed.type !== "module") return;
    const note = "The page needs a web server to load the game: scripts/play-web " +
      "serves it, as does any static file server in this folder.";
    document.getElementById("status").textContent = "Cannot load here";
    document.getElementById("messages").textContent += note + "\n";
    document.getElementById("panel-text").textContent = note;
    document.getElementById("panel").hidden = false;
  }, true);
}
