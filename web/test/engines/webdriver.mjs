// A small client of classic WebDriver (the W3C protocol over HTTP and JSON), enough to drive
// WebKitGTK's MiniBrowser through WebKitWebDriver: a session, navigation, scripts, pointer
// actions and screenshots. Every command has a deadline of its own: a command the browser never
// answers fails with its name rather than hanging the test.
import fs from 'node:fs';

export class WebDriverSession {
    static async start(driverUrl, capabilities, timeoutMs = 60000) {
        const answer = await command(driverUrl, 'POST', '/session',
                                     { capabilities: { alwaysMatch: capabilities } }, timeoutMs);
        return new WebDriverSession(driverUrl, answer.sessionId, answer.capabilities);
    }

    constructor(driverUrl, id, capabilities) {
        this.base = `${driverUrl}/session/${id}`;
        this.capabilities = capabilities;
    }

    send(method, path, body, timeoutMs = 30000) {
        return command(this.base, method, path, body, timeoutMs);
    }

    // Starts a navigation without waiting for its load, which the browser may never report:
    // callers wait on the page's own state instead.
    navigate(url) {
        this.send('POST', '/url', { url }, 120000).catch(() => {});
    }

    // Runs `source` (a function's text) in the page with `arg`; resolves to what it returns.
    execute(source, arg, timeoutMs) {
        return this.send('POST', '/execute/async', {
            script: `const done = arguments[arguments.length - 1];
                     Promise.resolve((${source})(arguments[0])).then(done, (e) => done({ thrown: String(e) }));`,
            args: [arg ?? null],
        }, timeoutMs).then((value) => {
            if (value && typeof value === 'object' && 'thrown' in value) throw new Error(value.thrown);
            return value;
        });
    }

    // A press and release of the mouse at a point of the viewport (CSS pixels).
    click(x, y) {
        return this.send('POST', '/actions', { actions: [{
            type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
            actions: [{ type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
        }] });
    }

    async screenshot(file) {
        fs.writeFileSync(file, Buffer.from(await this.send('GET', '/screenshot'), 'base64'));
    }

    end() { return this.send('DELETE', '', undefined, 10000).catch(() => {}); }
}

async function command(base, method, path, body, timeoutMs) {
    const response = await fetch(base + path, {
        method,
        headers: { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(timeoutMs),
    }).catch((error) => { throw new Error(`WebDriver ${method} ${path}: ${error.message}`); });
    const answer = await response.json();
    if (!response.ok || answer.value?.error)
        throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
}
