// The page around the web build: it starts the game on its own, shows the
// PC's picture and text, sends keys (by KeyboardEvent.code, as USB HID
// usages), plays the speaker through WebAudio and offers the session's files.
//
// The address may carry settings, as the command line does:
//   ?speed=2  ?speed=turbo  ?script=keys.txt  ?trace=1  ?capture=start,0,1,60,end
//   ?start-time=HH:MM:SS  ?max-passes=N  ?touch=1
// (a script's own settings apply where the address gives none).
"use strict";

(function () {
  const settings = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");
  const context = canvas.getContext("2d");
  const consoleText = $("console");
  const messages = $("messages");
  const status = $("status");

  // The page's words in the reader's language: English, or a translation
  // from torma-words.js (made by the build from po/*.po, as torma's own
  // messages are). The browser's preferred languages choose, unless the
  // reader picked one with the switch on the page.
  const translations = window.tormaTranslations || {};
  const languageNames = { en: "English", ru: "Русский" };
  function preferredLanguage() {
    let picked = null;
    try {
      picked = localStorage.getItem("torma-language");
    } catch (error) {}
    if (picked === "en" || picked in translations) return picked;
    for (const tag of navigator.languages || [navigator.language || "en"]) {
      const primary = String(tag).toLowerCase().split("-")[0];
      if (primary === "en" || primary in translations) return primary;
    }
    return "en";
  }
  let language = preferredLanguage();
  function translated(english, plural, n) {
    const table = translations[language];
    const written = table && table.messages[english];
    if (plural === null) return typeof written === "string" ? written : english;
    if (Array.isArray(written)) {
      const form = written[table.plural(n)];
      if (form) return form;
    }
    return n === 1 ? english : plural;
  }
  // printf's %s and %u, and %1$s for translations that reorder the values.
  function format(pattern, ...values) {
    let next = 0;
    return pattern.replace(/%(?:(\d+)\$)?([sud%])/g, (all, position, kind) =>
      kind === "%" ? "%" : String(values[position ? Number(position) - 1 : next++]));
  }
  // A message for the template; tr() translates it where it is shown.
  const tr_noop = (english) => english;
  const tr = (english, ...values) => format(translated(english, null, 0), ...values);
  const tr_n = (singular, plural, n, ...values) =>
    format(translated(singular, plural, n), ...values);

  // The words of the page's own elements, by the data-words and
  // data-words-title attributes that name them.
  const pageWords = {
    loading: tr_noop("Loading…"),
    screen: tr_noop("The game's screen"),
    speed: tr_noop("Speed"),
    speedTitle: tr_noop("The modelled machine's speed; changing it starts again"),
    fullscreen: tr_noop("Full screen"),
    screenshot: tr_noop("Screenshot"),
    recording: tr_noop("Recording"),
    recordingTitle: tr_noop("The keys of this session, as a script that replays it"),
    again: tr_noop("Play again"),
    language: tr_noop("Language"),
    console: tr_noop("What the game printed"),
    touch: tr_noop("On-screen keys"),
    // TRANSLATORS: the on-screen key that starts the game, any key of the PC.
    key: tr_noop("Key"),
  };
  // What a line of the page last said, so that a change of language says it
  // again in the new one.
  const said = new Map();
  function say(element, english, ...values) {
    said.set(element, [english, values]);
    element.textContent = tr(english, ...values);
  }
  function showLanguage() {
    document.documentElement.lang = language;
    for (const element of document.querySelectorAll("[data-words]")) {
      const english = pageWords[element.dataset.words];
      if (element.hasAttribute("aria-label")) {
        element.setAttribute("aria-label", tr(english));
      } else {
        const label = element.firstChild;
        if (label && label.nodeType === Node.TEXT_NODE && element.children.length > 0) {
          label.textContent = tr(english) + " ";
        } else {
          element.textContent = tr(english);
        }
      }
    }
    for (const element of document.querySelectorAll("[data-words-title]")) {
      element.title = tr(pageWords[element.dataset.wordsTitle]);
    }
    for (const [element, [english, values]] of said) element.textContent = tr(english, ...values);
  }
  const languageChoice = $("language");
  for (const code of ["en", ...Object.keys(translations)]) {
    languageChoice.add(new Option(languageNames[code] || code, code));
  }
  languageChoice.value = language;
  languageChoice.addEventListener("change", () => {
    language = languageChoice.value;
    try {
      localStorage.setItem("torma-language", language);
    } catch (error) {}
    showLanguage();
  });
  showLanguage();

  // KeyboardEvent.code to USB HID keyboard usage.
  const usages = (() => {
    const table = {
      Enter: 0x28, Escape: 0x29, Backspace: 0x2a, Tab: 0x2b, Space: 0x2c, Minus: 0x2d,
      Equal: 0x2e, BracketLeft: 0x2f, BracketRight: 0x30, Backslash: 0x31, Semicolon: 0x33,
      Quote: 0x34, Backquote: 0x35, Comma: 0x36, Period: 0x37, Slash: 0x38, CapsLock: 0x39,
      PrintScreen: 0x46, ScrollLock: 0x47, Pause: 0x48, Insert: 0x49, Home: 0x4a, PageUp: 0x4b,
      Delete: 0x4c, End: 0x4d, PageDown: 0x4e, ArrowRight: 0x4f, ArrowLeft: 0x50,
      ArrowDown: 0x51, ArrowUp: 0x52, NumLock: 0x53, NumpadDivide: 0x54, NumpadMultiply: 0x55,
      NumpadSubtract: 0x56, NumpadAdd: 0x57, NumpadEnter: 0x58, Numpad0: 0x62,
      NumpadDecimal: 0x63, IntlBackslash: 0x64, ControlLeft: 0xe0, ShiftLeft: 0xe1,
      AltLeft: 0xe2, MetaLeft: 0xe3, ControlRight: 0xe4, ShiftRight: 0xe5, AltRight: 0xe6,
      MetaRight: 0xe7,
    };
    for (let i = 0; i < 26; ++i) table["Key" + String.fromCharCode(65 + i)] = 0x04 + i;
    for (let i = 1; i <= 9; ++i) table["Digit" + i] = 0x1d + i;
    table.Digit0 = 0x27;
    for (let i = 1; i <= 9; ++i) table["Numpad" + i] = 0x58 + i;
    for (let i = 1; i <= 12; ++i) table["F" + i] = 0x39 + i;
    return table;
  })();
  // Keys the browser keeps: reload, full screen, its developer tools.
  const browserKeys = new Set(["F5", "F11", "F12"]);

  // Events for the game, taken between its passes (see page_bridge.h).
  const keyPressed = 0x10000;
  const stopRequested = 0x20000;
  const focusLost = 0x40000;
  const events = [];
  const held = new Set();

  function press(code) {
    startAudio();
    if (!(code in usages) || held.has(code)) return;
    held.add(code);
    events.push(usages[code] | keyPressed);
  }
  function release(code) {
    if (!held.delete(code)) return;
    events.push(usages[code]);
  }

  // Host hotkeys never reach the PC, nor do their releases.
  const hotkeysDown = new Set();
  addEventListener("keydown", (event) => {
    if (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter")) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      hotkeysDown.add(event.code);
      return;
    }
    // Shortcuts with Ctrl or Meta stay the browser's; those keys alone are the PC's.
    const shortcut = (event.ctrlKey || event.metaKey) && !/^(Control|Meta)/.test(event.code);
    if (shortcut || browserKeys.has(event.code)) return;
    if (!(event.code in usages)) return;
    event.preventDefault();
    if (!event.repeat) press(event.code);  // the modelled keyboard makes its own repeats
  });
  addEventListener("keyup", (event) => {
    if (hotkeysDown.delete(event.code)) return;
    if (event.code in usages) {
      event.preventDefault();
      release(event.code);
    }
  });
  // Keys held when the page loses the keyboard come up, as they would on a
  // PC keyboard whose keys are let go; their keyup never reaches the page.
  addEventListener("blur", () => {
    for (const code of [...held]) release(code);
    events.push(focusLost);
  });

  // On-screen keys, for touch screens.
  const touch = $("touch");
  if (settings.get("touch") === "1" || matchMedia("(pointer: coarse)").matches) {
    touch.classList.add("shown");
  }
  for (const button of touch.querySelectorAll("button[data-code]")) {
    const code = button.dataset.code;
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      press(code);
    });
    for (const end of ["pointerup", "pointercancel", "lostpointercapture"]) {
      button.addEventListener(end, () => release(code));
    }
    button.addEventListener("contextmenu", (event) => event.preventDefault());
  }

  // The speaker: a square wave, switched at the machine's virtual times,
  // which are mapped onto the audio clock a little ahead of it. Browsers
  // let a page make sound only after a key or a touch, so it starts then.
  const volume = 0.08;
  const audio = { context: null, oscillator: null, gain: null, base: 0, virtualBase: 0 };
  const tones = [];
  function startAudio() {
    if (audio.context) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio.context = new AudioContext();
    audio.oscillator = audio.context.createOscillator();
    audio.oscillator.type = "square";
    audio.gain = audio.context.createGain();
    audio.gain.gain.value = 0;
    audio.oscillator.connect(audio.gain).connect(audio.context.destination);
    audio.oscillator.start();
    audio.base = -1;
  }
  function speaker(hertz, virtualSeconds) {
    const tone = { hertz, virtualSeconds, at: null };
    tones.push(tone);
    if (!audio.context || audio.context.state !== "running") return;
    const now = audio.context.currentTime;
    let at = audio.base + (virtualSeconds - audio.virtualBase);
    if (audio.base < 0 || at < now || at > now + 0.25) {
      // Started, fallen behind, or run ahead (unpaced): start afresh.
      audio.base = now + 0.03;
      audio.virtualBase = virtualSeconds;
      at = audio.base;
    }
    if (hertz > 0) audio.oscillator.frequency.setValueAtTime(hertz, at);
    audio.gain.gain.setValueAtTime(hertz > 0 ? volume : 0, at);
    tone.at = at;
  }

  let passes = 0;
  function passBegun(pass) {
    passes = pass;
    if (pass === 1 && !settings.get("script")) {
      say(status, tr_noop("Arrows steer, Esc ends the game"));
    }
  }

  // The picture the monitor shows, in graphics and in text mode.
  function show(width, height, pointer) {
    if (width === 0) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // A view of the module's memory: putImageData takes its own copy.
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
  }
  function graphicsMode(on) {
    document.body.classList.toggle("graphics", on);
  }

  // The game's text and torma's own messages, as UTF-8.
  const decoders = [new TextDecoder(), new TextDecoder()];
  function text(bytes, errors) {
    const piece = decoders[errors ? 1 : 0].decode(bytes, { stream: true });
    (errors ? messages : consoleText).textContent += piece;
  }

  // Captures: the canvas shows the picture and writes the PNG.
  const captures = {};
  function writePng(path, width, height, pointer) {
    show(width, height, pointer);
    const url = canvas.toDataURL("image/png");
    captures[path] = url;
    const bytes = Uint8Array.from(atob(url.slice(url.indexOf(",") + 1)), (c) => c.charCodeAt(0));
    try {
      Module.FS.writeFile(path, bytes);
    } catch (error) {
      return false;
    }
    return true;
  }

  // The browser's turn inside the game's loop: a timer for a wait, a
  // message for just a turn (timers are clamped to some milliseconds).
  const channel = new MessageChannel();
  let wakeUp = null;
  let turnMilliseconds = 0;  // the browser's turns, all told
  channel.port1.onmessage = () => {
    const resume = wakeUp;
    wakeUp = null;
    resume();
  };
  function resumeAfter(milliseconds, resume) {
    const began = performance.now();
    const timed = () => {
      turnMilliseconds += performance.now() - began;
      resume();
    };
    if (milliseconds > 0) {
      setTimeout(timed, milliseconds);
    } else {
      wakeUp = timed;
      channel.port2.postMessage(0);
    }
  }

  function nextEvent() {
    return events.length > 0 ? events.shift() : -1;
  }

  // Files the page offers.
  function download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  let screenshots = 0;
  $("screenshot").addEventListener("click", () => {
    const number = String(++screenshots).padStart(4, "0");
    canvas.toBlob((blob) => download(blob, "torma-" + number + ".png"), "image/png");
  });
  const recordingFile = "/out/torma-recording.txt";
  // The recording takes its name when the game is over; while it runs, its
  // keys so far are in the hidden temporary file beside that name.
  function recording() {
    const names = [recordingFile];
    try {
      for (const name of Module.FS.readdir("/out")) {
        if (name.startsWith(".torma-recording.txt.") && name.endsWith(".part")) {
          names.push("/out/" + name);
        }
      }
    } catch (error) {
      // no folder yet: no recording either
    }
    for (const name of names) {
      try {
        return Module.FS.readFile(name, { encoding: "utf8" });
      } catch (error) {
        // not this one
      }
    }
    return null;
  }
  $("recording").addEventListener("click", () => {
    const keys = recording();
    if (keys !== null) download(new Blob([keys], { type: "text/plain" }), "torma-recording.txt");
  });

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      $("screen").requestFullscreen().catch(() => {});
    }
  }
  $("fullscreen").addEventListener("click", toggleFullScreen);

  const speed = settings.get("speed") || "1";
  const speedChoice = $("speed");
  if (![...speedChoice.options].some((option) => option.value === speed)) {
    speedChoice.add(new Option(speed + "×", speed));
  }
  speedChoice.value = speed;
  speedChoice.addEventListener("change", () => {
    settings.set("speed", speedChoice.value);
    location.search = settings.toString();
  });
  $("again").addEventListener("click", () => location.reload());
  // A clicked control gives the keyboard back to the game.
  for (const control of document.querySelectorAll("#bar button, #bar select")) {
    control.addEventListener(control.tagName === "SELECT" ? "change" : "click", () => control.blur());
  }
  if (location.protocol === "file:") {
    messages.textContent = tr("The page needs a web server to load the game: scripts/play-web " +
      "serves it, as does any static file server in this folder.") + "\n";
  }

  let finish;
  let runMilliseconds = 0;
  const done = new Promise((resolve) => (finish = resolve));

  async function start() {
    const FS = Module.FS;
    FS.mkdir("/out");
    FS.mkdir("/out/captures");
    let scriptFile = "";
    const scriptUrl = settings.get("script");
    if (scriptUrl) {
      let response;
      let reason = "";
      try {
        response = await fetch(scriptUrl);
        if (!response.ok) reason = response.status + " " + response.statusText;
      } catch (error) {
        reason = String(error.message || error);
      }
      if (reason) {
        // As the command line says it, with the status a bad script gets.
        messages.textContent = "torma: " + tr("cannot read script %s: %s", scriptUrl, reason) + "\n";
        say(status, tr_noop("Stopped (status %u)"), 2);
        $("again").hidden = false;
        finish(2);
        return;
      }
      // In a folder of its own, by its own name, so that messages name it so.
      FS.mkdir("/scripts");
      FS.chdir("/scripts");
      scriptFile = scriptUrl.split("/").pop() || "script.txt";
      FS.writeFile(scriptFile, new Uint8Array(await response.arrayBuffer()));
    }
    const turbo = speed === "turbo";
    if (scriptFile) {
      say(status, tr_noop("Playing %s"), scriptUrl);
    } else {
      say(status, tr_noop("Any key starts the game"));
    }
    $("recording").disabled = !!scriptFile;
    const began = performance.now();
    const exit = await Module.ccall(
      "torma_run", "number",
      ["string", "string", "string", "string", "string", "string", "number", "string", "string"],
      [scriptFile, settings.get("trace") === "1" ? "/out/trace.jsonl" : "",
       scriptFile ? "" : recordingFile, settings.get("capture") || "", "/out/captures",
       turbo ? "" : settings.get("speed") || "", turbo ? 1 : 0, settings.get("start-time") || "",
       settings.get("max-passes") || ""],
      { async: true });
    runMilliseconds = performance.now() - began;
    if (exit === 0) {
      say(status, tr_noop("Game over"));
    } else {
      say(status, tr_noop("Stopped (status %u)"), exit);
    }
    $("again").hidden = false;
    finish(exit);
  }

  window.Module = {
    tormaPage: {
      passBegun, show, graphicsMode, speaker, text, writePng, resumeAfter, nextEvent, translate: translated,
    },
    print: (line) => text(new TextEncoder().encode(line + "\n"), false),
    printErr: (line) => console.warn(line),
    onRuntimeInitialized: () => {
      start().catch((error) => {
        messages.textContent += "torma: " + error + "\n";
        finish(-1);
      });
    },
  };

  // What tests and curious people can ask the page.
  window.torma = {
    done,
    passes: () => passes,
    runMilliseconds: () => runMilliseconds,
    turnMilliseconds: () => turnMilliseconds,
    stop: () => events.push(stopRequested),
    trace: () => Module.FS.readFile("/out/trace.jsonl", { encoding: "utf8" }),
    recording,
    captures,
    tones,
    audioState: () => (audio.context ? audio.context.state : "none"),
    audioTime: () => (audio.context ? audio.context.currentTime : 0),
    language: () => language,
  };
})();
