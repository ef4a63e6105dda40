// A page opened from a file cannot play: it needs a web server. Most
// browsers load no module from a file, so this classic script says so, in
// the reader's language as the page would pick it (the choice remembered,
// then the browser's languages); its words' translations come from
// torma-from-file-words.js, which the build makes from po/*.po.
"use strict";
if (location.protocol === "file:") {
  const tr_noop = (english) => english;
  const cannotLoad = tr_noop("Cannot load here");
  const fileNote = tr_noop("The page needs a web server to load the game: scripts/play-web serves it, as does any static file server in this folder.");
  const translations = self.tormaFromFileWords || {};
  const known = (code) => code === "en" || Object.hasOwn(translations, code);
  let picked = null;
  try {
    picked = localStorage.getItem("torma-language");
  } catch (error) {}
  const browsers = (navigator.languages || [navigator.language || "en"])
    .map((tag) => String(tag).toLowerCase().split("-")[0]);
  const language = [picked, ...browsers].find(known) || "en";
  const tr = (english) => (translations[language] || {})[english] || english;
  const note = tr(fileNote);
  document.getElementById("status").textContent = tr(cannotLoad);
  document.getElementById("messages").textContent += note + "\n";
  document.getElementById("panel-text").textContent = note;
  document.getElementById("panel").hidden = false;
}
