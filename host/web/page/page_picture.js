// The picture: the program's pictures at their own size, shown on the canvas in the monitor's
// 4:3 shape, sharp, as the program plans it for the desktop's window; and full screen.
import { NoteFailure, run } from "./page_run.js";
import { OpenSound } from "./page_sound.js";

// The largest canvas the page makes for the enlarged picture, as a window's largest texture.
const kLargestCanvas = 8192;
const stage = document.getElementById("stage");
const screen = document.getElementById("screen");

// The picture at the display mode's own size.
export const picture = document.createElement("canvas");
let frames_shown = 0;

// ---- The picture: enlarged by whole pixels, then smoothed onto the 4:3 canvas.
const enlarged = document.createElement("canvas");
let enlarged_valid = false;
// PlanSharpScaling of the program (host/picture/sharp_scaling.h): picture and output sizes to
// { factor_x, factor_y, area: { x, y, w, h } }. Set once the program is there.
let plan_scaling = null;

// The largest 4:3 area of the stage, in device pixels, as the desktop window plans it.
function Layout() {
  const ratio = window.devicePixelRatio || 1;
  const { area } = plan_scaling(
    1, 1, Math.round(stage.clientWidth * ratio), Math.round(stage.clientHeight * ratio), kLargestCanvas);
  screen.style.width = `${area.w / ratio}px`;
  screen.style.height = `${area.h / ratio}px`;
  screen.style.left = `${area.x / ratio}px`;
  screen.style.top = `${area.y / ratio}px`;
  // Shown once placed: until the program's plan is there, it would sit at the corner.
  screen.style.visibility = "visible";
  const device_w = Math.max(1, area.w);
  const device_h = Math.max(1, area.h);
  if (screen.width !== device_w || screen.height !== device_h) {
    screen.width = device_w;
    screen.height = device_h;
    enlarged_valid = false;
  }
  Draw();
}

function Draw() {
  const context = screen.getContext("2d");
  context.fillStyle = "#000";
  context.fillRect(0, 0, screen.width, screen.height);
  if (frames_shown === 0) return;
  if (!enlarged_valid) {
    const plan = plan_scaling(picture.width, picture.height, screen.width, screen.height, kLargestCanvas);
    const w = picture.width * plan.factor_x;
    const h = picture.height * plan.factor_y;
    if (enlarged.width !== w || enlarged.height !== h) {
      enlarged.width = w;
      enlarged.height = h;
    }
    const big = enlarged.getContext("2d");
    big.imageSmoothingEnabled = false;
    big.drawImage(picture, 0, 0, w, h);
    enlarged_valid = true;
  }
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = "low"; // linear, as the window smooths
  context.drawImage(enlarged, 0, 0, screen.width, screen.height);
}

// The program is there with its plan: the canvas follows the stage's size from now on. (Until
// the start the title card covers the stage.)
export function UseScalingPlan(plan) {
  plan_scaling = plan;
  new ResizeObserver(Layout).observe(stage);
}

// A picture of the program's: `pixels` are `width` x `height`, 4 bytes each (RGBA).
export function Show(pixels, width, height) {
  if (picture.width !== width || picture.height !== height) {
    picture.width = width;
    picture.height = height;
  }
  picture.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
  enlarged_valid = false;
  if (run.seek_asked_ms !== null && run.seek_picture_ms === null) {
    run.seek_picture_ms = performance.now() - run.seek_asked_ms;
  }
  if (frames_shown++ === 0) {
    run.first_picture_ms = performance.now() - run.started_at_ms;
    // Opening Web Audio holds the page up for a while; the first picture goes first.
    requestAnimationFrame(() => setTimeout(OpenSound));
  }
  Draw();
}

// ---- Full screen, with a page-filling stage where the browser has no full screen for it.
function FullscreenElement() {
  return document.fullscreenElement || document.webkitFullscreenElement || null;
}

export function ToggleFullscreen() {
  if (FullscreenElement()) {
    Promise.resolve((document.exitFullscreen || document.webkitExitFullscreen).call(document))
      .catch(NoteFailure("The page could not leave full screen"));
    return;
  }
  if (stage.classList.contains("filling")) {
    stage.classList.remove("filling");
    return;
  }
  const request = stage.requestFullscreen || stage.webkitRequestFullscreen;
  const enabled = document.fullscreenEnabled || document.webkitFullscreenEnabled;
  // Where the browser refuses, the stage fills the page instead.
  const fill = () => stage.classList.add("filling");
  if (!request || !enabled) {
    fill();
    return;
  }
  try {
    Promise.resolve(request.call(stage)).catch(fill);
  } catch {
    fill();
  }
}

document.getElementById("fullscreen").addEventListener("click", ToggleFullscreen);
screen.addEventListener("dblclick", ToggleFullscreen);
