// The browser build installed and played without a network. The web app manifest the page links
// must name the game, its full-screen landscape start and icons that load, with the maskable one
// and the apple-touch-icon opaque to their corners (launchers crop the one, iOS paints the
// transparent parts of the other black). The service worker must cache the whole site: every
// file of the built folder with its full bytes, under one cache named by the build, and nothing
// of the configuration server nor any address with a query. With the network cut and the site's
// server stopped, a reload must start the game to its main menu from the cache alone. A rebuilt
// site (a changed page, its worker written again by web/offline-cache.cmake) must replace the old
// cache at the next visit, so the next start offline is the new build. Each case serves its own
// copy of the site, so stopping its server takes only that copy off the network.
// Screenshot: <out>/offline-start.png of the main menu started offline.
// Run by make test-web (see rig.mjs for the arguments).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { GamePage, figuresFile, launchBrowser, root, site, startSite, stopChildren } from './rig.mjs';

const { figures, write: writeFigures } = figuresFile('offline');
const copies = fs.mkdtempSync(path.join(os.tmpdir(), 'breakfast-offline-'));
let browser;

before(async () => {
    browser = await launchBrowser();
});

after(async () => {
    await browser?.close();
    stopChildren();
    fs.rmSync(copies, { recursive: true, force: true });
    writeFigures();
});

// A copy of the built site, served on its own address.
async function servedCopy(name) {
    const folder = path.join(copies, name);
    fs.cpSync(site, folder, { recursive: true, preserveTimestamps: true });
    return { folder, ...(await startSite({ folder })) };
}

// What the site folder holds that a browser must keep, by name with its size: every file but the
// worker's own script, which the browser keeps by itself, and the compressed copies a server may
// send in a file's place (FILE.br, FILE.gz beside FILE).
const siteFiles = (folder) => {
    const names = fs.readdirSync(folder);
    return Object.fromEntries(names
        .filter((name) => name !== 'service-worker.js' &&
                          !(/\.(br|gz)$/.test(name) && names.includes(name.replace(/\.(br|gz)$/, ''))))
        .map((name) => [name, fs.statSync(path.join(folder, name)).size]));
};

// Waits until a worker controls the page and says its cache holds every file; its build's name.
async function offlineReady(game, what, notBuild = null) {
    await game.page.waitForFunction((old) => {
        const data = document.documentElement.dataset;
        return navigator.serviceWorker.controller && data.offlineReady === 'yes' && data.offlineBuild !== old;
    }, notBuild, { timeout: 60000, polling: 100 }).catch(async (error) => {
        const data = await game.page.evaluate(() => ({ ...document.documentElement.dataset }));
        throw new Error(`${game.name}: waiting for ${what}: ${error.message}\ndataset: ${JSON.stringify(data)}`);
    });
    return game.page.evaluate(() => document.documentElement.dataset.offlineBuild);
}

// Every cache of the origin: {cacheName: {url: byteLength}}.
const caches = (game) => game.page.evaluate(async () => {
    const all = {};
    for (const key of await window.caches.keys()) {
        const cache = await window.caches.open(key);
        all[key] = {};
        for (const request of await cache.keys())
            all[key][request.url] = (await (await cache.match(request)).arrayBuffer()).byteLength;
    }
    return all;
});

// No network for the page nor its worker, and no server behind the address either.
async function cutOff(game, served) {
    await game.context.setOffline(true);
    served.server.kill('SIGTERM');
    await new Promise((resolve) => served.server.exitCode !== null ? resolve() : served.server.once('exit', resolve));
}

const mainMenu = (game) => game.waitFor((s) => s.screen === 'MainMenu' && s.frame > 30, 'the main menu', 60000);

// The first visit's consent question answered, and the answer saved, so a later start shows the menu.
async function answerConsent(game) {
    await game.waitFor((s) => s.askingConsent, 'the consent pop-up');
    await game.passGate();
    await game.tap('Button_Yes');
    await game.waitFor((s) => !s.askingConsent && s.saved, 'the answer to be saved');
}

// Each icon the manifest or the page names: where it is named, its size, and whether it must be
// opaque to its corners.
const icons = [
    { src: 'icon-192.png', size: 192, from: 'manifest', purpose: 'any' },
    { src: 'icon-512.png', size: 512, from: 'manifest', purpose: 'any' },
    { src: 'icon-maskable-512.png', size: 512, from: 'manifest', purpose: 'maskable', opaque: true },
    { src: 'icon.svg', size: 512, from: 'manifest', purpose: 'any' },
    { src: 'icon.svg', size: 512, from: 'link[rel="icon"][type="image/svg+xml"]' },
    { src: 'icon-192.png', size: 192, from: 'link[rel="icon"][type="image/png"]' },
    { src: 'apple-touch-icon.png', size: 180, from: 'link[rel="apple-touch-icon"]', opaque: true },
];

test('the manifest names the game, its full-screen landscape start and icons that load', async () => {
    const served = await servedCopy('manifest');
    const game = await GamePage.open(browser, 'offline-manifest');
    try {
        await game.page.goto(served.url);
        const page = await game.page.evaluate(() => ({
            manifest: document.querySelector('link[rel="manifest"]')?.href,
            theme: document.querySelector('meta[name="theme-color"]')?.content,
            links: Object.fromEntries([...document.querySelectorAll('link[rel="icon"], link[rel="apple-touch-icon"]')]
                .map((link) => [`link[rel="${link.rel}"]${link.type ? `[type="${link.type}"]` : ''}`, link.href])),
        }));
        assert.ok(page.manifest, 'the page links a manifest');
        const manifest = await game.page.evaluate((url) => fetch(url).then((r) => r.json()), page.manifest);
        const fromManifest = (relative) => new URL(relative, page.manifest).href;
        assert.equal(manifest.name, 'Breakfast');
        assert.ok(manifest.short_name && manifest.short_name.length <= 12, `short_name ${manifest.short_name}`);
        assert.equal(fromManifest(manifest.start_url), served.siteUrl);
        assert.equal(fromManifest(manifest.scope), served.siteUrl);
        assert.equal(manifest.display, 'fullscreen');
        assert.equal(manifest.orientation, 'landscape');
        for (const key of ['background_color', 'theme_color'])
            assert.match(manifest[key], /^#[0-9a-f]{6}$/i, key);
        assert.equal(page.theme, manifest.theme_color, 'the page and the manifest have one theme colour');

        for (const icon of icons) {
            const named = icon.from === 'manifest'
                ? manifest.icons.find((i) => i.src === icon.src && (i.purpose ?? 'any') === icon.purpose)
                : { src: page.links[icon.from] };
            assert.ok(named, `${icon.from} names ${icon.src}${icon.purpose ? ` for ${icon.purpose}` : ''}`);
            const url = icon.from === 'manifest' ? fromManifest(named.src) : named.src;
            assert.equal(new URL(url).pathname, `/${icon.src}`, icon.from);
            if (named.sizes && named.sizes !== 'any') assert.equal(named.sizes, `${icon.size}x${icon.size}`, icon.src);
            const drawn = await game.page.evaluate(async (url) => {
                const image = new Image();
                image.src = url;
                await image.decode();
                const canvas = document.createElement('canvas');
                canvas.width = image.naturalWidth;
                canvas.height = image.naturalHeight;
                const context = canvas.getContext('2d');
                context.drawImage(image, 0, 0);
                const alpha = (x, y) => context.getImageData(x, y, 1, 1).data[3];
                const w = canvas.width - 1, h = canvas.height - 1;
                return { width: image.naturalWidth, height: image.naturalHeight,
                         cornerAlpha: Math.min(alpha(0, 0), alpha(w, 0), alpha(0, h), alpha(w, h)),
                         middleAlpha: alpha(w >> 1, h >> 1) };
            }, url);
            assert.deepEqual([drawn.width, drawn.height], [icon.size, icon.size], `${icon.src}'s size`);
            assert.equal(drawn.middleAlpha, 255, `${icon.src} is drawn`);
            if (icon.opaque) assert.equal(drawn.cornerAlpha, 255, `${icon.src} is opaque to its corners`);
        }
    } finally {
        await game.close();
    }
});

test('once the worker has cached the site, a reload without a network starts the game', async () => {
    const served = await servedCopy('offline');
    const game = await GamePage.open(browser, 'offline-start');
    try {
        const started = Date.now();
        await game.page.goto(served.url);
        await mainMenu(game);
        await answerConsent(game);
        const build = await offlineReady(game, 'the site to be cached');
        figures.loadToOfflineReadyMs = Date.now() - started;

        // One cache, named by the build, holding exactly the site's files with all their bytes.
        const all = await caches(game);
        assert.deepEqual(Object.keys(all), [`breakfast-${build}`]);
        const cached = Object.fromEntries(Object.entries(all[`breakfast-${build}`]).map(([url, bytes]) => {
            const address = new URL(url);
            assert.equal(address.origin, new URL(served.siteUrl).origin, `${url} is of the site`);
            assert.equal(address.search, '', `${url} has no query`);
            return [address.pathname.slice(1), bytes];
        }));
        assert.deepEqual(cached, siteFiles(served.folder));
        figures.cachedBytes = Object.values(cached).reduce((sum, bytes) => sum + bytes, 0);

        await cutOff(game, served);
        const reloaded = Date.now();
        await game.page.reload();
        const s = await mainMenu(game);
        figures.offlineReloadToMainMenuMs = Date.now() - reloaded;
        assert.ok(s.buttons.some((b) => b.name === 'PlayButton'), 'the menu can be played');
        // The loader read every file whole from the cache.
        const loader = await game.page.evaluate(() => window.breakfastLoader.state());
        for (const [name, file] of Object.entries(loader.files)) {
            assert.equal(file.state, 'done', name);
            assert.equal(file.received, cached[name], `${name}: all its bytes`);
        }
        assert.equal(await game.page.evaluate(() => document.documentElement.dataset.offlineBuild), build);
        await game.screenshot('offline-start.png');
        // And the game plays on from it.
        await game.tap('PlayButton', 'touch');
        await game.screen('CookingEgg');
    } finally {
        await game.close();
    }
});

test('a rebuilt site replaces the cache at the next visit, and the next start offline is the new build', async () => {
    const served = await servedCopy('rebuilt');
    const game = await GamePage.open(browser, 'offline-rebuilt');
    try {
        await game.page.goto(served.url);
        await mainMenu(game);
        const oldBuild = await offlineReady(game, 'the first build to be cached');

        // The rebuild: a changed page, and the site's worker written again as the build does it.
        const index = path.join(served.folder, 'index.html');
        fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
            .replace('<head>', '<head>\n<meta name="breakfast-build" content="rebuilt">'));
        const gameFiles = Object.keys(JSON.parse(fs.readFileSync(path.join(served.folder, 'files.json'))).files);
        const pageFiles = Object.keys(siteFiles(served.folder)).filter((name) => name !== 'files.json' &&
                                                                          !gameFiles.includes(name));
        execFileSync('cmake', [`-DSITE=${served.folder}`, `-DTEMPLATE=${path.join(root, 'web/service-worker.js')}`,
                               `-DPAGE_FILES=${pageFiles.join(',')}`, '-P', path.join(root, 'web/offline-cache.cmake')]);

        await game.page.reload();
        await mainMenu(game);
        const newBuild = await offlineReady(game, 'the rebuilt site to be cached', oldBuild);
        assert.deepEqual(Object.keys(await caches(game)), [`breakfast-${newBuild}`], 'the old cache is gone');

        await cutOff(game, served);
        await game.page.reload();
        await mainMenu(game);
        assert.equal(await game.page.evaluate(() => document.querySelector('meta[name="breakfast-build"]')?.content),
                     'rebuilt');
    } finally {
        await game.close();
    }
});

// A phone reaches the site by the machine's name or address on the home network, which is no
// secure context over http: there the page has no service worker and the game starts without
// one, saying so in one info line; over https with a certificate the browser trusts (made by
// make-test-certificate for that name) the worker caches the site. The name is mapped to this
// machine inside the browser, and the browser trusts that certificate's key as a phone trusts the
// authority once it is installed.
const networkName = 'breakfast.test';
const secureCases = [
    { name: 'over http by a network name the game starts without a worker and says why', https: false },
    { name: 'over https by a network name with a trusted certificate the worker caches the site', https: true },
];

for (const kase of secureCases) {
    test(kase.name, async () => {
        const certificates = path.join(copies, 'certificate');
        if (!fs.existsSync(path.join(certificates, 'server.pem')))
            execFileSync(path.join(root, 'tools/config-server/make-test-certificate'), [certificates, networkName]);
        const tls = { cert: path.join(certificates, 'server.pem'), key: path.join(certificates, 'server.key') };
        const served = await servedCopy(kase.https ? 'https' : 'http');
        const spki = crypto.createHash('sha256').update(
            crypto.createPublicKey(fs.readFileSync(tls.key)).export({ type: 'spki', format: 'der' })).digest('base64');
        const named = await launchBrowser({ extraArgs: [`--host-resolver-rules=MAP ${networkName} 127.0.0.1`,
                                                         `--ignore-certificate-errors-spki-list=${spki}`] });
        try {
            const game = await GamePage.open(named, `offline-${kase.https ? 'https' : 'http'}`);
            const infos = [];
            game.page.on('console', (message) => { if (message.type() === 'info') infos.push(message.text()); });
            const address = new URL(served.siteUrl);
            address.hostname = networkName;
            if (kase.https) {
                // The same folder over https, on its own port.
                const secure = await startSite({ folder: served.folder, tls });
                address.port = new URL(secure.siteUrl).port;
                address.protocol = 'https:';
            }
            await game.page.goto(address.href);
            await mainMenu(game);
            assert.equal(await game.page.evaluate(() => window.isSecureContext), kase.https);
            if (kase.https) {
                await offlineReady(game, 'the site to be cached over https');
            } else {
                assert.equal(await game.page.evaluate(() => 'serviceWorker' in navigator), false);
                assert.ok(infos.some((text) => text.startsWith('web: no offline play')), infos.join('\n'));
            }
            assert.deepEqual(game.consoleProblems, []);
            await game.close();
        } finally {
            await named.close();
        }
    });
}
