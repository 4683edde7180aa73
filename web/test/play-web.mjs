// The browser test: serves the browser build on 127.0.0.1, starts the local configuration
// server, and plays the game in Debian's chromium (headless) through playwright-core: the
// consent pop-up is answered, the main menu's play button and every step of the three frying
// stations, the toaster and the plate selection are tapped at the points the page's read-only
// hook gives for them (window.breakfast, see app/browser/PageHook.h), the menus by mouse and the
// stations' steps by finger, and the game's state is checked through the hook after each step.
// On the decoration screen a locked item is offered for the rewarded house ad: closed early it
// pays nothing, watched to the end of its countdown and closed it unlocks the item. A reload
// must keep both the consent answer (no pop-up again) and the unlocked item.
// Screenshots and the measured figures go to the results folder; figures are reported, never
// asserted.
//
// Usage: node web/test/play-web.mjs --site DIR --out DIR --modules DIR --config-server PATH
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const options = Object.fromEntries(
    process.argv.slice(2).reduce((pairs, word, i, all) => {
        if (word.startsWith('--')) pairs.push([word.slice(2), all[i + 1]]);
        return pairs;
    }, []));
const site = path.resolve(options.site ?? 'build-web/site');
const out = path.resolve(options.out ?? 'build-web/test-results');
const modules = path.resolve(options.modules ?? 'build-web/npm/node_modules');
const configServer = options['config-server'];
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const { chromium } = createRequire(path.join(modules, 'index.js'))('playwright-core');

fs.mkdirSync(out, { recursive: true });
const figures = {};
const children = [];
let browser;
let page;
let baseUrl;

// Starts a program and waits for the line that says where it listens.
function startListening(command, args, pattern) {
    return new Promise((resolve, reject) => {
        const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
        children.push(child);
        let text = '';
        child.stdout.on('data', (chunk) => {
            text += chunk;
            const match = text.match(pattern);
            if (match) resolve(match[1]);
        });
        child.on('exit', (code) => reject(new Error(`${command} ended (${code}) before listening`)));
    });
}

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('which', [name], { encoding: 'utf8' }).trim();
        } catch { /* next */ }
    }
    throw new Error('no chromium on PATH (scripts/install-deps web-test installs it)');
}

const state = () => page.evaluate(() => window.breakfast.state());

// Waits until the hook's state passes `check` (a function of the state, run in the page).
async function waitFor(check, what, timeout = 30000) {
    try {
        await page.waitForFunction(
            (source) => window.breakfast && new Function('s', `return (${source})(s)`)(window.breakfast.state()),
            check.toString(), { timeout, polling: 50 });
    } catch (error) {
        const now = await state().catch(() => null);
        throw new Error(`waiting for ${what}: ${error.message}\nlast state: ${JSON.stringify(now)}`);
    }
    return state();
}

// A point of the window (windowX, windowY from the hook) tapped with the mouse or a finger.
async function tapAt(windowX, windowY, by = 'mouse') {
    const point = await page.evaluate(([x, y]) => window.breakfast.pagePoint(x, y), [windowX, windowY]);
    if (by === 'touch') await page.touchscreen.tap(point.x, point.y);
    else await page.mouse.click(point.x, point.y);
}

// Closes the interstitial house ads that come up in the way, by their close buttons.
async function closeInterstitial(s) {
    if (s.ad?.kind !== 'Interstitial') return false;
    await tapAt(s.ad.closeButton.windowX, s.ad.closeButton.windowY);
    await waitFor((s) => s.ad === null || s.ad.kind !== 'Interstitial', 'the interstitial to close');
    return true;
}

// Taps a button where the hook says it is, with the mouse or a finger; an interstitial that
// covers it is closed first.
async function tap(name, by = 'mouse') {
    for (;;) {
        const s = await waitFor(
            new Function('s', `return s.ad?.kind === 'Interstitial' ||
                s.buttons.some((b) => b.name === ${JSON.stringify(name)} && b.enabled);`),
            `button ${name}`);
        if (await closeInterstitial(s)) continue;
        const button = s.buttons.find((b) => b.name === name);
        await tapAt(button.windowX, button.windowY, by);
        return s.frame;
    }
}

// Waits until the named button is gone or no longer tappable: the step it stands for took.
const stepDone = (name) => waitFor(
    new Function('s', `return !s.buttons.some((b) => b.name === ${JSON.stringify(name)} && b.enabled);`),
    `${name} to be done`);

// Plays a frying station's six steps and its next button; the station that follows comes up.
async function playStation(screen, first, second, nextScreen) {
    for (const step of ['oilBtn', 'onBtn', first, second, 'saltBtn', 'pepperBtn']) {
        await tap(step, 'touch');
        assert.equal((await stepDone(step)).screen, screen);
    }
    await waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the next button', 20000);
    await tap('nextBtn');
    return waitFor(new Function('s', `return s.screen === ${JSON.stringify(nextScreen)};`), nextScreen);
}

// Mean time between animation frames over `ms`, in milliseconds.
const animationFrameMs = (ms) => page.evaluate((span) => new Promise((resolve) => {
    const stamps = [];
    const step = (t) => {
        stamps.push(t);
        if (t - stamps[0] < span) requestAnimationFrame(step);
        else resolve((stamps.at(-1) - stamps[0]) / (stamps.length - 1));
    };
    requestAnimationFrame(step);
}), ms);

function folderBytes(folder) {
    return fs.readdirSync(folder, { withFileTypes: true }).reduce((sum, entry) => {
        const full = path.join(folder, entry.name);
        return sum + (entry.isDirectory() ? folderBytes(full) : fs.statSync(full).size);
    }, 0);
}

before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no browser build in ${site} (make web)`);
    figures.siteBytes = folderBytes(site);
    const siteUrl = await startListening('python3', [path.join(root, 'web/serve.py'), site, '--port', '0', '--quiet'],
        /Serving .* at (http:\/\/127\.0\.0\.1:\d+\/)/);
    let query = '';
    if (configServer) {
        const configUrl = await startListening(configServer, ['--port', '0', '--quiet'], /at (http:\/\/\S+\/) /);
        query = `?baseUrl=${encodeURIComponent(configUrl)}`;
    }
    baseUrl = siteUrl + query;
    const asRoot = process.getuid?.() === 0;
    browser = await chromium.launch({
        executablePath: findChromium(),
        headless: true,
        chromiumSandbox: !asRoot,  // chromium refuses to start as root with its sandbox
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'],
    });
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
    page = await context.newPage();
    page.on('console', (message) => {
        const text = message.text();
        if (!text.includes('GL Driver Message')) fs.appendFileSync(path.join(out, 'console.log'), text + '\n');
    });
    page.on('pageerror', (error) => fs.appendFileSync(path.join(out, 'console.log'), `page error: ${error.message}\n`));
    fs.writeFileSync(path.join(out, 'console.log'), '');
});

after(async () => {
    await browser?.close();
    for (const child of children) child.kill('SIGTERM');
    fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    console.log('browser figures:', JSON.stringify(figures));
});

test('the first visit asks for consent over the main menu; a tap answers it', async () => {
    await page.goto(baseUrl);
    const s = await waitFor((s) => s.askingConsent && s.screen === 'MainMenu', 'the consent pop-up');
    assert.equal(s.depth, 1);
    assert.ok(s.buttons.some((b) => b.name === 'Button_Yes'));
    // The pop-up is modal: nothing of the menu below it can be tapped.
    assert.ok(!s.buttons.some((b) => b.name === 'PlayButton'));
    figures.loadToMainMenuFirstFrameMs = (await state()).firstMenuFrameMs;
    await page.screenshot({ path: path.join(out, '01-consent.png') });
    await tap('Button_Yes');
    const answered = await waitFor((s) => !s.askingConsent, 'the pop-up to close');
    assert.equal(answered.screen, 'MainMenu');
});

test('play opens the egg station, whose steps are played by taps up to the next station', async () => {
    await tap('PlayButton');
    let s = await waitFor((s) => s.screen === 'CookingEgg', 'the egg station');
    assert.equal(s.depth, 2);
    for (const step of ['oilBtn', 'onBtn', 'eggBtn', 'eggBtn2', 'saltBtn', 'pepperBtn']) {
        await tap(step, 'touch');
        // The step took: its button goes (or stops being tappable) and the station stays.
        s = await stepDone(step);
        assert.equal(s.screen, 'CookingEgg');
    }
    // Frame time of the frying station while its pan sizzles and the next button waits.
    figures.fryingStationRunFrameMs = (await state()).frameMs;
    figures.fryingStationAnimationFrameMs = await animationFrameMs(2000);
    await waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the next button', 20000);
    await page.screenshot({ path: path.join(out, '02-egg-station-done.png') });
    await tap('nextBtn');
    s = await waitFor((s) => s.screen === 'CookingBacon', 'the bacon station');
    assert.equal(s.depth, 3);
    await page.screenshot({ path: path.join(out, '03-bacon-station.png') });
});

test('the bacon and sausage stations, the toaster and a plate lead to the decoration screen', async () => {
    let s = await playStation('CookingBacon', 'bacon1Btn', 'bacon2Btn', 'CookingSausage');
    s = await playStation('CookingSausage', 'sausage1Btn', 'sausage2Btn', 'Toster');
    await tap('onBtn', 'touch');
    await stepDone('onBtn');
    await waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the toast', 20000);
    await tap('nextBtn');
    s = await waitFor((s) => s.screen === 'PlateSelection', 'the plate selection');
    await tap('3', 'touch');
    await tap('nextBtn');
    s = await waitFor((s) => s.screen === 'Decoration', 'the decoration screen');
    // Each screen of the road is one deeper: menu, three stations, toaster, plates, decoration.
    assert.equal(s.depth, 7);
    await page.screenshot({ path: path.join(out, '05-decoration.png') });
});

// The item the rewarded ad unlocks, and one that must stay locked, by preference key.
let unlocked;
let stillLocked;

test('a locked item: the rewarded ad closed early pays nothing, watched to its end it unlocks the item', async () => {
    await tap('FruitsButton');
    let s = await waitFor((s) => s.buttons.filter((b) => b.item && b.locked).length >= 2,
        'the fruits window with locked items');
    const locked = s.buttons.filter((b) => b.item && b.locked).sort((a, b) => Number(a.name) - Number(b.name));
    const item = locked[0];
    unlocked = item.item;
    stillLocked = locked[1].item;
    assert.equal(item.lockShown, true, 'a locked item shows its lock');
    assert.equal(s.storedLocks[unlocked], true);
    // Only the first two items of a catalog come unlocked.
    assert.equal(s.storedLocks[s.buttons.find((b) => b.name === '1' && b.item).item], false);

    const offerVideo = async () => {
        await waitFor((s) => s.rewardedReady, 'a rewarded video to be ready');
        await tap(item.name, 'touch');
        return waitFor((s) => s.ad?.kind === 'RewardedVideo', 'the rewarded house ad');
    };
    const closeAd = async (ad) => {
        await tapAt(ad.closeButton.windowX, ad.closeButton.windowY);
        return waitFor((s) => s.ad === null, 'the rewarded ad to close');
    };

    // Closed while its countdown runs: a skip, the item stays locked.
    s = await offerVideo();
    assert.equal(s.ad.countdownFinished, false);
    assert.deepEqual(s.buttons, [], 'the ad covers the screen: nothing below it can be tapped');
    s = await closeAd(s.ad);
    assert.equal(s.screen, 'Decoration');
    assert.equal(s.storedLocks[unlocked], true, 'a skipped ad unlocks nothing');
    const stillShown = await waitFor(new Function('s', `return s.buttons.some((b) => b.item === '${unlocked}');`),
        'the item button after the skip');
    assert.equal(stillShown.buttons.find((b) => b.item === unlocked).lockShown, true);

    // Watched until its countdown has finished, then closed: the reward unlocks the item.
    s = await offerVideo();
    s = await waitFor((s) => s.ad?.countdownFinished, 'the countdown to finish', 20000);
    await page.screenshot({ path: path.join(out, '06-rewarded-ad-done.png') });
    await closeAd(s.ad);
    s = await waitFor(new Function('s', `return s.storedLocks['${unlocked}'] === false &&
        s.buttons.some((b) => b.item === '${unlocked}' && !b.locked && !b.lockShown);`), 'the item to unlock');
    assert.equal(s.storedLocks[stillLocked], true, 'only the item offered is unlocked');
    await page.screenshot({ path: path.join(out, '07-item-unlocked.png') });
    // Written through to the browser's storage before the page goes.
    await waitFor((s) => s.saved, 'the preferences to be saved');
});

test('A reload keeps an unlocked item unlocked and does not ask for consent again', async () => {
    assert.ok(unlocked, 'an item was unlocked before the reload');
    await page.reload();
    const s = await waitFor((s) => s.screen === 'MainMenu' && s.frame > 30, 'the main menu after the reload');
    assert.equal(s.askingConsent, false);
    assert.equal(s.depth, 1);
    assert.ok(s.buttons.some((b) => b.name === 'PlayButton'), 'the menu can be played at once');
    assert.equal(s.storedLocks[unlocked], false, `${unlocked} is still unlocked`);
    assert.equal(s.storedLocks[stillLocked], true, `${stillLocked} is still locked`);
    await page.screenshot({ path: path.join(out, '08-after-reload.png') });
});
