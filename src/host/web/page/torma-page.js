// The page around the web build: it starts the game on its own, shows the
// PC's picture and text, sends keys (by KeyboardEvent.code, as USB HID
// usages) and gamepads, plays the speaker through WebAudio, offers the
// session's files and shares a session as a link that replays it.
//
// The address may carry settings, as the command line does:
//   ?speed=2  ?speed=turbo  ?script=keys.txt  ?trace=1  ?capture=start,0,1,60,end
//   ?start-time=HH:MM:SS  ?max-passes=N  ?touch=1
// (a script's own settings apply where the address gives none), and a
// shared run after #run=.
"use strict";

(function () {
  const settings = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  // The picture as the PC makes it, one canvas pixel a pixel (captures and
  // screenshots are of it), and the one shown, enlarged from it.
  const picture = document.createElement("canvas");
  picture.width = 320;
  picture.height = 200;
  const pictureContext = picture.getContext("2d");
  const canvas = $("canvas");
  const context = canvas.getContext("2d");
  const consoleText = $("console");
  const messages = $("messages");
  const status = $("status");
  const screen = $("screen");

  // The page's words in the reader's language: English, or a translation
  // from torma-words.js (made by the build from po/*.po, as torma's own
  // messages are). The browser's preferred languages choose, unless the
  // reader picked one with the switch on the page.
  // Choices the reader made on the page, kept for the next visit where the
  // browser lets the page keep anything.
  function remember(key, value) {
    try {
      localStorage.setItem(key, value);
    } catch (error) {}
  }
  function remembered(key, allowed, fallback) {
    let value = null;
    try {
      value = localStorage.getItem(key);
    } catch (error) {}
    return allowed.includes(value) ? value : fallback;
  }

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

  // Every word the page shows, in one place: tr() gives each in the
  // reader's language where it is shown. The page's own elements name
  // theirs by the data-words and data-words-title attributes.
  const words = {
    loading: tr_noop("Loading…"),
    screen: tr_noop("The game's screen"),
    speed: tr_noop("Speed"),
    speedTitle: tr_noop("The modelled machine's speed; changing it starts again"),
    // TRANSLATORS: the fastest choice of speed, unpaced.
    turbo: tr_noop("turbo"),
    turboTitle: tr_noop("Turbo: the title waits for your key, then the game runs as fast as " +
      "this computer can, on the game's own clock (its 180 seconds pass in moments): for " +
      "watching and timing, not for playing"),
    fullscreen: tr_noop("Full screen"),
    screenshot: tr_noop("Screenshot"),
    recording: tr_noop("Recording"),
    recordingTitle: tr_noop("The keys of this session, as a script that replays it"),
    share: tr_noop("Share"),
    shareTitle: tr_noop("An address that replays this session"),
    shareMade: tr_noop("The address of this session's replay (copied if the browser let it be):"),
    again: tr_noop("Play again"),
    withoutSettings: tr_noop("Play with the standard settings"),
    language: tr_noop("Language"),
    console: tr_noop("What the game printed"),
    touch: tr_noop("On-screen keys"),
    // TRANSLATORS: the on-screen key that starts the game, any key of the PC.
    key: tr_noop("Key"),
    anyKey: tr_noop("Any key starts the game"),
    steering: tr_noop("Arrows steer, Esc ends the game"),
    playing: tr_noop("Playing %s"),
    replaying: tr_noop("Replaying a shared run"),
    replayHeld: tr_noop("Replay paused"),
    paused: tr_noop("Paused: Pause or F9 goes on"),
    replayOver: tr_noop("Replay over"),
    gameOver: tr_noop("Game over"),
    stopped: tr_noop("Stopped (status %u)"),
    cannotLoad: tr_noop("Cannot load here"),
    fileNote: tr_noop("The page needs a web server to load the game: scripts/play-web " +
      "serves it, as does any static file server in this folder."),
    cannotReadScript: tr_noop("cannot read script %s: %s"),
    // TRANSLATORS: %s is an option such as --speed, given twice.
    settingTwice: tr_noop("%s: expected one value"),
    isFolder: tr_noop("Is a directory"),
    crashed: tr_noop("the page's game stopped: %s"),
    linkUnreadable: tr_noop("This shared run cannot be read: the address may have been cut short."),
    linkOtherVersion: tr_noop("This shared run comes from another version of the page (its " +
      "link is of version %s, this page plays version %u), which this one cannot play."),
    files: tr_noop("The files of this run:"),
    // TRANSLATORS: a link to the file of the run's trace.
    traceFile: tr_noop("trace"),
    replayControls: tr_noop("Replay controls"),
    hold: tr_noop("Pause"),
    goOn: tr_noop("Go on"),
    step: tr_noop("Step"),
    slower: tr_noop("Slower"),
    faster: tr_noop("Faster"),
    back: tr_noop("Back 10 passes"),
    restart: tr_noop("Restart"),
    rate: tr_noop("%s×"),
    // TRANSLATORS: the on-screen arrows' names, for screen readers.
    up: tr_noop("Up"),
    left: tr_noop("Left"),
    right: tr_noop("Right"),
    down: tr_noop("Down"),
    filter: tr_noop("Picture"),
    filterTitle: tr_noop("How the game's pixels are enlarged: sharp (whole pixels, then smoothed " +
      "the rest of the way, as the window does), nearest (pixels of uneven widths) or smooth"),
    // TRANSLATORS: the choices of how the picture is enlarged, as the window's --filter names them.
    sharp: tr_noop("sharp"),
    nearest: tr_noop("nearest"),
    linear: tr_noop("smooth"),
    mute: tr_noop("Mute"),
    volume: tr_noop("Volume"),
    help: tr_noop("Help"),
    close: tr_noop("Close"),
    helpTitle: tr_noop("How to play"),
    helpGoal: tr_noop("You steer a predator through a pond seen from above: eat the five " +
      "bloodworms and the twenty raks (crayfish), which flee when you come near, and keep out of " +
      "the nets, which stop you."),
    helpTime: tr_noop("The game lasts 180 seconds of its own clock, counted from the title " +
      "picture; then, or at Esc, it reports what you ate."),
    helpKeys: tr_noop("Any key starts; the arrows steer (up is faster, down slower or backwards); " +
      "Esc ends the game; Pause or F9 pauses it; Alt+Enter is full screen. On a touch screen, use " +
      "the on-screen keys."),
    helpRussian: tr_noop("The title and the report are in Russian: they are the original 1990s " +
      "game's own text, kept as it was."),
    updateReady: tr_noop("A new version of the page is ready."),
    reload: tr_noop("Reload"),
  };
  // The kept runs' words (torma-runs.js), in the same table.
  const runs = window.tormaRuns;
  if (runs) Object.assign(words, runs.words);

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
      const english = words[element.dataset.words];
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
      element.title = tr(words[element.dataset.wordsTitle]);
    }
    for (const [element, [english, values]] of said) element.textContent = tr(english, ...values);
    if (keptRuns) keptRuns.show();
  }
  let keptRuns = null;  // the list of kept runs, once attached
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
  // Keys the browser keeps even in a game: reload, full screen, its
  // developer tools, and moving the focus to the controls.
  const browserKeys = new Set(["F5", "F11", "F12", "Tab"]);

  // Events for the game, taken between its passes (see page_bridge.h).
  const keyPressed = 1 << 16;
  const stopRequested = 1 << 17;
  const focusLost = 1 << 18;
  const replayHold = 1 << 19;
  const replayStep = 1 << 25;
  const replayRate = 1 << 26;
  const padButton = 1 << 24;
  const padAxis = 1 << 27;
  const padRemoved = 1 << 28;
  const events = [];
  const held = new Set();

  // The state of the page's run.
  let running = false;    // a game runs in the module
  let liveKeys = false;   // and takes keys from the person at the page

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
  function releaseAll() {
    for (const code of [...held]) release(code);
    events.push(focusLost);
  }

  // The game has the keyboard while it runs for a person and no control of
  // the page has the focus; otherwise keys are the browser's.
  function pageHasKeys() {
    const focused = document.activeElement;
    return !focused || focused === document.body || focused === screen;
  }
  function gameHasKeys() {
    return running && liveKeys && pageHasKeys();
  }
  const pauseKeys = new Set(["Pause", "F9"]);

  // Host hotkeys never reach the PC, nor do their releases.
  const hotkeysDown = new Set();
  addEventListener("keydown", (event) => {
    startAudio();  // a key lets a page make sound, whoever it is for
    if (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter")) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      hotkeysDown.add(event.code);
      return;
    }
    const shortcut = (event.ctrlKey || event.metaKey || event.altKey) &&
      !/^(Control|Meta|Alt)/.test(event.code);
    // As in the window: Pause (or F9) pauses a game or a replay, and a
    // replay has keys of its own.
    if (running && pageHasKeys() && !shortcut) {
      const control = pauseKeys.has(event.code) ? toggleHold :
        replay ? replayControl(event.code) : null;
      if (control) {
        event.preventDefault();
        if (!event.repeat) control();
        hotkeysDown.add(event.code);
        return;
      }
    }
    if (!gameHasKeys()) return;
    // Shortcuts with Ctrl, Meta or Alt stay the browser's; those keys alone are the PC's.
    if (shortcut || browserKeys.has(event.code)) return;
    if (!(event.code in usages)) return;
    event.preventDefault();
    if (!event.repeat) press(event.code);  // the modelled keyboard makes its own repeats
  });
  addEventListener("keyup", (event) => {
    if (hotkeysDown.delete(event.code)) return;
    if (held.has(event.code)) {
      event.preventDefault();
      release(event.code);
    }
  });
  // Keys held when the game loses the keyboard come up, as they would on a
  // PC keyboard whose keys are let go; their keyup may never reach it.
  addEventListener("blur", releaseAll);
  document.addEventListener("focusin", () => {
    if (!gameHasKeys() && held.size > 0) releaseAll();
  });
  // A click on the picture gives the keyboard back to the game.
  screen.addEventListener("pointerdown", () => {
    startAudio();
    if (document.activeElement && document.activeElement !== document.body) {
      document.activeElement.blur();
    }
  });

  // On-screen keys, for touch screens.
  const touch = $("touch");
  if (settings.get("touch") === "1" || matchMedia("(pointer: coarse)").matches) {
    document.body.classList.add("touch");
  }
  // The picture leaves room for the controls shown below it, as tall as
  // they are now: the bar, a replay's controls, a shared address, the
  // notice of a new version.
  const controlsBelow = ["bar", "replay", "shared", "update"].map($);
  function fitPicture() {
    let height = 0;
    for (const element of controlsBelow) {
      const style = getComputedStyle(element);
      if (style.display === "none") continue;
      height += element.getBoundingClientRect().height + parseFloat(style.marginTop) +
        parseFloat(style.marginBottom);
    }
    document.body.style.setProperty("--bar", Math.ceil(height) + "px");
  }
  const controlsWatch = new ResizeObserver(fitPicture);
  for (const element of controlsBelow) controlsWatch.observe(element);
  fitPicture();

  // The help over the picture, from the bar, and by itself on the first
  // visit until the game starts.
  const help = $("help");
  const helpButton = $("help-open");
  function showHelp(shown) {
    help.hidden = !shown;
    helpButton.setAttribute("aria-expanded", String(shown));
    if (shown) remember("torma-help-seen", "1");
  }
  helpButton.addEventListener("click", () => showHelp(help.hidden));
  $("help-close").addEventListener("click", () => showHelp(false));
  let helpUntilStart = false;
  function helpOnFirstVisit() {
    if (remembered("torma-help-seen", ["1"], null) !== null) return;
    helpUntilStart = true;
    showHelp(true);
  }

  for (const button of touch.querySelectorAll("button[data-code]")) {
    const code = button.dataset.code;
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      if (running && liveKeys) press(code);
    });
    for (const end of ["pointerup", "pointercancel", "lostpointercapture"]) {
      button.addEventListener(end, () => release(code));
    }
    button.addEventListener("contextmenu", (event) => event.preventDefault());
  }

  // Gamepads, read at each of the browser's turns: the buttons and the
  // left stick of the standard layout, by their indices there, go to the
  // game, which maps them as the window does.
  const padButtons = 17;
  const padAxes = [0, 1];
  const padsSeen = new Map();  // pad index to its last buttons and axes
  function pollGamepads() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const present = new Set();
    for (const pad of pads) {
      if (!pad || !pad.connected || pad.index > 15) continue;
      present.add(pad.index);
      let seen = padsSeen.get(pad.index);
      if (!seen) padsSeen.set(pad.index, (seen = { buttons: {}, axes: {} }));
      for (let index = 0; index < padButtons; ++index) {
        const down = !!(pad.buttons[index] && pad.buttons[index].pressed);
        if (down === !!seen.buttons[index]) continue;
        seen.buttons[index] = down;
        if (down) startAudio();
        events.push(padButton | pad.index << 20 | (down ? 0x100 : 0) | index);
      }
      for (const axis of padAxes) {
        const value = Math.max(-32768, Math.min(32767, Math.round((pad.axes[axis] || 0) * 32767)));
        if (value === (seen.axes[axis] || 0)) continue;
        seen.axes[axis] = value;
        events.push(padAxis | pad.index << 20 | axis << 16 | (value + 32768));
      }
    }
    for (const index of [...padsSeen.keys()]) {
      if (present.has(index)) continue;
      padsSeen.delete(index);
      events.push(padRemoved | index << 20);
    }
  }

  // The speaker: a square wave, switched at the machine's virtual times,
  // which are mapped onto the audio clock a little ahead of it. Browsers
  // let a page make sound only after a key or a touch, so it starts then.
  // The reader's volume, 0 to 100 (50 is the level the page always had),
  // and whether the sound is off; both kept for the next visit.
  const loudest = 0.16;
  const volumeChoice = $("volume");
  const muteButton = $("mute");
  let volumeLevel = Number(remembered("torma-volume",
    Array.from({ length: 21 }, (_, i) => String(i * 5)), "50"));
  let muted = remembered("torma-muted", ["0", "1"], "0") === "1";
  let speakerOn = false;  // the speaker sounds now, whatever the volume
  function gainLevel() {
    return muted ? 0 : loudest * volumeLevel / 100;
  }
  function showVolume() {
    volumeChoice.value = String(volumeLevel);
    muteButton.setAttribute("aria-pressed", String(muted));
    muteButton.classList.toggle("on", muted);
    if (audio.context && speakerOn) {
      audio.gain.gain.setValueAtTime(gainLevel(), audio.context.currentTime);
    }
  }
  volumeChoice.addEventListener("input", () => {
    volumeLevel = Number(volumeChoice.value);
    remember("torma-volume", String(volumeLevel));
    showVolume();
  });
  muteButton.addEventListener("click", () => {
    muted = !muted;
    remember("torma-muted", muted ? "1" : "0");
    showVolume();
  });
  const audio = { context: null, oscillator: null, gain: null, base: 0, virtualBase: 0 };
  showVolume();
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
    const tone = { hertz, virtualSeconds, at: null, gain: gainLevel() };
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
    speakerOn = hertz > 0;
    audio.gain.gain.setValueAtTime(speakerOn ? gainLevel() : 0, at);
    tone.at = at;
  }

  let passes = 0;
  let virtualSeconds = 0;
  function passBegun(pass, seconds) {
    passes = pass;
    virtualSeconds = seconds;
    if (pass === 1 && liveKeys) say(status, words.steering);
    if (pass === 1 && helpUntilStart) {
      helpUntilStart = false;
      showHelp(false);
    }
  }

  // The picture the monitor shows, in graphics and in text mode.
  let picturesShown = 0;
  const pictureSizes = [];
  function show(width, height, pointer) {
    if (width === 0) return;
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    // A view of the module's memory: putImageData takes its own copy.
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    pictureContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    drawBeforePaint();
    ++picturesShown;
    const size = width + "x" + height;
    if (pictureSizes[pictureSizes.length - 1] !== size) pictureSizes.push(size);
  }
  // How the picture is enlarged, as the window's --filter: sharp blows it
  // up by whole factors with nearest pixels, so that every column and row
  // is as wide as the next, and the browser smooths the rest of the way;
  // nearest and smooth leave it all to the browser.
  const filters = ["sharp", "nearest", "linear"];
  let filter = remembered("torma-filter", filters, "sharp");
  let shownSize = { width: 0, height: 0 };  // the canvas's box in the screen's pixels
  function drawPicture() {
    let across = 1;
    let down = 1;
    if (filter === "sharp") {
      across = Math.max(1, Math.floor(shownSize.width / picture.width));
      down = Math.max(1, Math.floor(shownSize.height / picture.height));
    }
    const width = picture.width * across;
    const height = picture.height * down;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, 0, 0, width, height);
  }
  // The enlarged picture is drawn once before each of the browser's paints,
  // from the last picture shown: unpaced, the game shows many a frame.
  let drawPending = false;
  function drawBeforePaint() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(() => {
      drawPending = false;
      drawPicture();
    });
  }
  function showFilter() {
    canvas.classList.toggle("nearest", filter === "nearest");
    filterChoice.value = filter;
    drawPicture();
  }
  const filterChoice = $("filter");
  filterChoice.addEventListener("change", () => {
    filter = filterChoice.value;
    remember("torma-filter", filter);
    showFilter();
  });
  new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    const device = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    shownSize = device ? { width: device.inlineSize, height: device.blockSize }
      : { width: Math.round(entry.contentRect.width * devicePixelRatio),
          height: Math.round(entry.contentRect.height * devicePixelRatio) };
    drawPicture();
  }).observe(canvas);
  showFilter();

  function graphicsMode(on) {
    document.body.classList.toggle("graphics", on);
  }

  // The game's text and torma's own messages, as UTF-8.
  const decoders = [new TextDecoder(), new TextDecoder()];
  function text(bytes, errors) {
    const piece = decoders[errors ? 1 : 0].decode(bytes, { stream: true });
    (errors ? messages : consoleText).textContent += piece;
  }
  function addMessage(text) {
    messages.textContent += text + "\n";
  }

  // A message over the picture, with what may help; it is kept in the
  // text below the bar as well.
  const panel = $("panel");
  function showPanel(message, actions = []) {
    $("panel-text").textContent = message.trim();
    const buttons = $("panel-actions");
    buttons.replaceChildren();
    for (const [word, act] of actions) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = tr(words[word]);
      button.addEventListener("click", act);
      buttons.appendChild(button);
    }
    panel.hidden = false;
    const first = buttons.querySelector("button");
    if (first) first.focus();
  }
  const playAgain = ["again", () => playAgainNow()];
  const withoutSettings = ["withoutSettings", () => (location.href = location.pathname)];

  // Captures: the canvas shows the picture and writes the PNG.
  const captures = {};
  function writePng(path, width, height, pointer) {
    show(width, height, pointer);
    const url = picture.toDataURL("image/png");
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
  const holds = [];  // the longer waits asked for, and the picture shown then
  function resumeAfter(milliseconds, resume) {
    const began = performance.now();
    if (milliseconds >= 100 && holds.length < 20) {
      holds.push({ milliseconds, picture: picture.width + "x" + picture.height });
    }
    const timed = () => {
      turnMilliseconds += performance.now() - began;
      pollGamepads();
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
    picture.toBlob((blob) => download(blob, "torma-" + number + ".png"), "image/png");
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

  // The captures of a run as a zip (fflate's), each picture stored as it
  // is: PNG is compressed already.
  function zip(files) {
    const entries = Object.fromEntries(files.map(([name, data]) => [name, [data, { level: 0 }]]));
    return new Blob([window.fflate.zipSync(entries)], { type: "application/zip" });
  }

  // After a run: links to the trace and the captures it made.
  function offerFiles() {
    const FS = Module.FS;
    const links = [];
    if (settings.get("trace") === "1") {
      try {
        const trace = FS.readFile(traceFile);
        links.push([tr(words.traceFile), new Blob([trace], { type: "text/plain" }), "torma-trace.jsonl"]);
      } catch (error) {}
    }
    const names = FS.readdir(captureDirectory).filter((name) => name.endsWith(".png")).sort();
    if (names.length > 0) {
      const files = names.map((name) => [name, FS.readFile(captureDirectory + "/" + name)]);
      links.push([tr_n("captures (%u picture)", "captures (%u pictures)", names.length, names.length),
                  zip(files), "torma-captures.zip"]);
    }
    const list = $("files");
    list.replaceChildren();
    if (links.length === 0) return;
    list.append(tr(words.files) + " ");
    for (const [word, blob, name] of links) {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.textContent = word;
      list.append(link, " ");
    }
  }

  // Full screen takes the game's area: the picture, and on a touch screen
  // the keys beside it or below it.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      $("game").requestFullscreen({ navigationUI: "hide" }).catch(() => {});
    }
  }
  $("fullscreen").addEventListener("click", toggleFullScreen);

  // A shared run: the session's recording, deflated, in the address's
  // fragment (never sent to a server), after a version of the link format.
  const linkVersion = 1;
  const linkPrefix = "#run=";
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
  async function sharedScript(fragment) {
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
  let sharedAddress = null;
  $("share").addEventListener("click", () => share(recording()));
  // Shows the address that replays a recording, and copies it.
  async function share(keys) {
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
  let keeping = Promise.resolve();
  async function openLink(keys) {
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

  const speed = settings.get("speed") || "1";
  const speedChoice = $("speed");
  if (![...speedChoice.options].some((option) => option.value === speed)) {
    speedChoice.add(new Option(tr(words.rate, speed), speed));
  }
  speedChoice.value = speed;
  speedChoice.addEventListener("change", () => {
    settings.set("speed", speedChoice.value);
    location.search = settings.toString();
  });
  // Playing again reloads the page, but for a shared run it cannot read,
  // which would only fail again: then a game of one's own.
  let linkFailed = false;
  const playAgainNow = () => {
    if (linkFailed) {
      location.href = location.pathname + location.search;
    } else {
      location.reload();
    }
  };
  $("again").addEventListener("click", playAgainNow);
  // A clicked control gives the keyboard back to the game.
  for (const control of document.querySelectorAll("#bar button, #bar select, #bar input, #replay button")) {
    control.addEventListener(control.tagName === "BUTTON" ? "click" : "change", () => control.blur());
  }

  // Ends the page's run with a message over the picture, kept below too.
  let finish;
  let done = new Promise((resolve) => (finish = resolve));
  function hidePanel() {
    panel.hidden = true;
  }
  function fail(message, exit, actions) {
    addMessage(message);
    say(status, words.stopped, exit);
    $("again").hidden = false;
    $("recording").disabled = recording() === null;
    showHelp(false);
    showPanel(message, actions);
    finish(exit);
  }

  if (location.protocol === "file:") {
    say(status, words.cannotLoad);
    addMessage(tr(words.fileNote));
    showPanel(tr(words.fileNote));
  }

  // Outside text in a message as torma shows it, by torma's own rule (the
  // module's): in quotes, control characters as \xNN, cut short with a mark,
  // so that the message stays one short line.
  function quotedName(name) {
    const heap = heapTexts([String(name)]);
    try {
      const address = Module._torma_quoted(heap.table);
      const end = Module.HEAPU8.indexOf(0, address);
      return new TextDecoder().decode(Module.HEAPU8.subarray(address, end));
    } finally {
      heap.free();
    }
  }

  // Texts for the module, copied onto its heap (never its small stack),
  // NULs and all: pairs of address and length, address 0 for none.
  function heapTexts(texts) {
    const encoder = new TextEncoder();
    const blocks = [];
    const table = Module._malloc(texts.length * 8);
    const view = () => new DataView(Module.HEAPU8.buffer);
    texts.forEach((text, i) => {
      let address = 0;
      let length = 0;
      if (text !== null && text !== undefined) {
        const bytes = encoder.encode(text);
        address = Module._malloc(bytes.length + 1);
        Module.HEAPU8.set(bytes, address);
        Module.HEAPU8[address + bytes.length] = 0;
        length = bytes.length;
        blocks.push(address);
      }
      view().setUint32(table + i * 8, address, true);
      view().setUint32(table + i * 8 + 4, length, true);
    });
    blocks.push(table);
    return { table, free: () => blocks.forEach((block) => Module._free(block)) };
  }

  const traceFile = "/out/trace.jsonl";
  const captureDirectory = "/out/captures";
  const turboFlag = 1;
  const heldFlag = 2;
  // The game's own run, as the module times it: from the game's start to its
  // end, without the setting up before and the files written after.
  let runMilliseconds = 0;
  const gameRan = (milliseconds) => {
    runMilliseconds = milliseconds;
  };
  let replay = null;  // a shared run's controls: { held, rate }

  // One run of the game in the module, with these texts and flags.
  async function runOnce(texts, flags, skipTo) {
    const heap = heapTexts(texts);
    running = true;
    try {
      return await Module.ccall("torma_run", "number", ["number", "number", "number"],
                                [heap.table, flags, skipTo], { async: true });
    } finally {
      running = false;
      heap.free();
      releaseAll();
      events.length = 0;
    }
  }

  // A given setting's text, or null: present but empty is given, as an
  // empty word on the command line is.
  const given = (name) => (settings.has(name) ? settings.get(name) : null);
  // A setting the address gives twice is refused, as the command line
  // refuses an option given twice.
  const addressSettings = ["speed", "script", "trace", "capture", "start-time", "max-passes", "touch"];
  const givenTwice = () => addressSettings.find((name) => settings.getAll(name).length > 1);

  async function start() {
    const FS = Module.FS;
    FS.mkdir("/out");
    FS.mkdir(captureDirectory);
    FS.mkdir("/scripts");
    FS.chdir("/scripts");
    const twice = givenTwice();
    if (twice) {
      fail("torma: " + tr(words.settingTwice, "--" + twice), 2, [withoutSettings]);
      return;
    }
    let scriptFile = null;
    const scriptUrl = settings.get("script");
    if (location.hash.startsWith(linkPrefix)) {
      let script;
      try {
        script = await sharedScript(location.hash);
      } catch (error) {
        linkFailed = true;
        fail(error.message, 2, [withoutSettings]);
        return;
      }
      if (keptRuns) await keptRuns.checkLink(script);
      scriptFile = "shared-run.txt";
      FS.writeFile(scriptFile, script);
      replay = { held: false, rate: Module._torma_watch_own_rate() };
    } else if (scriptUrl) {
      // In a folder of its own, by its own name, so that messages name it so.
      const name = decodeURIComponent(scriptUrl.split("/").pop().split(/[?#]/)[0] || "");
      const folder = name === "" || name === "." || name === "..";
      let response;
      let reason = folder ? tr(words.isFolder) : "";
      if (!folder) {
        try {
          response = await fetch(scriptUrl);
          if (!response.ok) reason = response.status + " " + response.statusText;
        } catch (error) {
          reason = String(error.message || error);
        }
      }
      if (!reason) {
        try {
          FS.writeFile(name, new Uint8Array(await response.arrayBuffer()));
          scriptFile = name;
        } catch (error) {
          reason = String(error.message || error);
        }
      }
      if (reason) {
        // As the command line says it, with the status a bad script gets.
        fail("torma: " + tr(words.cannotReadScript, quotedName(scriptUrl), reason), 2, folder ? [] : [playAgain]);
        return;
      }
    }
    const turbo = speed === "turbo";
    liveKeys = !scriptFile;
    $("recording").disabled = !!scriptFile;
    $("share").disabled = true;
    if (turbo && liveKeys) addMessage(tr(words.turboTitle));
    if (liveKeys) helpOnFirstVisit();
    const texts = () => [
      scriptFile, settings.get("trace") === "1" ? traceFile : null,
      scriptFile ? null : recordingFile, given("capture"), captureDirectory,
      turbo ? null : given("speed"), given("start-time"), given("max-passes"),
    ];
    if (replay) {
      $("replay").hidden = false;
      replay.texts = texts;
      replay.flags = turbo ? turboFlag : 0;
      await playReplay();
      return;
    }
    if (scriptFile) {
      say(status, words.playing, quotedName(scriptUrl));
    } else {
      say(status, words.anyKey);
    }
    const exit = await runOnce(texts(), turbo ? turboFlag : 0, 0);
    if (exit === 0) {
      say(status, words.gameOver);
    } else {
      say(status, words.stopped, exit);
    }
    afterRun(exit);
  }

  // A replay starts again, from the start or unseen up to a moment, when
  // its controls ask; otherwise it ends as the run ends.
  async function playReplay() {
    say(status, words.replaying);
    let exit;
    for (;;) {
      replay.restart = null;
      exit = await runOnce(replay.texts(), replay.flags | (replay.startHeld ? heldFlag : 0),
                           replay.skipTo || 0);
      if (!replay.restart) break;
      const ready = replay.restart;
      ready();
    }
    if (exit === 0) {
      say(status, words.replayOver);
    } else {
      say(status, words.stopped, exit);
    }
    afterRun(exit);
  }

  function afterRun(exit) {
    $("again").hidden = false;
    $("share").disabled = recording() === null;
    // A game a person played is kept, once a pass of play has run.
    if (keptRuns && liveKeys && passes > 0 && recording() !== null) {
      keeping = keptRuns.keep(recording()).catch(() => {});
    }
    offerFiles();
    if (exit !== 0 && messages.textContent.trim() !== "") {
      // A bad setting in the address gives the same again; other failures may not.
      const setting = exit === 2 && passes === 0;
      showPanel(messages.textContent, setting ? (location.search ? [withoutSettings] : []) : [playAgain]);
    }
    finish(exit);
  }

  // The replay's controls, by the window's rules as the module keeps them
  // (torma_watch_*): hold and go on, a pass at a time, slower and faster
  // (rates in thousandths of the run's own pace), back ten passes (played
  // again from the start, unseen up to there) and from the start, either
  // keeping the hold as it was.
  // The run is held (paused) or goes on; the picture shows two bars while held.
  let runHeld = false;
  let statusBeforeHold = null;
  function replayHeld(isHeld) {
    runHeld = isHeld;
    screen.classList.toggle("held", isHeld);
    if (!replay) {
      if (isHeld) {
        statusBeforeHold = said.get(status) || null;
        say(status, words.paused);
      } else if (statusBeforeHold) {
        say(status, statusBeforeHold[0], ...statusBeforeHold[1]);
      }
      return;
    }
    replay.held = isHeld;
    say($("hold"), isHeld ? words.goOn : words.hold);
    say(status, isHeld ? words.replayHeld : words.replaying);
  }
  // Only a running game or replay holds: a click after the end is not kept
  // for the next run.
  function toggleHold() {
    if (running) events.push(replayHold | (runHeld ? 0 : 1));
  }
  // A hidden page pauses a game, as the window does out of focus; shown again, it goes on.
  let hiddenHold = false;
  document.addEventListener("visibilitychange", () => {
    if (!running || !liveKeys) return;
    if (document.hidden && !runHeld) {
      hiddenHold = true;
      events.push(replayHold | 1);
    } else if (!document.hidden && hiddenHold) {
      hiddenHold = false;
      events.push(replayHold);
    }
  });
  function restartReplay(skipTo, startHeld) {
    if (!replay) return;
    const fresh = () => {
      events.length = 0;
      consoleText.textContent = "";
      messages.textContent = "";
      panel.hidden = true;
      passes = 0;
      replayHeld(startHeld);
      events.push(replayRate | replay.rate);
    };
    replay.skipTo = skipTo;
    replay.startHeld = startHeld;
    if (running) {
      replay.restart = fresh;
      events.push(stopRequested);
    } else {
      // Over: played again, a new run of the page.
      done = new Promise((resolve) => (finish = resolve));
      fresh();
      playReplay();
    }
  }
  const step = () => running && replay && replay.held && events.push(replayStep);
  $("hold").addEventListener("click", () => replay && toggleHold());
  $("step").addEventListener("click", step);
  const changeRate = (rule) => () => {
    if (!replay) return;
    replay.rate = rule(replay.rate);
    say($("rate"), words.rate, replay.rate / 1000);
    events.push(replayRate | replay.rate);
  };
  const faster = changeRate((rate) => Module._torma_watch_faster(rate));
  const slower = changeRate((rate) => Module._torma_watch_slower(rate));
  const back = () => replay && restartReplay(Module._torma_watch_pass_back(passes), replay.held);
  const fromStart = () => replay && restartReplay(0, replay.held);
  $("slower").addEventListener("click", slower);
  $("faster").addEventListener("click", faster);
  $("back").addEventListener("click", back);
  $("restart").addEventListener("click", fromStart);
  // The window's keys for watching a script, by their USB usages, in the
  // order of the module's watch_action.
  const watchControls = [null, step, back, fromStart, faster, slower];
  const replayControl = (code) =>
    code in usages ? watchControls[Module._torma_watch_action(usages[code])] : null;
  say($("rate"), words.rate, 1);

  window.Module = {
    tormaPage: {
      passBegun, show, graphicsMode, speaker, text, writePng, gameRan, replayHeld, resumeAfter,
      nextEvent,
      translate: translated,
    },
    print: (line) => text(new TextEncoder().encode(line + "\n"), false),
    printErr: (line) => console.warn(line),
    onAbort: (what) => {
      if (running) fail("torma: " + tr(words.crashed, what), -1, [playAgain]);
    },
    onRuntimeInitialized: () => {
      start().catch((error) => fail("torma: " + tr(words.crashed, error.message || error), -1,
                                   [playAgain]));
    },
  };
  if (runs) {
    keptRuns = runs.attach({ $, tr, tr_n, say, language: () => language, passes: () => passes,
                             showPanel, hidePanel, share, openLink, download });
  }

  // The offline copy and the installed app: a service worker keeps the
  // page's files (not from file://, where none can run).
  // Workbox keeps every file of a version together; a new version waits
  // until the reader takes it, all of it at once, with a reload.
  let newVersionWaiting = false;
  if ("serviceWorker" in navigator && location.protocol !== "file:" && window.workbox) {
    const worker = new window.workbox.Workbox("service-worker.js");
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

  // What tests and curious people can ask the page.
  window.torma = {
    get done() {
      return done;
    },
    passes: () => passes,
    virtualSeconds: () => virtualSeconds,
    running: () => running,
    picturesShown: () => picturesShown,
    pictureSizes,
    holds,
    runMilliseconds: () => runMilliseconds,
    turnMilliseconds: () => turnMilliseconds,
    stop: () => events.push(stopRequested),
    trace: () => Module.FS.readFile(traceFile, { encoding: "utf8" }),
    recording,
    sharedAddress: () => sharedAddress,
    keptRuns: () => (keptRuns ? keptRuns.runs() : []),
    linkCheck: () => (keptRuns ? keptRuns.lastCheck() : null),
    kept: () => keeping,
    replay: () => replay && { held: replay.held, rate: replay.rate / 1000 },
    captures,
    tones,
    words,
    language: () => language,
    audioState: () => (audio.context ? audio.context.state : "none"),
    audioTime: () => (audio.context ? audio.context.currentTime : 0),
    gain: gainLevel,
    newVersionWaiting: () => newVersionWaiting,
  };
})();
