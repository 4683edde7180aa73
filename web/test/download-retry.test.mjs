// The page's loader (web/loader.js) under failing downloads: for each case of the table the
// game's files are served through page.route, some of them failing on their first request (a
// network error, an HTTP error, or a request never answered, which the loader gives up on after
// its stall time). The retry picture must show (body[data-loading="retry"]), the game must then
// start on its own, and each file must be asked for exactly as often as the case says: once, or
// twice when its first request failed, so the bytes of the files that did arrive are kept. A
// tap on the retry picture tries again at once (a back-off of ten minutes in that case). The
// progress runs over the total of the three files (files.json) from the first byte; without
// files.json the game starts all the same. Screenshots: <out>/loading.png while a file stalls,
// <out>/retry.png of the retry picture.
// Run by make test-web (see rig.mjs for the arguments).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { GamePage, figuresFile, launchBrowser, site, startSite, stopChildren } from './rig.mjs';

const names = ['breakfast.js', 'breakfast.wasm', 'breakfast.data'];
const sizes = Object.fromEntries(names.map((name) => [name, fs.statSync(path.join(site, name)).size]));
const siteTotal = names.reduce((sum, name) => sum + sizes[name], 0);

// faults: what each file's first request meets. photo: the screenshot the case takes.
// times: the loader's times for the case (window.breakfastLoaderTimes).
const cases = [
    { name: 'every file fails once with a network error',
      faults: { 'breakfast.js': 'abort', 'breakfast.wasm': 'abort', 'breakfast.data': 'abort' },
      photo: 'retry' },
    { name: 'the program meets an HTTP error', faults: { 'breakfast.wasm': 'http' } },
    { name: 'the data stalls while the others arrive', faults: { 'breakfast.data': 'stall' },
      photo: 'loading' },
    { name: 'a tap on the retry picture tries again at once', faults: { 'breakfast.js': 'abort' },
      times: { backoffMs: [600000] }, tap: true },
    { name: 'without files.json the game starts all the same', faults: {}, noManifest: true },
];

const { figures, write: writeFigures } = figuresFile('download-retry');
let browser;
let siteUrl;

before(async () => {
    ({ url: siteUrl } = await startSite());
    browser = await launchBrowser();
});

after(async () => {
    await browser?.close();
    stopChildren();
    writeFigures();
});

const fileName = (url) => new URL(url).pathname.split('/').pop();
const loaderState = (game) => game.page.evaluate(() => window.breakfastLoader.state());
const phaseIs = (game, phase, timeout = 30000) => game.page.waitForFunction(
    (wanted) => document.body.dataset.loading === wanted, phase, { timeout, polling: 50 });

for (const kase of cases) {
    test(kase.name, async () => {
        const game = await GamePage.open(browser, `download-${kase.name.replace(/[^a-z]+/gi, '-')}`);
        const requests = Object.fromEntries(names.map((name) => [name, 0]));
        // The second requests wait until the test has looked at the retry picture.
        let releaseRetries;
        const retriesReleased = new Promise((resolve) => { releaseRetries = resolve; });
        try {
            if (kase.times)
                await game.page.addInitScript((times) => { window.breakfastLoaderTimes = times; }, kase.times);
            if (kase.noManifest)
                await game.page.route((url) => fileName(url) === 'files.json',
                                      (route) => route.fulfill({ status: 404, body: '' }));
            await game.page.route((url) => names.includes(fileName(url)), async (route) => {
                const name = fileName(route.request().url());
                const count = ++requests[name];
                const fault = count === 1 ? kase.faults[name] : undefined;
                if (fault === 'abort') return route.abort('failed');
                if (fault === 'http') return route.fulfill({ status: 503, body: '' });
                if (fault === 'stall') return undefined;  // never answered
                if (count > 1) await retriesReleased;
                return route.continue().catch(() => {});  // the page may be gone
            });

            const start = Date.now();
            await game.page.goto(siteUrl);
            assert.equal(await game.page.evaluate(() => document.getElementById('status')), null,
                         'no loading text on the page');
            if (kase.photo === 'loading') {
                await game.page.waitForFunction(
                    () => ['breakfast.js', 'breakfast.wasm'].every(
                        (name) => window.breakfastLoader.state().files[name].state === 'done'),
                    null, { timeout: 30000, polling: 50 });
                const loading = await loaderState(game);
                assert.equal(loading.phase, 'progress');
                assert.equal(loading.total, siteTotal, 'progress over every file from the first byte');
                assert.equal(loading.received, sizes['breakfast.js'] + sizes['breakfast.wasm']);
                await game.screenshot('loading.png');
            }

            const failing = Object.keys(kase.faults);
            if (failing.length > 0) {
                await phaseIs(game, 'retry', 20000);
                figures[`${kase.name}: retry shown ms`] = Date.now() - start;
                await game.page.waitForFunction(
                    (failing) => failing.every((name) => window.breakfastLoader.state().files[name].failures === 1),
                    failing, { timeout: 20000, polling: 50 });
                const shown = await loaderState(game);
                assert.equal(shown.phase, 'retry');
                assert.equal(shown.total, siteTotal);
                // The retry button is on the page, big enough for a small finger.
                const box = await game.page.locator('#loading .retry').boundingBox();
                assert.ok(box && box.width >= 80 && box.height >= 80, `retry button ${JSON.stringify(box)}`);
                if (kase.photo === 'retry') await game.screenshot('retry.png');
                if (kase.tap) await game.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
                releaseRetries();
            }

            const s = await game.screen('MainMenu');
            figures[`${kase.name}: main menu ms`] = Date.now() - start;
            assert.ok(s.frame > 0);
            await phaseIs(game, 'done');
            await game.page.waitForFunction(() => !document.getElementById('loading'), null, { timeout: 5000 });
            const expected = Object.fromEntries(names.map((name) => [name, kase.faults[name] ? 2 : 1]));
            assert.deepEqual(requests, expected, 'requests of each file');
            assert.deepEqual(game.consoleProblems, []);
        } finally {
            releaseRetries();
            await game.close();
        }
    });
}
