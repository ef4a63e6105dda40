// The picture as the PC makes it, one canvas pixel a pixel (captures and
// screenshots are of it), and the one shown, enlarged from it, with room
// left for the controls below it; and full screen.
import { $ } from "./torma-elements.js";
import { Module } from "./torma-module.js";
import { remember, remembered } from "./torma-remembered.js";

export const picture = document.createElement("canvas");
picture.width = 320;
picture.height = 200;
const pictureContext = picture.getContext("2d");
const canvas = $("canvas");
const context = canvas.getContext("2d");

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

// The picture the monitor shows, in graphics and in text mode.
export let picturesShown = 0;
export const pictureSizes = [];  // each size the picture took, in turn
// A view of the module's memory where its picture is, kept from frame to
// frame while the memory, the picture's place and its size stay:
// putImageData takes its own copy.
let pixels = null;
export function show(width, height, pointer) {
  if (width === 0) return;
  if (picture.width !== width || picture.height !== height || pictureSizes.length === 0) {
    picture.width = width;
    picture.height = height;
    pictureSizes.push(width + "x" + height);
  }
  if (!pixels || pixels.data.buffer !== Module.HEAPU8.buffer || pixels.data.byteOffset !== pointer ||
      pixels.width !== width || pixels.height !== height) {
    pixels = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4),
                           width, height);
  }
  pictureContext.putImageData(pixels, 0, 0);
  drawBeforePaint();
  ++picturesShown;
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
function drawPendingPicture() {
  drawPending = false;
  drawPicture();
}
function drawBeforePaint() {
  if (drawPending) return;
  drawPending = true;
  requestAnimationFrame(drawPendingPicture);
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

export function graphicsMode(on) {
  document.body.classList.toggle("graphics", on);
}

// Full screen takes the game's area: the picture, and on a touch screen
// the keys beside it or below it.
export function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else {
    $("game").requestFullscreen({ navigationUI: "hide" }).catch(() => {});
  }
}
$("fullscreen").addEventListener("click", toggleFullScreen);
