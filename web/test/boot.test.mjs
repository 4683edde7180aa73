// The browser test of the boot: a first visit in a fresh browser context, with every long task
// of the page's main thread (over 50 ms, from a PerformanceObserver the page has before its own
// scripts run). The game must reach its main menu with the consent pop-up up. Reported, not
// asserted: the longest task that ends after the game's files are downloaded (the boot is spread
// over short tasks so the loading picture keeps moving), and the page time from the load to the
// first main-menu frame, when the loading picture went (asserted: only once the game has drawn a
// frame, not during the frames that boot it) and when the page's GPU warm-up ended; the game's
// WebGL context's attributes (asserted: no depth, stencil or multisampled buffer).
// Run by make test-web (see rig.mjs for the arguments).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { GamePage, figuresFile, launchBrowser, startSite, stopChildren } from './rig.mjs';

const { figures, write: writeFigures } = figuresFile('boot');
let browser;
let game;
let url;

before(async () => {
    ({ url } = await startSite());
    browser = await launchBrowser();
    game = await GamePage.open(browser, 'boot');
    await game.context.addInitScript(() => {
        window.bootLongTasks = [];
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) window.bootLongTasks.push({ start: entry.startTime, ms: entry.duration });
        }).observe({ type: 'longtask', buffered: true });
        // The loading picture goes only once the game draws, not with the frames that boot it.
        new MutationObserver(() => {
            if (document.body?.dataset.loading !== 'done' || window.bootLoadingDone) return;
            window.bootLoadingDone = { at: performance.now(), booting: window.Module?._BreakfastBooting?.() ?? -1 };
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-loading'] });
    });
});

after(async () => {
    await browser?.close();
    stopChildren();
    writeFigures();
});

test('a first visit boots to the main menu with the consent pop-up', async () => {
    await game.page.goto(url);
    const s = await game.waitFor((s) => s.screen === 'MainMenu' && s.askingConsent, 'the consent pop-up over the menu');
    assert.equal(s.depth, 1);
    // The grown-ups' gate stands before the question (the game ships with it on), ready to answer.
    assert.ok(s.gate !== null && s.buttons.some((b) => b.name === s.gate.answer[0]));
    // A second's worth of frames, so the first frames' tasks are in too.
    await game.waitFor((s) => s.frame > 60, '60 frames');
    const seen = await game.page.evaluate(() => ({
        tasks: window.bootLongTasks,
        downloaded: Math.max(...performance.getEntriesByType('resource')
            .filter((entry) => /\/breakfast\.(js|wasm|data)$/.test(new URL(entry.name).pathname))
            .map((entry) => entry.responseEnd)),
        firstMenuFrameMs: window.breakfast.state().firstMenuFrameMs,
        loadingDone: window.bootLoadingDone,
        gpuWarmMs: window.breakfastGpu?.atMs,
        // The game's own context: asking the canvas again for the same kind hands it back.
        webgl: document.getElementById('canvas').getContext('webgl')?.getContextAttributes(),
    }));
    assert.equal(seen.loadingDone?.booting, 0, 'the loading picture stays until the game has drawn a frame');
    const afterDownload = seen.tasks.filter((task) => task.start + task.ms > seen.downloaded);
    figures.downloadEndMs = Math.round(seen.downloaded);
    figures.longestTaskAfterDownloadMs = Math.round(Math.max(0, ...afterDownload.map((task) => task.ms)));
    figures.longTasksAfterDownload = afterDownload.map((task) => [Math.round(task.start), Math.round(task.ms)]);
    figures.loadToFirstMenuFrameMs = Math.round(seen.firstMenuFrameMs);
    figures.loadingPictureGoneMs = Math.round(seen.loadingDone.at);
    figures.gpuWarmMs = seen.gpuWarmMs;
    figures.webglAttributes = seen.webgl;
    // A flat 2D drawing needs none of these buffers, and each one lengthens the context's creation.
    for (const buffer of ['depth', 'stencil', 'antialias'])
        assert.equal(seen.webgl?.[buffer], false, `the game's WebGL context has no ${buffer} buffer`);
    await game.screenshot('boot-menu.png');
});
