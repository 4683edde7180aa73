// The page's loader: it downloads every file of the game itself and hands the bytes to
// emscripten's code, so a failed download never leaves a dead page.
//  - The sizes come from files.json (written by the build beside the files); progress is the
//    bytes received over the total of every file from the first byte. Without the manifest a
//    file's size is its Content-Length (unless the server compressed it: then fetch's bytes are
//    the decoded ones and the header counts the encoded ones).
//  - The three files are fetched at once with fetch() and read chunk by chunk. A file whose
//    request fails (network error, HTTP error, or no bytes for stallMs) is fetched again after a
//    back-off (1 s, 2 s, 4 s, 8 s, then every 10 s), or at once when the retry picture is tapped.
//    The other files' bytes are kept.
//  - The program is compiled while it downloads where the browser can (compileStreaming, on a
//    copy of the response's stream: the compile runs off the main thread as the bytes come, and
//    the main thread never holds the whole program), else as soon as it is in. When all is in, the
//    game's JavaScript runs from the fetched text (a blob: script) and finds what it would have
//    downloaded on Module: instantiateWasm gives it the compiled program, getPreloadedPackage the
//    file packager's data. The game's own Module fields (index.html) are left as they are.
//  - The pictures are in index.html's loader block: a plate that fills with food and a bar,
//    then, while a download is failing, a big round button with a turning arrow (no text: the
//    players cannot read). document.body.dataset.loading says which shows: "progress", "retry",
//    and "done" from the game's first drawn frame on (after the frames that boot it, see
//    BreakfastBooting), when the pictures fade out.
// window.breakfastLoader.state() reports the downloads (for tests); a test may set
// window.breakfastLoaderTimes = {stallMs, backoffMs: [...]} before this script runs.
"use strict";

(function () {
  var times = Object.assign({ stallMs: 8000, backoffMs: [1000, 2000, 4000, 8000, 10000] },
                            window.breakfastLoaderTimes || {});
  var names = ["breakfast.js", "breakfast.wasm", "breakfast.data"];
  var downloads = {};
  names.forEach(function (name) {
    // state: "waiting" (not asked yet), "loading", "failed" (its back-off runs), "done".
    // troubled: it failed and its new request has brought no byte yet (the retry picture).
    downloads[name] = { name: name, size: 0, received: 0, requests: 0, failures: 0,
                        state: "waiting", troubled: false, bytes: null, retryTimer: null };
  });
  var program = null;        // the compiled WebAssembly.Module
  var started = false;       // the game's script was run
  var startFailed = false;   // it could not start: a retry reloads the page
  var startRetryTimer = null;

  var body = document.body;
  var pictures = document.getElementById("loading");
  var foods = pictures ? pictures.querySelectorAll("[data-at]") : [];

  function info(text) { console.info("web: " + text); }

  // ---- The pictures -------------------------------------------------------------------------
  function totals() {
    var received = 0, total = 0;
    names.forEach(function (name) {
      var d = downloads[name];
      received += d.received;
      total += Math.max(d.size, d.received);
    });
    return { received: received, total: total };
  }

  function showProgress() {
    if (!pictures) return;
    var t = totals();
    var fraction = t.total > 0 ? Math.min(1, t.received / t.total) : 0;
    pictures.style.setProperty("--loaded", fraction.toFixed(4));
    for (var i = 0; i < foods.length; ++i)
      foods[i].classList.toggle("on", fraction >= Number(foods[i].getAttribute("data-at")));
  }

  function showPhase() {
    if (body.dataset.loading === "done") return;
    var troubled = startFailed || names.some(function (name) { return downloads[name].troubled; });
    body.dataset.loading = troubled ? "retry" : "progress";
  }

  // From the game's first frame on the game shows itself: the pictures fade and go.
  function firstFrame() {
    body.dataset.loading = "done";
    if (!pictures) return;
    var remove = function () { if (pictures.parentNode) pictures.parentNode.removeChild(pictures); };
    pictures.addEventListener("transitionend", function (event) {
      if (event.target === pictures) remove();
    });
    setTimeout(remove, 1000);  // no transition (reduced motion, a hidden tab)
  }

  // ---- One file -------------------------------------------------------------------------------
  function backoff(failures) {
    return times.backoffMs[Math.min(failures, times.backoffMs.length) - 1];
  }

  function fail(d, why) {
    d.failures++;
    d.state = "failed";
    d.troubled = true;
    d.received = 0;  // a new request starts the file over
    var delay = backoff(d.failures);
    info(d.name + " did not arrive (" + why + "); trying again in " + delay / 1000 + " s");
    d.retryTimer = setTimeout(function () { fetchFile(d); }, delay);
    showProgress();
    showPhase();
  }

  function contentLength(response) {
    if (response.headers.get("Content-Encoding")) return 0;  // the encoded size, not fetch's
    return Number(response.headers.get("Content-Length")) || 0;
  }

  function joined(chunks, length) {
    var bytes = new Uint8Array(length), at = 0;
    chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
    return bytes;
  }

  function fetchFile(d) {
    clearTimeout(d.retryTimer);
    d.state = "loading";
    d.requests++;
    d.received = 0;
    var controller = typeof AbortController === "function" ? new AbortController() : null;
    var attempt = d.requests;  // a stalled attempt left without AbortController is ignored
    var stalled = false;
    var stallTimer = null;
    function current() { return d.requests === attempt && d.state === "loading"; }
    function watch() {
      clearTimeout(stallTimer);
      stallTimer = setTimeout(function () {
        if (!current()) return;
        stalled = true;
        if (controller) controller.abort();
        fail(d, "no bytes for " + times.stallMs / 1000 + " s");
      }, times.stallMs);
    }
    function received(count) {
      watch();
      d.received += count;
      if (d.troubled) {
        d.troubled = false;
        showPhase();
      }
      showProgress();
    }
    watch();
    fetch(d.name, controller ? { signal: controller.signal } : {})
      .then(function (response) {
        if (!response.ok) throw new Error("HTTP " + response.status);
        if (!current()) return null;
        var length = contentLength(response);
        if (!d.size && length) d.size = length;
        if (!response.body || !response.body.getReader) {
          clearTimeout(stallTimer);  // no stream: no progress to watch either
          return response.arrayBuffer().then(function (buffer) {
            received(buffer.byteLength);
            return new Uint8Array(buffer);
          });
        }
        var body = response.body;
        var streaming = null;  // the program's compile, fed as the bytes come
        if (d.name === "breakfast.wasm" && typeof WebAssembly.compileStreaming === "function" &&
            typeof body.tee === "function") {
          var copies = body.tee();
          body = copies[0];
          streaming = WebAssembly.compileStreaming(
            new Response(copies[1], { headers: { "Content-Type": "application/wasm" } }));
          streaming.catch(function () {});  // a download cut short: its own failure counts
        }
        var reader = body.getReader();
        var chunks = [];
        var total = 0;
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) return streaming ? { length: total, compiling: streaming } : joined(chunks, total);
            if (!current()) {
              reader.cancel().catch(function () {});
              return null;
            }
            if (!streaming) chunks.push(step.value);
            total += step.value.length;
            received(step.value.length);
            return pump();
          });
        }
        return pump();
      })
      .then(function (bytes) {
        clearTimeout(stallTimer);
        if (!bytes || !current()) return;
        d.bytes = bytes;
        d.received = bytes.length;
        d.size = bytes.length;
        d.troubled = false;
        arrived(d);
      }, function (error) {
        clearTimeout(stallTimer);
        if (stalled || !current()) return;  // the stall already counted it
        fail(d, error && error.message ? error.message : String(error));
      });
  }

  // A file is in: the program is compiled at once; the game starts when all are in.
  function arrived(d) {
    if (d.name !== "breakfast.wasm") {
      d.state = "done";
      whenAllIn();
      return;
    }
    var compiling = d.bytes.compiling || WebAssembly.compile(d.bytes);
    compiling.then(function (compiled) {
      if (d.state !== "loading") return;  // a new request took over
      program = compiled;
      d.bytes = null;
      d.state = "done";
      whenAllIn();
    }, function (error) {
      d.bytes = null;
      fail(d, "not a program: " + error.message);
    });
  }

  function whenAllIn() {
    showProgress();
    showPhase();
    if (started || !names.every(function (name) { return downloads[name].state === "done"; })) return;
    started = true;
    startGame();
  }

  // ---- Handing the bytes to the game --------------------------------------------------------
  function startGame() {
    var Module = window.Module || (window.Module = {});
    var data = downloads["breakfast.data"];
    Module.getPreloadedPackage = function (name, size) {
      if (!data.bytes || name.split("/").pop() !== "breakfast.data") return null;
      var buffer = data.bytes.buffer;
      if (size && buffer.byteLength !== size)
        info("breakfast.data is " + buffer.byteLength + " bytes, the game expects " + size);
      data.bytes = null;
      return buffer;
    };
    Module.instantiateWasm = function (imports, receiveInstance) {
      WebAssembly.instantiate(program, imports).then(function (instance) {
        receiveInstance(instance, program);
      }, function (error) {
        // Usually a program and a script of different builds, or too little memory: a fresh
        // page is the way out, after the usual back-off or a tap.
        console.warn("web: the game's program does not start: " + error.message);
        startFailed = true;
        showPhase();
        startRetryTimer = setTimeout(reloadPage, backoff(1));
      });
      return {};  // the exports come through receiveInstance
    };
    var onPostMainLoop = Module.postMainLoop;
    Module.postMainLoop = function () {
      // The game's first frames boot it and draw nothing: the pictures stay until it draws.
      if (Module._BreakfastBooting && Module._BreakfastBooting()) return;
      if (onPostMainLoop) Module.postMainLoop = onPostMainLoop;
      else delete Module.postMainLoop;
      if (onPostMainLoop) onPostMainLoop();
      firstFrame();
    };

    var script = document.createElement("script");
    var js = downloads["breakfast.js"];
    script.src = URL.createObjectURL(new Blob([js.bytes], { type: "text/javascript" }));
    script.onload = function () { URL.revokeObjectURL(script.src); };
    js.bytes = null;
    document.body.appendChild(script);
  }

  function reloadPage() {
    clearTimeout(startRetryTimer);
    location.reload();
  }

  // ---- Tapping the retry picture: every failed file at once ---------------------------------
  function retryNow(event) {
    if (body.dataset.loading !== "retry") return;
    if (event) event.preventDefault();
    if (startFailed) {
      reloadPage();
      return;
    }
    names.forEach(function (name) {
      if (downloads[name].state === "failed") fetchFile(downloads[name]);
    });
  }
  if (pictures) pictures.addEventListener("pointerdown", retryNow);

  // ---- The manifest, then the files ---------------------------------------------------------
  function fetchAll() {
    names.forEach(function (name) { fetchFile(downloads[name]); });
  }

  function readManifest() {
    var controller = typeof AbortController === "function" ? new AbortController() : null;
    var timer = setTimeout(function () { if (controller) controller.abort(); }, times.stallMs);
    var done = false;
    function go() {
      clearTimeout(timer);
      if (done) return;
      done = true;
      fetchAll();
    }
    fetch("files.json", controller ? { signal: controller.signal, cache: "no-store" } : { cache: "no-store" })
      .then(function (response) {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.json();
      })
      .then(function (manifest) {
        var sizes = (manifest && manifest.files) || {};
        names.forEach(function (name) {
          var size = Number(sizes[name]);
          if (size > 0) downloads[name].size = size;
        });
        showProgress();
        go();
      }, function (error) {
        info("no file sizes (files.json: " + error.message + "); progress follows each file's length");
        go();
      });
    if (!controller) setTimeout(go, times.stallMs);
  }

  window.breakfastLoader = {
    state: function () {
      var t = totals();
      var files = {};
      names.forEach(function (name) {
        var d = downloads[name];
        files[name] = { size: d.size, received: d.received, requests: d.requests,
                        failures: d.failures, state: d.state };
      });
      return { phase: body.dataset.loading, received: t.received, total: t.total, files: files };
    },
    retry: function () { retryNow(null); },
  };

  body.dataset.loading = "progress";
  showProgress();
  // The downloads start once the loading picture is on the screen (the browser reports its first
  // contentful paint, the plate), so that its first paint waits on nothing: the browser's audit
  // estimates the page's largest paint on a slow network from every request made before it.
  // Without paint timing: in the frame after the plate is decoded. A hidden tab paints nothing:
  // there they start at once, and in any case after 3 s.
  var asked = false;
  function startDownloads() {
    if (asked) return;
    asked = true;
    readManifest();
  }
  var paintTimed = typeof PerformanceObserver === "function" &&
                   (PerformanceObserver.supportedEntryTypes || []).indexOf("paint") >= 0;
  if (document.hidden) {
    startDownloads();
  } else if (paintTimed) {
    new PerformanceObserver(function (list, observer) {
      if (!list.getEntriesByName("first-contentful-paint").length) return;
      observer.disconnect();
      startDownloads();
    }).observe({ type: "paint", buffered: true });
  } else {
    var plate = pictures && pictures.querySelector("img.plate");
    var decoded = plate && typeof plate.decode === "function" ? plate.decode() : Promise.resolve();
    var afterItsFrame = function () {
      requestAnimationFrame(function () { requestAnimationFrame(startDownloads); });
    };
    decoded.then(afterItsFrame, afterItsFrame);
  }
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) startDownloads();
  });
  setTimeout(startDownloads, 3000);
})();
