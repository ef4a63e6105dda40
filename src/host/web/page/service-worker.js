// The page offline: every file of the page is kept when the service worker
// is installed, and each request goes to the network first, so that an
// online page is always the served one, and to the kept copy when the
// network is gone.
"use strict";

const keep = "torma-page";
const pageFiles = [
  "./", "index.html", "torma-words.js", "torma-page.js", "torma-runs.js", "torma-page.css",
  "torma.js", "torma.wasm", "torma.data", "manifest.webmanifest", "icon-64.png", "icon-192.png", "icon-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(keep).then((cache) => cache.addAll(pageFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    try {
      const response = await fetch(request);
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(keep).then((cache) => cache.put(request, copy)));
      }
      return response;
    } catch (error) {
      // The page's address carries its settings: the page itself answers.
      const kept = await caches.match(request, { ignoreSearch: request.mode === "navigate" });
      if (kept) return kept;
      throw error;
    }
  })());
});
