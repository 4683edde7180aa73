// The browser build's figures on a phone-class CPU: the page's main thread is slowed 4 times
// over the DevTools protocol (Emulation.setCPUThrottlingRate, the slowdown of the browser's own
// audit on its mobile profile), and each figure is the median of --runs runs (at least 5), printed
// with its goal, met or missed. Figures, never a test: nothing here fails on a slow machine.
//  - boot, a first visit each run in a fresh browser (WebGL as the browser has it): the longest
//    main-thread task that ends after the game's files are downloaded, and the time from the
//    download's end to the first main-menu frame;
//  - frames without WebGL (SDL's software renderer on a 2D canvas): the road is played at full
//    speed, and on each screen of the list the page is slowed while the game's own work per
//    frame is read from its hook (frameMs: the mean of the last 60 frames' RunFrame); the figure
//    is the busiest screen's.
// The machine's other work counts in: for figures to compare, run it on a quiet machine, or give
// the browser its own cores (taskset -c 4-7 node web/test/figures.mjs ...).
//
// Usage: node web/test/figures.mjs --site DIR --out DIR --modules DIR [--runs N] [--rate R]
//                                   [--only boot|frames] [--peer DIR]
//        (make web-figures passes the first three); writes <out>/phone-figures.json.
//        --peer DIR: another build's site measured the same way, its runs alternated with this
//        one's (before and after a change), and its medians printed beside.
import fs from 'node:fs';
import path from 'node:path';
import { GamePage, launchBrowser, out, startSite, stopChildren } from './rig.mjs';

const argument = (name, fallback) => {
    const at = process.argv.indexOf(`--${name}`);
    return at > 0 && at + 1 < process.argv.length ? Number(process.argv[at + 1]) : fallback;
};
const runs = Math.max(5, argument('runs', 5));
const rate = argument('rate', 4);
const onlyAt = process.argv.indexOf('--only');
const only = onlyAt > 0 ? process.argv[onlyAt + 1] : null;
const peerAt = process.argv.indexOf('--peer');
const peer = peerAt > 0 ? path.resolve(process.argv[peerAt + 1]) : null;
const gameFiles = /\/breakfast\.(js|wasm|data)$/;
const goals = {
    longestTaskAfterDownloadMs: { goal: 100, what: 'longest main-thread task after the download' },
    downloadEndToFirstMenuFrameMs: { goal: 1000, what: "from the download's end to the first menu frame" },
    softwareFrameWorkMs: { goal: 8, what: "the game's work per frame without WebGL, busiest screen" },
};

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function slowDown(game, by) {
    game.cdp ??= await game.context.newCDPSession(game.page);
    await game.cdp.send('Emulation.setCPUThrottlingRate', { rate: by });
}

// Every long task (over 50 ms) of the page, from before its own scripts run.
function watchLongTasks() {
    window.phoneLongTasks = [];
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.phoneLongTasks.push({ start: entry.startTime, ms: entry.duration });
    }).observe({ type: 'longtask', buffered: true });
}

async function bootRun(url, run) {
    const browser = await launchBrowser();
    try {
        const game = await GamePage.open(browser, `phone-boot-${run}`);
        await game.context.addInitScript(watchLongTasks);
        await slowDown(game, rate);
        await game.page.goto(url);
        await game.waitFor((s) => s.screen === 'MainMenu' && s.firstMenuFrameMs > 0, 'the main menu', 120000);
        // A second's worth of frames, so the first frames' tasks are in too.
        const { frame } = await game.state();
        await game.waitFor(new Function('s', `return s.frame > ${frame + 60};`), '60 frames', 60000);
        const seen = await game.page.evaluate((pattern) => ({
            tasks: window.phoneLongTasks,
            downloaded: Math.max(...performance.getEntriesByType('resource')
                .filter((entry) => new RegExp(pattern).test(new URL(entry.name).pathname))
                .map((entry) => entry.responseEnd)),
            firstMenuFrameMs: window.breakfast.state().firstMenuFrameMs,
        }), gameFiles.source);
        const after = seen.tasks.filter((task) => task.start + task.ms > seen.downloaded);
        return {
            longestTaskAfterDownloadMs: Math.max(0, ...after.map((task) => task.ms)),
            downloadEndToFirstMenuFrameMs: seen.firstMenuFrameMs - seen.downloaded,
            longTasksAfterDownload: after.map((task) => [Math.round(task.start), Math.round(task.ms)]),
        };
    } finally {
        await browser?.close();
    }
}

// The game's work per frame over the next 60 frames with the page slowed.
async function frameWork(game) {
    await slowDown(game, rate);
    const { frame } = await game.state();
    const s = await game.waitFor(new Function('s', `return s.frame > ${frame + 65};`), '60 slowed frames', 60000);
    await slowDown(game, 1);
    return s.frameMs;
}

// One road without WebGL, the frame work read on each screen where it is busiest: the menu under
// the consent question, the egg station with its pan sizzling, the decoration screen, the eating.
async function frameRun(browser, url, run) {
    const game = await GamePage.open(browser, `phone-frames-${run}`);
    const work = {};
    try {
        await game.page.goto(url);
        await game.waitFor((s) => s.askingConsent, 'the consent pop-up', 60000);
        work.MainMenu = await frameWork(game);
        await game.passGate();
        await game.tap('Button_Yes');
        await game.waitFor((s) => !s.askingConsent, 'the pop-up to close');
        await game.tap('PlayButton');
        await game.screen('CookingEgg');
        for (const step of ['oilBtn', 'onBtn', 'eggBtn']) {
            await game.tap(step, 'touch');
            await game.stepDone(step);
        }
        work.CookingEgg = await frameWork(game);
        await game.page.goto(url);  // the stations are played once: from the menu again
        await game.screen('MainMenu', 60000);
        await game.playToDecoration();
        work.Decoration = await frameWork(game);
        await game.tap('nextBtn');
        await game.waitFor((s) => s.eating !== null && s.ad === null, 'the eating');
        work.Eating = await frameWork(game);
    } finally {
        await game.close();
    }
    const busiest = Object.keys(work).reduce((a, b) => (work[a] >= work[b] ? a : b));
    return { softwareFrameWorkMs: work[busiest], busiest, perScreen: work };
}

// Each build's runs, alternated: ours, then the peer's, run after run.
const builds = [{ name: 'this build', folder: undefined }, ...(peer ? [{ name: `peer ${peer}`, folder: peer }] : [])];
for (const build of builds) build.results = { rate, runs, boot: [], frames: [] };
try {
    for (const build of builds) build.url = (await startSite({ folder: build.folder })).url;
    for (let run = 0; run < runs && only !== 'frames'; ++run) {
        for (const build of builds) {
            build.results.boot.push(await bootRun(build.url, run));
            console.log(`${build.name}: boot run ${run + 1}/${runs}:`, JSON.stringify(build.results.boot.at(-1)));
        }
    }
    const browser = only === 'boot' ? null : await launchBrowser({ webgl: false });
    try {
        for (let run = 0; run < runs && browser; ++run) {
            for (const build of builds) {
                build.results.frames.push(await frameRun(browser, build.url, run));
                console.log(`${build.name}: frame run ${run + 1}/${runs}:`, JSON.stringify(build.results.frames.at(-1)));
            }
        }
    } finally {
        await browser?.close();
    }
} finally {
    stopChildren();
}

const report = {};
for (const { name, results } of builds) {
    const table = {};
    console.log(`\n${name}, its CPU slowed ${rate}x, medians of ${runs} runs:`);
    for (const [key, { goal, what }] of Object.entries(goals)) {
        const values = [...results.boot, ...results.frames].map((run) => run[key]).filter((v) => v !== undefined);
        if (!values.length) continue;
        const value = median(values);
        table[key] = { median: Math.round(value * 10) / 10, goal, met: value <= goal,
                       runs: values.map((v) => Math.round(v * 10) / 10) };
        console.log(`  ${what}: ${table[key].median} ms (goal <= ${goal} ms) ${table[key].met ? 'met' : 'missed'}` +
                    `  [${table[key].runs.join(', ')}]`);
    }
    const screens = Object.keys(results.frames[0]?.perScreen ?? {});
    if (screens.length) console.log('  per screen without WebGL: ' + screens.map((name) =>
        `${name} ${Math.round(median(results.frames.map((run) => run.perScreen[name])) * 10) / 10} ms`).join(', '));
    report[name] = { table, ...results };
}
fs.writeFileSync(path.join(out, 'phone-figures.json'), JSON.stringify(report, null, 2) + '\n');
