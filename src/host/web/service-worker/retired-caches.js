// The page's service worker once kept its files in a cache of its own,
// refreshed file by file; Workbox's precache has replaced it.
"use strict";
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.delete("torma-page"));
});
