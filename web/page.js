// The page around the game's canvas, everything that is the browser's and not the game's:
//  - the canvas is fitted into the window in the game screen's aspect ratio (dynamic viewport
//    units, so the browser's toolbars never cover its bottom); its drawing buffer stays the game
//    screen's size and the browser scales it smoothly, whatever the device pixel ratio;
//  - the browser's Back goes back one step in the game: a history entry is pushed for each
//    screen deeper than the main menu and each pop-up standing on top (the game's depth counts
//    both), and Back is handed to the game as its escape key, which closes the topmost pop-up
//    first; from the main menu with nothing on top Back leaves the page;
//  - a phone held upright is asked to go full screen and landscape at the first finger tap;
//  - sound: mobile browsers start audio only from a user gesture, so every early touch, pointer,
//    mouse and key event resumes the game's audio context until it runs; the page makes that
//    context itself while the files download (SDL takes it up), since making one stops the main
//    thread for tens of milliseconds, at the rate the sounds are made at (no resampling at boot);
//  - the page's address gives the configuration server (?baseUrl=...); without one the game asks
//    no server at all;
//  - the GPU warmed off the main thread: a fresh browser's first WebGL context waits for the
//    browser's GPU process to start, most of a second on a slow machine, and a page that asks for
//    it on its main thread stands still that long. A worker started at once, while the files
//    download, makes a throwaway context on an OffscreenCanvas; window.breakfastGpu.warm turns
//    true when it is done (or failed, or the browser has no such worker, or after 3 s), and the
//    game makes its own context only then, in a fraction of the time;
//  - offline play: once the game runs, the service worker (web/service-worker.js) is registered
//    where the browser has them (https, or http on localhost/127.0.0.1), and it caches the site.
//    <html data-offline-ready> says whether its cache holds every file ("yes", "no") and
//    data-offline-build names that build.
// It reads the game only through its exported functions (app/browser/PageHook.h).
"use strict";

(function () {
  var query = new URLSearchParams(location.search);
  // An empty address tells the game there is no configuration server: a page can never reach
  // the built-in one.
  window.breakfastArguments = ["--set", "baseUrl=" + (query.get("baseUrl") || "")];

  // ---- The GPU warmed off the main thread ----------------------------------------------------
  var gpu = window.breakfastGpu = { warm: false, atMs: 0 };
  (function warmGpu() {
    var worker = null, url = null, timer = null;
    function warm() {
      if (gpu.warm) return;
      gpu.warm = true;
      gpu.atMs = Math.round(performance.now());
      clearTimeout(timer);
      if (worker) worker.terminate();
      if (url) URL.revokeObjectURL(url);
    }
    // WebGL 1 with the attributes the game's SDL asks for (no alpha, depth, stencil or
    // multisampling: engine/render/RenderDevice.cpp). A browser without WebGL is warm at once too.
    var source = "try { var canvas = new OffscreenCanvas(1, 1); var gl = canvas.getContext('webgl'," +
                 " { alpha: false, depth: false, stencil: false, antialias: false });" +
                 " var lose = gl && gl.getExtension('WEBGL_lose_context'); if (lose) lose.loseContext();" +
                 " } catch (error) {} postMessage('warm');";
    try {
      if (typeof OffscreenCanvas !== "function" || typeof Worker !== "function") return warm();
      url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
      worker = new Worker(url);
      worker.onmessage = warm;
      worker.onerror = warm;
      timer = setTimeout(warm, 3000);  // a worker that never answers must not hold the game back
    } catch (error) {
      warm();  // a page that may not start workers (a strict content policy)
    }
  })();

  // ---- The canvas in the game's aspect ratio ----------------------------------------------
  var canvas = document.getElementById("canvas");
  function fitCanvas(width, height) {
    var root = document.documentElement.style;
    root.setProperty("--game-width", String(width));
    root.setProperty("--game-height", String(height));
  }
  fitCanvas(1280, 720);

  // ---- Sound from the first gesture ---------------------------------------------------------
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  var gestures = ["touchstart", "touchend", "pointerdown", "pointerup", "mousedown", "keydown"];
  function resumeAudio() {
    var context = audioContext();
    if (!context) return;  // the game has not opened its audio yet: the next gesture tries
    if (context.state === "running") {
      gestures.forEach(function (name) { document.removeEventListener(name, resumeAudio, true); });
      return;
    }
    context.resume();
  }
  gestures.forEach(function (name) { document.addEventListener(name, resumeAudio, true); });
  // Making an audio context stops the main thread for tens of milliseconds while the browser
  // opens its audio output, the longest piece of the game's boot. The page makes it in a task of
  // its own while the files download (once the page's scripts have run, so Module is there),
  // where SDL looks for one before making its own. The context runs at the rate the game's
  // sounds are made at (tools/soundgen: 22050 Hz), and SDL mixes at the context's rate: the
  // browser resamples the mix on its audio thread, instead of the game resampling every sound on
  // the main thread while it boots. A browser that refuses the rate gets its own.
  var soundRate = 22050;
  document.addEventListener("DOMContentLoaded", function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.Module || audioContext()) return;
    try {
      Module.SDL2 = Module.SDL2 || {};
      try {
        Module.SDL2.audioContext = new Context({ sampleRate: soundRate });
      } catch (error) {
        Module.SDL2.audioContext = new Context();
      }
    } catch (error) {
      // the game makes its own, or plays without sound
    }
  });

  // ---- Full screen and landscape on a phone held upright ------------------------------------
  // Upright, the game is a strip across the phone (about 200 CSS px tall). The first finger tap
  // while upright asks the browser for full screen and then for a landscape lock (Android's
  // browsers allow both from a tap; the lock needs full screen there). Each is asked once per
  // page; where either is refused, the turning phone below the game stays, as it does while
  // upright. The tap goes on to the game as ever.
  var landscapeAsked = false;
  function landscapeRefused(error) {
    console.info("web: the page stays as it is held (" + ((error && error.message) || error) + ")");
  }
  function lockLandscape() {
    var orientation = screen.orientation;
    if (!orientation || typeof orientation.lock !== "function") throw new Error("no orientation lock");
    return orientation.lock("landscape");
  }
  function askForLandscape(event) {
    if (landscapeAsked || (event.type === "pointerup" && event.pointerType !== "touch")) return;
    if (!window.matchMedia || !matchMedia("(orientation: portrait)").matches) return;
    landscapeAsked = true;
    ["pointerup", "touchend"].forEach(function (name) {
      document.removeEventListener(name, askForLandscape, true);
    });
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var fullScreen = new Promise(function (resolve) {
      if (!request) throw new Error("no full screen");
      resolve(request.call(root, { navigationUI: "hide" }));
    });
    fullScreen.catch(landscapeRefused).then(lockLandscape).catch(landscapeRefused);
  }
  ["pointerup", "touchend"].forEach(function (name) {
    document.addEventListener(name, askForLandscape, true);
  });

  // ---- Back through the browser's history ---------------------------------------------------
  // `pushed` history entries stand for the screens above the main menu and the pop-ups up. Back
  // pops one: the game gets its escape key and its depth follows (a question that waits for its
  // answer stays, and its entry comes back). Leaving a screen inside the game drops entries.
  var pushed = 0;
  var ignorePops = 0;
  var waitingForBack = null;  // {depth, until}: Back was handed over, the game has not moved yet
  function syncHistory() {
    var depth = Module._BreakfastScreenDepth();
    var wanted = Math.max(0, depth - 1);
    var now = performance.now();
    if (waitingForBack) {
      if (depth === waitingForBack.depth && now < waitingForBack.until) return;
      waitingForBack = null;
    }
    while (pushed < wanted) {
      history.pushState({ breakfastDepth: pushed + 2 }, "");
      pushed++;
    }
    if (pushed > wanted) {
      ignorePops++;
      history.go(wanted - pushed);
      pushed = wanted;
    }
  }
  window.addEventListener("popstate", function () {
    if (ignorePops > 0) {
      ignorePops--;
      return;
    }
    if (!window.Module || !Module._BreakfastBack || pushed === 0) return;
    pushed--;
    waitingForBack = { depth: Module._BreakfastScreenDepth(), until: performance.now() + 1000 };
    Module._BreakfastBack();
  });
  var fitted = false;
  function everyFrame() {
    if (!fitted) {
      // The game's screen size is known once the game has started (after the storage mount).
      var s = window.breakfast.state();
      if (s.screenWidth > 0 && s.screenHeight > 0) {
        fitCanvas(s.screenWidth, s.screenHeight);
        fitted = true;
      }
    }
    requestAnimationFrame(everyFrame);
  }

  // ---- Offline play ---------------------------------------------------------------------------
  // Registered once the game runs, so the worker's download of the site never competes with the
  // loader's. The page asks the worker that controls it whether its cache is complete: at once,
  // and again whenever another worker (a new build) takes over.
  function askOffline() {
    var worker = navigator.serviceWorker.controller;
    if (worker) worker.postMessage("offline?");
  }
  function startOffline() {
    if (!("serviceWorker" in navigator)) {
      console.info("web: no offline play: service workers need https or localhost");
      return;
    }
    navigator.serviceWorker.addEventListener("message", function (event) {
      if (!event.data || typeof event.data.offline !== "string") return;
      document.documentElement.dataset.offlineReady = event.data.offline;
      document.documentElement.dataset.offlineBuild = String(event.data.build);
    });
    navigator.serviceWorker.addEventListener("controllerchange", askOffline);
    var failed = function (error) {
      console.info("web: no offline play: the service worker did not register (" + error.message + ")");
    };
    try {
      navigator.serviceWorker.register("service-worker.js").then(askOffline, failed);
    } catch (error) {  // a browser that forbids it here (storage switched off) may throw at once
      failed(error);
    }
  }

  // ---- Once the game runs --------------------------------------------------------------------
  window.breakfastPage = {
    // Called by the game at the end of each of its frames.
    afterFrame: syncHistory,
    started: function () {
      requestAnimationFrame(everyFrame);
      resumeAudio();
      startOffline();
    },
    audioState: function () {
      var context = audioContext();
      return context ? context.state : "none";
    },
  };

  document.addEventListener("visibilitychange", function () {
    if (window.Module && Module._BreakfastPageHidden) Module._BreakfastPageHidden(document.hidden ? 1 : 0);
  });
})();
