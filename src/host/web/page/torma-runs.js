// The runs the page keeps: every game played here is kept in the browser's
// IndexedDB, by the same keep policy as the native runs (the module's, not a
// copy of it), and listed below the game with its result, to watch, share,
// download or delete. A shared run is checked before it plays: replayed
// unseen in the module, with its result and whether its checkpoints agree.
//
// IndexedDB rather than localStorage: a kept run and the pruning that the
// keep policy asks for are one transaction, so two tabs ending games at once
// both keep theirs, and a browser out of room aborts the transaction and
// leaves the list as it was; its room is also far larger than
// localStorage's few megabytes of text.
import { $ } from "./torma-elements.js";
import { download } from "./torma-files.js";
import {
  language, say, showAlsoInLanguage, tr, tr_n, tr_noop, words as pageWords,
} from "./torma-language.js";
import { Module, textFromCall, withHeapText } from "./torma-module.js";
import { hidePanel, showPanel } from "./torma-panel.js";
import { passes as passesSoFar } from "./torma-run-state.js";
import { openLink, share } from "./torma-share.js";

const words = {
  runs: tr_noop("Your runs"),
  runsNote: tr_noop("Every game played on this page is kept in this browser: the most " +
    "recent and the best ones."),
  noRuns: tr_noop("No runs kept yet."),
  // TRANSLATORS: the headings of the list of kept runs.
  when: tr_noop("When"),
  ending: tr_noop("Ending"),
  worms: tr_noop("Worms"),
  raks: tr_noop("Raks"),
  seconds: tr_noop("Seconds"),
  watch: tr_noop("Watch"),
  shareRun: tr_noop("Share"),
  download: tr_noop("Recording"),
  remove: tr_noop("Delete"),
  notKept: tr_noop("This game was not kept: %s"),
  storageFull: tr_noop("the browser's storage for this page is full; the kept runs are as " +
    "they were"),
  noStorage: tr_noop("this browser keeps nothing for this page"),
  checking: tr_noop("Checking the shared run…"),
  linkVerified: tr_noop("Shared run, verified: %s."),
  linkUnverified: tr_noop("Shared run, not verified (its recording has no checkpoints): %s."),
  linkDeparts: tr_noop("This shared run departs from its recording at the checkpoint of pass " +
    "%u: replayed here, it is not the game that was recorded."),
  linkDepartsSaid: tr_noop("This shared run departs from its recording at the checkpoint of " +
    "pass %u: replayed here, it is not the game that was recorded (the recording says: %s)."),
  watchAnyway: tr_noop("Watch anyway"),
  linkUnchecked: tr_noop("This shared run waits %s s at the title, longer than the page " +
    "replays unseen (%u s): it plays unchecked."),
  // How a game ended, in the words of `torma --verify`.
  endAllEaten: tr_noop("all eaten"),
  endTime: tr_noop("time up"),
  endEsc: tr_noop("Esc"),
  endPasses: tr_noop("pass limit"),
  endClosed: tr_noop("closed"),
  endSignal: tr_noop("stopped by a signal"),
  net: tr_noop("caught in a net"),
};
// They are the page's words too, in its one table.
Object.assign(pageWords, words);
const endings = {
  "all-eaten": words.endAllEaten, time: words.endTime, esc: words.endEsc,
  "max-passes": words.endPasses, closed: words.endClosed, signal: words.endSignal,
};

// The unseen replay spends a shared run's title wait in full, and holds
// the page meanwhile: a link that waits longer than this plays unchecked
// (ten minutes replay in well under a second).
const longestCheckedWait = 600;
// A result as the module's words give it: ENDING WORMS RAKS NET PASSES
// SECONDS; null for none.
function readResult(fields) {
  if (fields.length < 6) return null;
  const [ending, worms, raks, net, passes, seconds] = fields;
  return { ending, worms: Number(worms), raks: Number(raks), net: net === "1",
           passes: Number(passes), seconds };
}
const resultWords = (result) => [result.ending, result.worms, result.raks,
  result.net ? 1 : 0, result.passes, result.seconds].join(" ");
// A recording replayed unseen at full speed in the module, as `torma
// --verify` replays it: verified, departs (at a checkpoint's pass),
// unverified or unreadable, with the replay's result.
function check(script) {
  const answer = textFromCall(script, (address, size) => Module._torma_verify_run(address, size));
  const [state, ...fields] = answer.split(" ");
  if (state === "unreadable") return { state, why: fields.join(" "), result: null };
  if (state === "departs") {
    return { state, departsAt: Number(fields[0]), result: readResult(fields.slice(1)) };
  }
  return { state, result: readResult(fields) };
}
// The ids of `runs` that the keep policy keeps.
function keptIds(runs) {
  const name = (id) => String(id).padStart(12, "0");
  const listing = runs.map((run) => name(run.id) + " " + Math.floor(run.when / 1000) + " " +
    resultWords(run.result)).join("\n");
  const kept = textFromCall(listing, (address, size) => Module._torma_runs_to_keep(address, size));
  return new Set(kept.split("\n").filter((line) => line !== "").map(Number));
}

// The store: one object a run, by an id the database gives.
const storeName = "runs";
let opened = null;
function database() {
  if (!opened) {
    opened = new Promise((resolve, reject) => {
      if (!window.indexedDB) throw new Error("no IndexedDB");
      const request = indexedDB.open("torma", 1);
      request.onupgradeneeded = () =>
        request.result.createObjectStore(storeName, { keyPath: "id", autoIncrement: true });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    opened.catch(() => (opened = null));
  }
  return opened;
}
const done = (request) => new Promise((resolve, reject) => {
  request.onsuccess = () => resolve(request.result);
  request.onerror = () => reject(request.error);
});
const finished = (transaction) => new Promise((resolve, reject) => {
  transaction.oncomplete = () => resolve();
  transaction.onabort = () => reject(transaction.error || new Error("aborted"));
  transaction.onerror = () => reject(transaction.error);
});
async function all() {
  const db = await database();
  const runs = await done(db.transaction(storeName).objectStore(storeName).getAll());
  return runs.sort((a, b) => b.when - a.when || b.id - a.id);
}
// Keeps a run and lets the policy drop others, in one transaction.
async function add(run) {
  const db = await database();
  const transaction = db.transaction(storeName, "readwrite");
  const store = transaction.objectStore(storeName);
  const ended = finished(transaction);
  ended.catch(() => {});  // awaited below, unless a request fails first
  const id = await done(store.add(run));
  const runs = await done(store.getAll());
  const kept = keptIds(runs);
  for (const other of runs) if (!kept.has(other.id)) store.delete(other.id);
  await ended;
  return id;
}
async function remove(id) {
  const db = await database();
  const transaction = db.transaction(storeName, "readwrite");
  transaction.objectStore(storeName).delete(id);
  await finished(transaction);
}

// The list below the game, in the reader's language.
const table = $("runs-list");
const note = $("runs-note");
let shownRuns = [];
const endingText = (result) => tr(endings[result.ending] || result.ending);
// A result as `torma --verify` says it.
const resultText = (result) => [endingText(result),
  tr_n("%d worm", "%d worms", result.worms, result.worms),
  tr_n("%d rak", "%d raks", result.raks, result.raks), tr("%s s", result.seconds),
  tr_n("%u pass", "%u passes", result.passes, result.passes),
  ...(result.net ? [tr(words.net)] : [])].join(", ");

function cell(row, text) {
  const element = document.createElement("td");
  element.textContent = text;
  row.appendChild(element);
  return element;
}
// A row's buttons are described by its time, for a reader that hears
// only the button.
function button(parent, word, act) {
  const element = document.createElement("button");
  element.type = "button";
  element.dataset.action = word;
  element.setAttribute("aria-describedby", parent.parentNode.cells[0].id);
  element.textContent = tr(words[word]);
  element.addEventListener("click", act);
  parent.appendChild(element);
}
const fileTime = (run) => new Date(run.when).toISOString().slice(0, 19).replace(/[T:]/g, "-");
function show() {
  sayCheck();
  table.replaceChildren();
  say($("runs-title"), words.runs);
  if (shownRuns.length === 0) {
    cell(table.createTBody().insertRow(), tr(words.noRuns)).colSpan = 6;
    return;
  }
  const head = table.createTHead().insertRow();
  for (const word of ["when", "ending", "worms", "raks", "seconds"]) {
    const heading = document.createElement("th");
    heading.textContent = tr(words[word]);
    head.appendChild(heading);
  }
  head.appendChild(document.createElement("th"));
  const body = table.createTBody();
  for (const run of shownRuns) {
    const row = body.insertRow();
    row.dataset.id = run.id;
    cell(row, new Date(run.when).toLocaleString(language)).id = "run-" + run.id;
    // Labelled for a narrow screen, where the cells wrap without their headings.
    cell(row, endingText(run.result));
    cell(row, String(run.result.worms)).dataset.label = tr(words.worms);
    cell(row, String(run.result.raks)).dataset.label = tr(words.raks);
    cell(row, run.result.seconds).dataset.label = tr(words.seconds);
    const actions = cell(row, "");
    button(actions, "watch", () => openLink(run.recording));
    button(actions, "shareRun", () => share(run.recording));
    button(actions, "download", () => download(
      new Blob([run.recording], { type: "text/plain" }), "torma-run-" + fileTime(run) + ".txt"));
    button(actions, "remove", async () => {
      await remove(run.id);
      await refresh();
    });
  }
}
async function refresh() {
  try {
    shownRuns = await all();
  } catch (error) {
    shownRuns = [];
  }
  show();
}

// A game just played: kept, with its result as the module replays it.
export async function keep(recording) {
  const checked = check(recording);
  if (!checked.result) return null;
  const run = { when: Date.now(), recording, result: checked.result, verdict: checked.state };
  try {
    await add(run);
    note.textContent = "";
  } catch (error) {
    const why = error && error.name === "QuotaExceededError" ? words.storageFull :
      words.noStorage;
    say(note, words.notKept, tr(why));
  }
  await refresh();
}

// A shared run's check, said above the game before it plays; resolves
// once it may play (a run that departs from its recording waits for
// Watch anyway).
let lastCheck = null;
export async function checkLink(script) {
  const shown = $("link-check");
  shown.hidden = false;
  say(shown, words.checking);
  // The browser shows that before the replay holds the page.
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const waits = withHeapText(script, (address, size) => Module._torma_title_wait_seconds(address, size));
  const checked = waits > longestCheckedWait ? { state: "unchecked", waits } : check(script);
  lastCheck = { ...checked, passesWhenShown: passesSoFar };
  sayCheck();
  if (checked.state === "departs") {
    await new Promise((resolve) => showPanel(shown.textContent, [["watchAnyway", resolve]]));
    hidePanel();
  }
  return checked;
}
// The check's verdict, in the reader's language.
function sayCheck() {
  if (!lastCheck) return;
  const shown = $("link-check");
  const checked = lastCheck;
  shown.className = checked.state;
  if (checked.state === "verified") {
    shown.textContent = tr(words.linkVerified, resultText(checked.result));
  } else if (checked.state === "unverified") {
    shown.textContent = tr(words.linkUnverified, resultText(checked.result));
  } else if (checked.state === "unchecked") {
    shown.textContent = tr(words.linkUnchecked, String(checked.waits), longestCheckedWait);
  } else if (checked.state === "departs") {
    shown.textContent = checked.result ?
      tr(words.linkDepartsSaid, checked.departsAt, resultText(checked.result)) :
      tr(words.linkDeparts, checked.departsAt);
  } else {
    // The replay itself says why it cannot be read.
    shown.hidden = true;
  }
}

// The list shown below the game, and again in each language the reader picks.
export function showKeptRuns() {
  $("runs").hidden = false;
  refresh();
  showAlsoInLanguage(show);
}
export const keptRuns = () => shownRuns;
export const linkCheck = () => lastCheck;
