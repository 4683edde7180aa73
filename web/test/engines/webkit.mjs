// WebKitGTK's MiniBrowser driven through WebKitWebDriver (plain WebDriver, webdriver.mjs) on an
// X display, as an EngineGame driver (see game.mjs). What this driver cannot do, and how the
// road goes around it:
//  - no BiDi, so no console events: the site copy the test serves has a console recorder first
//    in its page (window.breakfastConsole, see engines.test.mjs), read with a script;
//  - its pointer actions arrive as mouse events, touch or not: every tap is the mouse's;
//  - a navigation may never report its load: navigate() does not wait for it, the caller waits
//    on the page's own hook.
import { spawn } from 'node:child_process';
import net from 'node:net';
import { WebDriverSession } from './webdriver.mjs';

const miniBrowser = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

async function listening(url, child, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
        if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended (${child.exitCode})`);
        try {
            if ((await fetch(`${url}/status`, { signal: AbortSignal.timeout(1000) })).ok) return;
        } catch { /* not yet */ }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error('WebKitWebDriver does not listen');
}

export async function openWebKit({ display }) {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`],
                         { env: { ...process.env, DISPLAY: display }, stdio: ['ignore', 'ignore', 'inherit'] });
    const url = `http://127.0.0.1:${port}`;
    let session;
    try {
        await listening(url, driver);
        session = await WebDriverSession.start(url, {
            pageLoadStrategy: 'none',
            'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
        });
        await session.send('POST', '/window/rect', { width: 1280, height: 800 }).catch(() => {});
    } catch (error) {
        driver.kill('SIGTERM');
        throw error;
    }
    return {
        version: `${session.capabilities.browserName} ${session.capabilities.browserVersion}`,
        evaluate: (source, arg) => session.execute(source, arg),
        tapPage: (x, y) => session.click(x, y),
        drainConsole: () => session.execute(() => (window.breakfastConsole || []).splice(0)),
        navigate: async (url) => session.navigate(url),
        screenshot: (file) => session.screenshot(file),
        close: async () => {
            await session.end();
            driver.kill('SIGTERM');
        },
    };
}
