// The browser test's rig, shared by every web/test/*.test.mjs: serves the browser build on
// 127.0.0.1, starts the local configuration server, launches Debian's chromium (headless)
// through playwright-core, and drives one game page by the page's read-only hook
// (window.breakfast, see app/browser/PageHook.h): waiting for states, tapping buttons where the
// hook says they are, with the mouse or a finger, closing interstitials in the way and playing a
// frying station's steps. Figures go to the results folder; they are reported, never asserted.
//
// Each test file is run as: node web/test/NAME.test.mjs --site DIR --out DIR --modules DIR
//                                [--config-server PATH]
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const options = Object.fromEntries(
    process.argv.slice(2).reduce((pairs, word, i, all) => {
        if (word.startsWith('--')) pairs.push([word.slice(2), all[i + 1]]);
        return pairs;
    }, []));
export const site = path.resolve(options.site ?? 'build-web/site');
export const out = path.resolve(options.out ?? 'build-web/test-results');
const modules = path.resolve(options.modules ?? 'build-web/npm/node_modules');
const configServer = options['config-server'];
export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
// Loaded when a browser is launched: the other engines' test uses the rest of the rig without it.
const chromium = () => createRequire(path.join(modules, 'index.js'))('playwright-core').chromium;

fs.mkdirSync(out, { recursive: true });
const children = [];

// Starts a program and waits for the line that says where it listens: [address, child].
function startListening(command, args, pattern) {
    return new Promise((resolve, reject) => {
        const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
        children.push(child);
        let text = '';
        child.stdout.on('data', (chunk) => {
            text += chunk;
            const match = text.match(pattern);
            if (match) resolve([match[1], child]);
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

export function folderBytes(folder) {
    return fs.readdirSync(folder, { withFileTypes: true }).reduce((sum, entry) => {
        const full = path.join(folder, entry.name);
        return sum + (entry.isDirectory() ? folderBytes(full) : fs.statSync(full).size);
    }, 0);
}

// The site's address (with ?baseUrl= of the local configuration server when one is given), and
// the site's server (a child process: killing it takes the site off the network). `folder`: a
// copy of the site to serve instead of the build's; `tls`: {cert, key} files to serve https.
export async function startSite({ folder = site, tls = null } = {}) {
    assert.ok(fs.existsSync(path.join(folder, 'index.html')), `no browser build in ${folder} (make web)`);
    const [siteUrl, server] = await startListening('python3',
        [path.join(root, 'web/serve.py'), folder, '--port', '0', '--quiet',
         ...(tls ? ['--tls-cert', tls.cert, '--tls-key', tls.key] : [])],
        /Serving .* at (https?:\/\/127\.0\.0\.1:\d+\/)/);
    let query = '';
    if (configServer) {
        const [configUrl] = await startListening(configServer, ['--port', '0', '--quiet'], /at (http:\/\/\S+\/) /);
        query = `?baseUrl=${encodeURIComponent(configUrl)}`;
    }
    return { siteUrl, url: siteUrl + query, server };
}

// webgl: false starts chromium with WebGL switched off, so the game draws with SDL's software
// renderer on a 2D canvas. extraArgs: more chromium switches (an autoplay policy, say).
export async function launchBrowser({ webgl = true, extraArgs = [] } = {}) {
    const asRoot = process.getuid?.() === 0;
    const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', ...extraArgs];
    // Headless chromium has no GPU here: WebGL comes from SwiftShader, which must be allowed.
    if (webgl) args.push('--use-angle=swiftshader', '--enable-unsafe-swiftshader');
    else args.push('--disable-webgl', '--disable-webgl2', '--disable-gpu');
    return chromium().launch({
        executablePath: findChromium(),
        headless: true,
        chromiumSandbox: !asRoot,  // chromium refuses to start as root with its sandbox
        args,
    });
}

export function stopChildren() {
    for (const child of children) child.kill('SIGTERM');
}

// One game page in its own browser context, with the hook's helpers bound to it. The console
// goes to <out>/<name>-console.log; `consoleProblems` collects warnings and errors from the page
// and the game's own warning and error lines.
export class GamePage {
    static async open(browser, name, { viewport = { width: 1280, height: 720 }, deviceScaleFactor = 1,
                                       hasTouch = true, isMobile = false } = {}) {
        const context = await browser.newContext({ viewport, deviceScaleFactor, hasTouch, isMobile });
        const game = new GamePage(name, context, await context.newPage());
        return game;
    }

    // Another tab beside `other`, in its browser context: the two share the site's storage.
    static async besides(other, name) {
        return new GamePage(name, other.context, await other.context.newPage(), { ownsContext: false });
    }

    constructor(name, context, page, { ownsContext = true } = {}) {
        this.name = name;
        this.context = context;
        this.page = page;
        this.ownsContext = ownsContext;
        this.consoleProblems = [];
        const log = path.join(out, `${name}-console.log`);
        fs.writeFileSync(log, '');
        page.on('console', (message) => {
            const text = message.text();
            if (text.includes('GL Driver Message')) return;
            fs.appendFileSync(log, text + '\n');
            // The game's own warning and error lines, and the page's scripts' own complaints
            // (not the browser's notes about the libraries' JavaScript, say a deprecation).
            const gameProblem = /^\[(warning|error)\]/.test(text);
            const fromPage = /\/(index\.html|page\.js|loader\.js)?$/.test(new URL(message.location().url || 'about:x', 'http://x/').pathname);
            if (gameProblem || (fromPage && (message.type() === 'error' || message.type() === 'warning')))
                this.consoleProblems.push(`${message.type()}: ${text}`);
        });
        page.on('pageerror', (error) => {
            fs.appendFileSync(log, `page error: ${error.message}\n`);
            this.consoleProblems.push(`page error: ${error.message}`);
        });
    }

    close() { return this.ownsContext ? this.context.close() : this.page.close(); }
    state() { return this.page.evaluate(() => window.breakfast.state()); }
    // In CSS pixels, so a ratio-3 phone's picture is as large as its viewport.
    screenshot(file) { return this.page.screenshot({ path: path.join(out, file), scale: 'css' }); }

    // Waits until the hook's state passes `check` (a function of the state, run in the page).
    async waitFor(check, what, timeout = 30000) {
        try {
            await this.page.waitForFunction(
                (source) => window.breakfast && new Function('s', `return (${source})(s)`)(window.breakfast.state()),
                check.toString(), { timeout, polling: 50 });
        } catch (error) {
            const now = await this.state().catch(() => null);
            throw new Error(`${this.name}: waiting for ${what}: ${error.message}\nlast state: ${JSON.stringify(now)}`);
        }
        return this.state();
    }

    // A point of the window (windowX, windowY from the hook) as a point of the page.
    pagePoint(windowX, windowY) {
        return this.page.evaluate(([x, y]) => window.breakfast.pagePoint(x, y), [windowX, windowY]);
    }

    // A point of the window tapped with the mouse or a finger.
    async tapAt(windowX, windowY, by = 'mouse') {
        const point = await this.pagePoint(windowX, windowY);
        if (by === 'touch') await this.page.touchscreen.tap(point.x, point.y);
        else await this.page.mouse.click(point.x, point.y);
        return point;
    }

    // Closes the interstitial house ad that came up in the way, by its close button.
    async closeInterstitial(s) {
        if (s.ad?.kind !== 'Interstitial') return false;
        await this.tapAt(s.ad.closeButton.windowX, s.ad.closeButton.windowY);
        await this.waitFor((s) => s.ad === null || s.ad.kind !== 'Interstitial', 'the interstitial to close');
        return true;
    }

    // Taps a button where the hook says it is; an interstitial that covers it is closed first.
    async tap(name, by = 'mouse') {
        for (;;) {
            const s = await this.waitFor(
                new Function('s', `return s.ad?.kind === 'Interstitial' ||
                    s.buttons.some((b) => b.name === ${JSON.stringify(name)} && b.enabled);`),
                `button ${name}`);
            if (await this.closeInterstitial(s)) continue;
            const button = s.buttons.find((b) => b.name === name);
            await this.tapAt(button.windowX, button.windowY, by);
            return s.frame;
        }
    }

    // Answers the grown-ups' gate (before the consent question and every link out of the game)
    // as a grown-up reads it: the buttons the hook names for its question, tapped in order.
    async passGate(by = 'mouse') {
        const s = await this.waitFor((s) => s.gate !== null, "the grown-ups' gate");
        for (const name of s.gate.answer) await this.tap(name, by);
        return this.waitFor((s) => s.gate === null, 'the gate to let through');
    }

    // Waits until the named button is gone or no longer tappable: the step it stands for took.
    stepDone(name) {
        return this.waitFor(
            new Function('s', `return !s.buttons.some((b) => b.name === ${JSON.stringify(name)} && b.enabled);`),
            `${name} to be done`);
    }

    // Waits for the named screen; an interstitial that comes up on the way is closed.
    async screen(name, timeout) {
        for (;;) {
            const s = await this.waitFor(new Function('s',
                `return s.screen === ${JSON.stringify(name)} || s.ad?.kind === 'Interstitial';`), name, timeout);
            if (!(await this.closeInterstitial(s))) return s;
        }
    }

    // Plays a frying station's six steps and its next button; the station that follows comes up.
    async playStation(screen, first, second, nextScreen, by = 'touch') {
        for (const step of ['oilBtn', 'onBtn', first, second, 'saltBtn', 'pepperBtn']) {
            await this.tap(step, by);
            assert.equal((await this.stepDone(step)).screen, screen);
        }
        await this.waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the next button', 20000);
        await this.tap('nextBtn', by);
        return this.screen(nextScreen);
    }

    // From the main menu through the three stations, the toaster and a plate to the decoration
    // screen, every tap by `by`.
    async playToDecoration(by = 'touch') {
        await this.tap('PlayButton', by);
        await this.screen('CookingEgg');
        await this.playStation('CookingEgg', 'eggBtn', 'eggBtn2', 'CookingBacon', by);
        await this.playStation('CookingBacon', 'bacon1Btn', 'bacon2Btn', 'CookingSausage', by);
        await this.playStation('CookingSausage', 'sausage1Btn', 'sausage2Btn', 'Toster', by);
        await this.tap('onBtn', by);
        await this.stepDone('onBtn');
        await this.waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the toast', 20000);
        await this.tap('nextBtn', by);
        await this.screen('PlateSelection');
        await this.tap('3', by);
        await this.tap('nextBtn', by);
        return this.screen('Decoration');
    }

    // Offers the locked decoration item of the named button for the rewarded house ad, watches
    // the ad to the end of its countdown and closes it; returns the state once the item shows
    // unlocked. The item's window must be open.
    async unlockByRewardedAd(buttonName, by = 'touch') {
        const item = (await this.state()).buttons.find((b) => b.name === buttonName && b.item).item;
        await this.waitFor((s) => s.rewardedReady, 'a rewarded video to be ready');
        await this.tap(buttonName, by);
        await this.waitFor((s) => s.ad?.kind === 'RewardedVideo', 'the rewarded house ad');
        const s = await this.waitFor((s) => s.ad?.countdownFinished, 'the countdown to finish', 20000);
        await this.tapAt(s.ad.closeButton.windowX, s.ad.closeButton.windowY);
        return this.waitFor(new Function('s', `return s.ad === null && s.storedLocks['${item}'] === false;`),
                            `${item} to unlock`);
    }

    // Mean time between animation frames over `ms`, in milliseconds.
    animationFrameMs(ms) {
        return this.page.evaluate((span) => new Promise((resolve) => {
            const stamps = [];
            const step = (t) => {
                stamps.push(t);
                if (t - stamps[0] < span) requestAnimationFrame(step);
                else resolve((stamps.at(-1) - stamps[0]) / (stamps.length - 1));
            };
            requestAnimationFrame(step);
        }), ms);
    }
}

// Figures of one test file, written to <out>/<name>-figures.json at the end.
export function figuresFile(name) {
    const figures = {};
    return {
        figures,
        write() {
            fs.writeFileSync(path.join(out, `${name}-figures.json`), JSON.stringify(figures, null, 2) + '\n');
            console.log(`${name} figures:`, JSON.stringify(figures));
        },
    };
}
