// Debian's firefox-esr (Gecko) driven by puppeteer-core over WebDriver BiDi, as an EngineGame
// driver (see game.mjs). Headless it has no WebGL and the game draws with SDL's software
// renderer; on an X display (Xvfb) it draws with WebGL. Fingers are BiDi's touch pointer actions.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

function findFirefox() {
    if (process.env.FIREFOX) return process.env.FIREFOX;
    for (const name of ['firefox-esr', 'firefox']) {
        try {
            return execFileSync('which', [name], { encoding: 'utf8' }).trim();
        } catch { /* next */ }
    }
    throw new Error('no firefox-esr on PATH (scripts/install-deps web-engines installs it)');
}

// display: an X display (":81") to show the window on, or null for headless.
export async function openGecko({ modules, display = null }) {
    const puppeteer = createRequire(path.join(modules, 'index.js'))('puppeteer-core');
    const env = { ...process.env };
    if (display) env.DISPLAY = display;
    else delete env.DISPLAY;
    const browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: findFirefox(),
        headless: !display,
        env,
        args: ['--width=1280', '--height=800'],
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, hasTouch: true });
    const lines = [];
    page.on('console', (message) => lines.push({ type: message.type(), text: message.text() }));
    page.on('pageerror', (error) => lines.push({ type: 'pageerror', text: error.message }));
    return {
        version: await browser.version(),
        evaluate: (source, arg) => page.evaluate(`(${source})(${JSON.stringify(arg ?? null)})`),
        tapPage: (x, y, by) => (by === 'touch' ? page.touchscreen.tap(x, y) : page.mouse.click(x, y)),
        drainConsole: async () => lines.splice(0),
        // The page's own hook says when the game is up: the load event is not waited for.
        navigate: (url) => { page.goto(url, { waitUntil: 'domcontentloaded' }).catch(() => {}); },
        screenshot: (file) => page.screenshot({ path: file }),
        close: () => browser.close(),
    };
}
