// One game page in another browser engine, driven through the page's read-only hook
// (window.breakfast, see app/browser/PageHook.h) by whatever driver that engine has. A driver is
// {evaluate(source, arg), tapPage(x, y, by), drainConsole(), navigate(url), screenshot(file),
// close()}: `source` is a function's text run in the page, `by` is 'mouse' or 'touch', and
// drainConsole() gives the page's console lines seen since its last call as {type, text}. The
// states are polled from here, so the same road runs over WebDriver BiDi and over plain WebDriver
// alike.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class EngineGame {
    constructor(name, driver, out) {
        this.name = name;
        this.driver = driver;
        this.out = out;
        this.consoleLines = [];
        this.consoleProblems = [];
        this.log = path.join(out, `${name}-console.log`);
        fs.writeFileSync(this.log, '');
    }

    // Reads what the console got since the last read: every line to the log; the game's own
    // warnings and errors, and any warning, error or uncaught error of the page's scripts (these
    // drivers do not tell which script wrote a line), to the problems.
    async readConsole() {
        for (const line of await this.driver.drainConsole().catch(() => [])) {
            fs.appendFileSync(this.log, `${line.type}: ${line.text}\n`);
            this.consoleLines.push(line);
            const gameProblem = /^\[(warning|error)\]/.test(line.text);
            if (gameProblem || ['pageerror', 'error', 'warn', 'warning'].includes(line.type))
                this.consoleProblems.push(`${line.type}: ${line.text}`);
        }
    }

    evaluate(source, arg) { return this.driver.evaluate(source.toString(), arg); }
    state() { return this.evaluate(() => (window.breakfast ? window.breakfast.state() : null)); }
    screenshot(file) { return this.driver.screenshot(path.join(this.out, `${this.name}-${file}`)); }

    async navigate(url) {
        await this.readConsole();
        await this.driver.navigate(url);
    }

    // Polls the hook's state until it passes `check` (run here, on the state).
    async waitFor(check, what, timeout = 30000) {
        const deadline = Date.now() + timeout;
        let last = null;
        for (;;) {
            last = await this.state().catch(() => null);  // null while a page is coming
            await this.readConsole();
            if (last && check(last)) return last;
            if (Date.now() > deadline)
                throw new Error(`${this.name}: waiting for ${what} (${timeout} ms)\nlast state: ${
                    JSON.stringify(last)?.slice(0, 2000)}`);
            await sleep(100);
        }
    }

    // A point of the window (windowX, windowY from the hook) tapped; the page point it was.
    async tapAt(windowX, windowY, by) {
        const point = await this.evaluate(([x, y]) => window.breakfast.pagePoint(x, y), [windowX, windowY]);
        await this.driver.tapPage(point.x, point.y, by);
        return point;
    }

    async closeInterstitial(s) {
        if (s.ad?.kind !== 'Interstitial') return false;
        await this.tapAt(s.ad.closeButton.windowX, s.ad.closeButton.windowY, 'mouse');
        await this.waitFor((s) => s.ad === null || s.ad.kind !== 'Interstitial', 'the interstitial to close');
        return true;
    }

    // Taps a button where the hook says it is (an interstitial in the way is closed first); the
    // page point tapped.
    async tap(name, by) {
        for (;;) {
            const s = await this.waitFor((s) => s.ad?.kind === 'Interstitial' ||
                                         s.buttons.some((b) => b.name === name && b.enabled), `button ${name}`);
            if (await this.closeInterstitial(s)) continue;
            const button = s.buttons.find((b) => b.name === name);
            return this.tapAt(button.windowX, button.windowY, by);
        }
    }

    stepDone(name) {
        return this.waitFor((s) => !s.buttons.some((b) => b.name === name && b.enabled), `${name} to be done`);
    }

    async screen(name, timeout) {
        for (;;) {
            const s = await this.waitFor((s) => s.screen === name || s.ad?.kind === 'Interstitial', name, timeout);
            if (!(await this.closeInterstitial(s))) return s;
        }
    }

    async passGate(by) {
        const s = await this.waitFor((s) => s.gate !== null, "the grown-ups' gate");
        for (const name of s.gate.answer) await this.tap(name, by);
        return this.waitFor((s) => s.gate === null, 'the gate to let through');
    }

    // A frying station's six steps by `by`; then its next button by `nextBy`, and the station
    // that follows comes up (within `timeout`). The page point of the next button's tap.
    async playStation(screen, first, second, nextScreen, by, nextBy = by, timeout = 30000) {
        for (const step of ['oilBtn', 'onBtn', first, second, 'saltBtn', 'pepperBtn']) {
            await this.tap(step, by);
            assert.equal((await this.stepDone(step)).screen, screen);
        }
        await this.waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the next button', 20000);
        const point = await this.tap('nextBtn', nextBy);
        await this.screen(nextScreen, timeout);
        return point;
    }

    // Where the site's service worker stands: whether it controls the page and has every file.
    offline() {
        return this.evaluate(() => ({ controlled: !!navigator.serviceWorker?.controller,
                                      ...document.documentElement.dataset }));
    }

    async waitOfflineReady(timeout = 60000) {
        const deadline = Date.now() + timeout;
        for (;;) {
            const now = await this.offline().catch(() => null);
            if (now?.controlled && now.offlineReady === 'yes') return now.offlineBuild;
            if (Date.now() > deadline) throw new Error(`${this.name}: the site to be cached: ${JSON.stringify(now)}`);
            await sleep(200);
        }
    }

    // The renderer SDL chose, from the game's own line ("render: the window draws with ...").
    renderer() {
        for (const line of this.consoleLines) {
            const match = line.text.match(/render: the window draws with (.*)$/);
            if (match) return match[1];
        }
        return null;
    }

    close() { return this.driver.close(); }
}
