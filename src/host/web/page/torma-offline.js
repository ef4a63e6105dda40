// The offline copy and the installed app: a service worker keeps the
// page's files (not from file://, where none can run).
// Workbox keeps every file of a version together; a new version waits
// until the reader takes it, all of it at once, with a reload.
import { $ } from "./torma-elements.js";
import { Workbox } from "./workbox-window.js";

export let newVersionWaiting = false;
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  const worker = new Workbox("service-worker.js");
  worker.addEventListener("waiting", () => {
    newVersionWaiting = true;
    $("update").hidden = false;
  });
  $("update-reload").addEventListener("click", () => {
    worker.addEventListener("controlling", () => location.reload());
    worker.messageSkipWaiting();
  });
  worker.register().catch(() => {});
  // A page left open asks again now and then, and when it is shown again.
  const lookForNewVersion = () => worker.update().catch(() => {});
  setInterval(lookForNewVersion, 60 * 60 * 1000);
  document.addEventListener("visibilitychange", () => {
    if (!document.hidden) lookForNewVersion();
  });
}
