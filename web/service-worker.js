// The browser build's service worker: it keeps every file of the site in one cache, so a reload
// without a network starts the game (a phone on a trip, a home network that drops).
//  - The build writes its name and the page's files into the site's copy of this script
//    (web/offline-cache.cmake: the name is a hash of every file cached). A rebuilt site is thus a
//    changed worker: the browser, which checks the script at every visit, installs the new one,
//    which takes over at once (a running page has its files in memory already) and deletes every
//    older cache, so the next start is the new build. Nothing else ever refreshes the cache.
//  - Install: the game's files are the ones files.json names (written by the build beside them),
//    fetched with the page's files past the browser's HTTP cache. A game file whose size is not
//    the one files.json gives (a build half written) fails the install; the browser tries again
//    at the next visit, and the old worker goes on serving meanwhile.
//  - Fetch: a GET of this site without a query is answered from the cache, else by the network
//    (not stored). Opening the site's folder or index.html, with any query (?baseUrl=...), gets
//    the cached index.html. Other origins (the configuration server) and other queries go to the
//    network untouched and are never stored. Cached answers are whole files, so the loader's
//    streamed fetch() reads every byte from the cache with its progress.
//  - A page's message "offline?" is answered, to that page, with {offline: "yes" or "no", build}
//    after checking that the cache holds every file (page.js shows it on the page).
"use strict";

const build = "@BREAKFAST_BUILD@";
const pageFiles = "@BREAKFAST_PAGE_FILES@".split(" ");  // beside files.json and its files
const cacheName = "breakfast-" + build;
const scope = new URL(self.registration.scope);

function info(text) { console.info("web: service worker " + build + ": " + text); }

// The site's own files by name, as the cache keys them ("index.html", "breakfast.wasm").
function siteName(url) {
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return url.pathname.slice(scope.pathname.length);
}

function fresh(name) {
  return fetch(new Request(name, { cache: "no-cache" })).then((response) => {
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    return response;
  });
}

// Every file of the site, checked against files.json's sizes, into this build's cache.
async function precache() {
  const manifestResponse = await fresh("files.json");
  const manifestText = await manifestResponse.text();
  const manifest = JSON.parse(manifestText);
  const sizes = (manifest && manifest.files) || {};
  const names = Object.keys(sizes);
  if (names.length === 0) throw new Error("files.json names no files");
  const cache = await caches.open(cacheName);
  const responses = await Promise.all(names.concat(pageFiles).map(async (name) => {
    // Read whole at once: a short file is caught here, and no answer holds a connection while
    // the others wait for one. The cached answer is made from these bytes.
    const response = await fresh(name);
    const bytes = await response.arrayBuffer();
    if (name in sizes && bytes.byteLength !== Number(sizes[name]))
      throw new Error(name + " is " + bytes.byteLength + " bytes, files.json says " + sizes[name]);
    const headers = new Headers(response.headers);
    headers.set("Content-Length", String(bytes.byteLength));
    headers.delete("Content-Encoding");
    return [name, new Response(bytes, { status: 200, statusText: "OK", headers })];
  }));
  await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
  await cache.put("files.json", new Response(manifestText, { headers: manifestResponse.headers }));
  return names.length + pageFiles.length;
}

self.addEventListener("install", (event) => {
  event.waitUntil(precache().then((count) => {
    info(count + " files cached");
    return self.skipWaiting();
  }, (error) => {
    info("the site is not cached (" + error.message + "); the next visit tries again");
    throw error;
  }));
});

// Deletes the caches of older builds; this worker is the one in charge when it runs.
async function dropOlderCaches() {
  const older = (await caches.keys()).filter((key) => key !== cacheName && key.startsWith("breakfast-"));
  await Promise.all(older.map((key) => caches.delete(key).then((deleted) => {
    if (deleted) info("dropped the cache " + key);
  })));
}

self.addEventListener("activate", (event) => {
  event.waitUntil(dropOlderCaches().then(() => self.clients.claim()));
});

// The cache's answer for a request, or null when it is not one of the site's cached files.
function cachedName(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  const name = siteName(url);
  if (name === null) return null;
  if (request.mode === "navigate" && (name === "" || name === "index.html")) return "index.html";
  return url.search === "" && name !== "" ? name : null;
}

self.addEventListener("fetch", (event) => {
  const name = cachedName(event.request);
  if (name === null) return;  // the browser fetches it as if there were no worker
  // caches.match with a cacheName never makes the cache, which another worker may have dropped.
  event.respondWith(caches.match(name, { cacheName })
    .then((cached) => cached || fetch(event.request)));
});

async function complete() {
  const manifest = await caches.match("files.json", { cacheName });
  if (!manifest) return false;
  const names = Object.keys((await manifest.json()).files || {}).concat(pageFiles);
  const found = await Promise.all(names.map((name) => caches.match(name, { cacheName })));
  return found.every(Boolean);
}

// A page hears of a new worker as soon as it takes over, maybe before its activate handler has
// dropped the older caches: the answer waits for that too.
self.addEventListener("message", (event) => {
  if (event.data !== "offline?" || !event.source) return;
  event.waitUntil(dropOlderCaches().then(complete).catch(() => false).then((ready) => {
    event.source.postMessage({ offline: ready ? "yes" : "no", build });
  }));
});
