// A first visit's download: a fresh browser (nothing cached, no service worker) opens the site
// and the game comes up to its main menu. Every byte the site's server sends is counted on the
// way, whoever asked for it (the page, its loader, a service worker caching the site, the
// browser itself), from the first request until the network has been quiet for a while; headers,
// compressed bodies and revalidations alike. The total must stay at most 3,000,000 bytes. The
// game's three files must come compressed (the site stores .br and .gz copies, web/serve.py sends
// them) and reach the loader whole, as many bytes as files.json says. The game's console must
// stay free of its own warnings (a sound or picture it could not load says so there).
// Figures: the total, and per file of the site its requests, encoding and bytes on the wire.
// Run by make test-web (see rig.mjs for the arguments).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { GamePage, figuresFile, launchBrowser, site, startSite, stopChildren } from './rig.mjs';

const budgetBytes = 3000000;
const quietMs = 3000;  // no byte for this long after the main menu: the visit's downloads are done
const gameFiles = ['breakfast.js', 'breakfast.wasm', 'breakfast.data'];

const { figures, write: writeFigures } = figuresFile('first-visit');
let browser;
let proxy;
let url;

// A loopback relay in front of the site's server that counts the bytes the server sends back.
function countingRelay(target) {
    const relay = { bytes: 0, lastByteAt: Date.now(), connections: new Set() };
    relay.server = net.createServer((client) => {
        const upstream = net.connect(Number(target.port), target.hostname);
        relay.connections.add(client).add(upstream);
        upstream.on('data', (chunk) => {
            relay.bytes += chunk.length;
            relay.lastByteAt = Date.now();
        });
        client.pipe(upstream);
        upstream.pipe(client);
        for (const [socket, other] of [[client, upstream], [upstream, client]]) {
            socket.on('error', () => other.destroy());
            socket.on('close', () => {
                relay.connections.delete(socket);
                other.end();
            });
        }
    });
    return new Promise((resolve) => relay.server.listen(0, '127.0.0.1', () => {
        relay.url = `http://127.0.0.1:${relay.server.address().port}/`;
        resolve(relay);
    }));
}

before(async () => {
    const served = await startSite();
    proxy = await countingRelay(new URL(served.siteUrl));
    url = served.url.replace(served.siteUrl, proxy.url);
    browser = await launchBrowser();
});

after(async () => {
    await browser?.close();
    for (const socket of proxy?.connections ?? []) socket.destroy();
    proxy?.server.close();
    stopChildren();
    writeFigures();
});

test('a first visit reaches the main menu with at most 3 MB transferred', async () => {
    const game = await GamePage.open(browser, 'first-visit');
    const perFile = {};
    const pending = [];
    let inFlight = 0;
    const context = game.context;
    context.on('request', (request) => {
        if (request.url().startsWith(proxy.url)) ++inFlight;
    });
    context.on('requestfailed', (request) => {
        if (!request.url().startsWith(proxy.url)) return;
        --inFlight;
        const entry = fileEntry(perFile, request.url());
        entry.failed = (entry.failed ?? 0) + 1;
    });
    context.on('requestfinished', (request) => {
        if (!request.url().startsWith(proxy.url)) return;
        pending.push((async () => {
            const response = await request.response();
            const sizes = await request.sizes();
            const entry = fileEntry(perFile, request.url());
            entry.requests++;
            if (response && !response.fromServiceWorker()) {
                entry.bodyBytes += Math.max(0, sizes.responseBodySize);
                entry.headerBytes += sizes.responseHeadersSize;
                // The encoding of the bytes that came (a revalidated copy brings none).
                const encoding = (await response.allHeaders())['content-encoding'] ?? 'identity';
                if (sizes.responseBodySize > 0 && !entry.encodings.includes(encoding)) entry.encodings.push(encoding);
            }
        })().finally(() => --inFlight));
    });
    try {
        await game.page.goto(url);
        const s = await game.waitFor((s) => s.screen === 'MainMenu' && s.frame > 30, 'the main menu', 60000);
        figures.mainMenuFrame = s.frame;
        const deadline = Date.now() + 60000;
        while (inFlight > 0 || Date.now() - proxy.lastByteAt < quietMs) {
            assert.ok(Date.now() < deadline, `the site's downloads never ended (${inFlight} in flight)`);
            await new Promise((resolve) => setTimeout(resolve, 200));
        }
        await Promise.all(pending);

        figures.transferredBytes = proxy.bytes;
        figures.budgetBytes = budgetBytes;
        figures.perFile = perFile;
        assert.ok(proxy.bytes <= budgetBytes,
                  `a first visit transferred ${proxy.bytes} bytes, more than ${budgetBytes}: ${JSON.stringify(perFile)}`);

        const manifest = JSON.parse(fs.readFileSync(path.join(site, 'files.json'), 'utf8')).files;
        const loader = await game.page.evaluate(() => window.breakfastLoader.state());
        for (const name of gameFiles) {
            assert.ok(perFile[name], `${name} was downloaded`);
            assert.ok(!perFile[name].encodings.includes('identity'), `${name} came compressed (${perFile[name].encodings})`);
            assert.equal(loader.files[name].received, manifest[name], `${name} reached the loader whole`);
            assert.equal(manifest[name], fs.statSync(path.join(site, name)).size, `files.json gives ${name}'s own size`);
        }
        assert.deepEqual(game.consoleProblems, []);
        await game.screenshot('first-visit.png');
    } finally {
        await game.close();
    }
});

// The tally of one file of the site, by its path ("/" is the page).
function fileEntry(perFile, address) {
    const name = new URL(address).pathname.slice(1) || '/';
    perFile[name] ??= { requests: 0, encodings: [], bodyBytes: 0, headerBytes: 0 };
    return perFile[name];
}
