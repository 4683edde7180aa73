// The page on a phone as the browser's audit reads it: while the game downloads, the loading
// plate is the page's largest contentful paint (an image: a picture drawn inline would leave the
// page without one, and the audit without a performance score), and the page has a description.
// The game's downloads start only after that first paint (the audit estimates the paint on a
// slow network from every request made before it).
// Run by make test-web (see rig.mjs for the arguments).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { GamePage, launchBrowser, startSite, stopChildren } from './rig.mjs';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true };
let browser;
let url;

before(async () => {
    ({ url } = await startSite());
    browser = await launchBrowser();
});

after(async () => {
    await browser?.close();
    stopChildren();
});

test('the loading plate is the largest contentful paint, before any download starts; the page has a description', async () => {
    const game = await GamePage.open(browser, 'audit-page', phone);
    try {
        await game.page.route('**/breakfast.data', () => {});
        await game.page.goto(url);
        const seen = await game.page.evaluate(() => new Promise((resolve) => {
            new PerformanceObserver((list) => {
                const entry = list.getEntries().at(-1);
                resolve({ tag: entry.element?.tagName, className: entry.element?.className });
            }).observe({ type: 'largest-contentful-paint', buffered: true });
            setTimeout(() => resolve(null), 5000);
        }));
        assert.deepEqual(seen, { tag: 'IMG', className: 'plate' });
        // The data is held back; the manifest, the script and the program come.
        await game.page.waitForFunction(() => performance.getEntriesByType('resource').filter(
            (entry) => /\/(files\.json|breakfast\.(js|wasm))$/.test(entry.name)).length === 3);
        const times = await game.page.evaluate(() => ({
            paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
            requests: performance.getEntriesByType('resource')
                .filter((entry) => /\/(files\.json|breakfast\.(js|wasm|data))$/.test(new URL(entry.name).pathname))
                .map((entry) => [new URL(entry.name).pathname, entry.startTime]),
        }));
        assert.ok(times.paint > 0 && times.requests.length > 0, JSON.stringify(times));
        for (const [name, start] of times.requests)
            assert.ok(start > times.paint, `${name} was asked for at ${start} ms, before the first paint at ${times.paint} ms`);
        const description = await game.page.getAttribute('meta[name="description"]', 'content');
        assert.ok(description && description.length > 20, `a description: ${description}`);
    } finally {
        await game.close();
    }
});
