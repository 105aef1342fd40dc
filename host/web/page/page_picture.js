// The picture: the program's pictures at their own size, shown on the canvas in the monitor's
// 4:3 shape, sharp; and full screen.
(function (page) {
  "use strict";

  const kLargestCanvas = 8192;
  const stage = page.$("stage");
  const screen = page.$("screen");
  page.picture = document.createElement("canvas"); // the picture at the display mode's own size

  // ---- The picture: enlarged by whole pixels, then smoothed onto the 4:3 canvas.
  const enlarged = document.createElement("canvas");
  let enlarged_valid = false;

  function WholeFactor(from, to) {
    const factor = Math.max(1, Math.ceil(to / from));
    return Math.max(1, Math.min(factor, Math.floor(kLargestCanvas / from)));
  }

  // The largest 4:3 area of the stage, in device pixels, as the desktop window plans it.
  function Layout() {
    const ratio = window.devicePixelRatio || 1;
    const stage_w = stage.clientWidth;
    const stage_h = stage.clientHeight;
    let w = stage_w;
    let h = (stage_w * 3) / 4;
    if (h > stage_h) {
      h = stage_h;
      w = (stage_h * 4) / 3;
    }
    screen.style.width = `${w}px`;
    screen.style.height = `${h}px`;
    screen.style.left = `${(stage_w - w) / 2}px`;
    screen.style.top = `${(stage_h - h) / 2}px`;
    const device_w = Math.max(1, Math.round(w * ratio));
    const device_h = Math.max(1, Math.round(h * ratio));
    if (screen.width !== device_w || screen.height !== device_h) {
      screen.width = device_w;
      screen.height = device_h;
      enlarged_valid = false;
    }
    Draw();
  }

  function Draw() {
    const picture = page.picture;
    const context = screen.getContext("2d");
    context.fillStyle = "#000";
    context.fillRect(0, 0, screen.width, screen.height);
    if (page.frames_shown === 0) return;
    if (!enlarged_valid) {
      const w = picture.width * WholeFactor(picture.width, screen.width);
      const h = picture.height * WholeFactor(picture.height, screen.height);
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

  page.Show = (pixels, width, height) => {
    const picture = page.picture;
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    picture.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
    enlarged_valid = false;
    Draw();
    if (page.frames_shown++ === 0) {
      page.first_picture_ms = performance.now() - page.started_at;
      // Opening Web Audio holds the page up for a while; the first picture goes first.
      requestAnimationFrame(() => setTimeout(page.OpenSound));
    }
  };

  new ResizeObserver(Layout).observe(stage);

  // ---- Full screen, with a page-filling stage where the browser has no full screen for it.
  function FullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  function ToggleFullscreen() {
    if (FullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    if (stage.classList.contains("filling")) {
      stage.classList.remove("filling");
      return;
    }
    const request = stage.requestFullscreen || stage.webkitRequestFullscreen;
    const enabled = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    const fill = () => stage.classList.add("filling");
    if (!request || !enabled) {
      fill();
      return;
    }
    try {
      Promise.resolve(request.call(stage)).catch(fill);
    } catch (error) {
      fill();
    }
  }
  page.$("fullscreen").addEventListener("click", ToggleFullscreen);
  screen.addEventListener("dblclick", ToggleFullscreen);
  page.ToggleFullscreen = ToggleFullscreen;

})(FadePage);
