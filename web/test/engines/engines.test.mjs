// The browser build played in the other engines: Gecko (Debian's firefox-esr, over WebDriver
// BiDi), headless where it draws in software and on an X display where it draws with WebGL, and
// WebKit (WebKitGTK's MiniBrowser through WebKitWebDriver, on the X display). Each engine plays
// one road on one copy of the site: the first main-menu frame and the renderer the game chose;
// the grown-ups' gate and the consent question; the three frying stations, the toaster and a
// plate to the decoration screen and a bite of the plate, the stations' steps by finger where
// the driver has fingers; the site cached by the service worker and the game started again from
// the cache with the site's server stopped; and a console clean of the game's and the page's
// warnings and errors. A mouse click that follows finger taps, with the mouse left where it
// clicked before, must land there: the bacon station's next is clicked where the egg station's
// was. What an engine cannot show here is said in the output (a skipped case with its reason,
// or a note), never passed over.
// The X display is an Xvfb the test starts, on the first free display number from
// BREAKFAST_TEST_DISPLAY (81 when unset). Figures (each engine's time, first menu frame,
// renderer) go to <out>/engines-figures.json.
// Run by make test-web-engines, as: node web/test/engines/engines.test.mjs --site DIR --out DIR
//   --engine-modules DIR [--config-server PATH] [--engines gecko,gecko-webgl,webkit]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { figuresFile, out, site, startSite, stopChildren } from '../rig.mjs';
import { EngineGame } from './game.mjs';
import { openGecko } from './gecko.mjs';
import { openWebKit } from './webkit.mjs';

const options = Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, all) => {
    if (word.startsWith('--')) pairs.push([word.slice(2), all[i + 1]]);
    return pairs;
}, []));
const modules = path.resolve(options['engine-modules'] ?? 'build-web/npm-engines/node_modules');

// Each engine: how it opens, whether it needs the X display, how its fingers tap, the renderer
// it must choose (SDL's renderer names: "opengles2" draws with WebGL), and what it cannot show.
const engines = {
    gecko: {
        title: 'Gecko headless',
        open: () => openGecko({ modules }),
        by: 'touch',
        renderer: /^software/,
        notes: ['headless Gecko has no WebGL: the game draws with SDL\'s software renderer (the WebGL road is gecko-webgl)'],
    },
    'gecko-webgl': {
        title: 'Gecko on an X display',
        open: (display) => openGecko({ modules, display }),
        display: true,
        by: 'touch',
        renderer: /^opengles2/,
        notes: [],
    },
    webkit: {
        title: 'WebKit (MiniBrowser)',
        open: (display) => openWebKit({ display }),
        display: true,
        by: 'mouse',
        renderer: /^opengles2/,
        notes: ['WebKitWebDriver\'s pointer actions arrive as mouse events: the road is played by mouse, no finger taps',
                'WebKitWebDriver has no BiDi: the console is the page\'s own recorder, so only what the page\'s ' +
                'scripts and the game write is read, not the browser\'s own notes nor the service worker\'s lines',
                'MiniBrowser has no headless mode: it runs on the X display'],
    },
};
const chosen = (options.engines ?? Object.keys(engines).join(',')).split(',').filter(Boolean);
for (const name of chosen) assert.ok(engines[name], `no engine ${name} (${Object.keys(engines).join(', ')})`);

const { figures, write: writeFigures } = figuresFile('engines');
const copies = fs.mkdtempSync(path.join(os.tmpdir(), 'breakfast-engines-'));
const folder = path.join(copies, 'site');
let xvfb = null;
let display = null;

// The page's console recorder, first in the page's head: every console line and the page's
// uncaught errors, for a driver without console events.
const recorder = `<script>(function () {
  var lines = window.breakfastConsole = [];
  ['log', 'info', 'warn', 'error', 'debug'].forEach(function (type) {
    var real = console[type];
    console[type] = function () {
      lines.push({ type: type, text: Array.prototype.map.call(arguments, String).join(' ') });
      return real.apply(console, arguments);
    };
  });
  window.addEventListener('error', function (e) { lines.push({ type: 'pageerror', text: String(e.message) }); });
  window.addEventListener('unhandledrejection', function (e) { lines.push({ type: 'pageerror', text: String(e.reason) }); });
})();</script>`;

// One copy of the built site for every engine, its page with the recorder (its stored
// compressed copies dropped, so the server sends the page as changed).
function siteCopy() {
    fs.cpSync(site, folder, { recursive: true, preserveTimestamps: true });
    const page = path.join(folder, 'index.html');
    const html = fs.readFileSync(page, 'utf8');
    assert.match(html, /<head[^>]*>/);
    fs.writeFileSync(page, html.replace(/<head[^>]*>/, (head) => `${head}\n${recorder}`));
    for (const stored of ['index.html.br', 'index.html.gz']) fs.rmSync(path.join(folder, stored), { force: true });
}

// An Xvfb of our own, on the first display number from BREAKFAST_TEST_DISPLAY (81 when unset)
// that no other X server holds; its name (":81").
async function startXvfb() {
    const first = Number(process.env.BREAKFAST_TEST_DISPLAY?.replace(/^:/, '') || 81);
    for (let number = first; number < first + 50; ++number) {
        if (fs.existsSync(`/tmp/.X${number}-lock`)) continue;
        try {
            return await startXvfbOn(number);
        } catch (error) {
            if (!/already active/.test(error.message)) throw error;  // taken meanwhile: the next
        }
    }
    throw new Error(`no free X display from :${first}`);
}

function startXvfbOn(number) {
    return new Promise((resolve, reject) => {
        const child = spawn('Xvfb', [`:${number}`, '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
                            { stdio: ['ignore', 'ignore', 'pipe'] });
        let said = '';
        child.stderr.on('data', (chunk) => { said += chunk; });
        child.on('exit', (code) => reject(new Error(`Xvfb :${number} ended (${code}): ${said.trim()}`)));
        const socket = `/tmp/.X11-unix/X${number}`;
        const up = () => {
            if (child.exitCode !== null) return;
            if (!fs.existsSync(socket)) return setTimeout(up, 100);
            xvfb = child;
            resolve(`:${number}`);
        };
        setTimeout(up, 100);
    });
}

before(async () => {
    siteCopy();
    if (chosen.some((name) => engines[name].display)) display = await startXvfb();
});

after(() => {
    stopChildren();
    xvfb?.kill('SIGTERM');
    fs.rmSync(copies, { recursive: true, force: true });
    writeFigures();
});

for (const name of chosen) {
    const engine = engines[name];
    test(`${name}: ${engine.title} plays the road`, async (t) => {
        const started = Date.now();
        const served = await startSite({ folder });
        const driver = await engine.open(display);
        const game = new EngineGame(`engines-${name}`, driver, out);
        const seen = (figures[name] = { browser: driver.version });
        for (const note of engine.notes) t.diagnostic(`${name}: not shown here: ${note}`);
        let eggNext = null;  // where the mouse clicked the egg station's next
        let stopped = null;  // the first case that failed: the road stops there
        const step = (title, body) => t.test(title, async (s) => {
            if (stopped) return s.skip(`the road stopped at "${stopped}"`);
            try {
                await body(s);
            } catch (error) {
                stopped = title;
                await game.screenshot('failed.png').catch(() => {});
                throw error;
            }
        });
        try {
            await step('the first visit reaches its first main-menu frame; the renderer it chose', async () => {
                await game.navigate(served.url);
                const s = await game.waitFor((s) => s.screen === 'MainMenu' && s.gate !== null, "the grown-ups' gate", 90000);
                assert.ok(s.firstMenuFrameMs > 0, 'the first main-menu frame has a time');
                seen.firstMenuFrameMs = Math.round(s.firstMenuFrameMs);
                seen.webgl = await game.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
                seen.renderer = game.renderer();
                assert.match(seen.renderer ?? '(no render line)', engine.renderer, 'the renderer the game chose');
                await game.screenshot('1-menu.png');
            });
            await step('the gate and the consent question, the egg station by ' +
                       `${engine.by === 'touch' ? 'finger' : 'mouse'}, its next by mouse`, async () => {
                await game.passGate(engine.by);
                await game.tap('Button_Yes', 'mouse');
                await game.waitFor((s) => !s.askingConsent, 'the pop-up to close');
                await game.tap('PlayButton', 'mouse');
                await game.screen('CookingEgg');
                eggNext = await game.playStation('CookingEgg', 'eggBtn', 'eggBtn2', 'CookingBacon', engine.by, 'mouse');
            });
            if (engine.by === 'touch') {
                await step('a mouse click after finger taps, the mouse left where it clicked, lands there', async () => {
                    const baconNext = await game.playStation('CookingBacon', 'bacon1Btn', 'bacon2Btn',
                                                             'CookingSausage', 'touch', 'mouse', 10000);
                    assert.deepEqual(baconNext, eggNext, 'the mouse clicked where it was, without a move');
                });
            } else {
                t.diagnostic(`${name}: not shown here: a mouse click after finger taps (no finger taps)`);
                await step('the bacon station by mouse', () =>
                    game.playStation('CookingBacon', 'bacon1Btn', 'bacon2Btn', 'CookingSausage', 'mouse'));
            }
            await step('the sausage station, the toaster and a plate to the decoration, and a bite', async () => {
                await game.playStation('CookingSausage', 'sausage1Btn', 'sausage2Btn', 'Toster', engine.by);
                await game.tap('onBtn', engine.by);
                await game.stepDone('onBtn');
                await game.waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the toast', 20000);
                await game.tap('nextBtn', engine.by);
                await game.screen('PlateSelection');
                await game.tap('3', engine.by);
                await game.tap('nextBtn', engine.by);
                assert.equal((await game.screen('Decoration')).depth, 7);
                await game.screenshot('2-decoration.png');
                await game.tap('nextBtn', engine.by);
                let s = await game.waitFor((s) => s.eating !== null && s.ad === null, 'the eating');
                assert.equal(s.eating.foodBitten, false);
                await game.tapAt(s.eating.food.windowX, s.eating.food.windowY, engine.by);
                s = await game.waitFor((s) => s.eating?.foodBitten, 'the bite', 5000);
                await game.screenshot('3-bitten.png');
            });
            await step('once the site is cached, the game starts without its server', async () => {
                const build = await game.waitOfflineReady();
                served.server.kill('SIGTERM');
                await new Promise((resolve) => (served.server.exitCode !== null ? resolve() : served.server.once('exit', resolve)));
                await game.navigate(served.url);
                const s = await game.waitFor((s) => s.screen === 'MainMenu' && s.frame > 30, 'the main menu offline', 60000);
                assert.ok(s.buttons.some((b) => b.name === 'PlayButton'), 'the menu can be played');
                const started = await game.evaluate(() => ({
                    build: document.documentElement.dataset.offlineBuild,
                    files: Object.values(window.breakfastLoader.state().files).map((file) => file.state),
                }));
                assert.equal(started.build, build);
                assert.ok(started.files.length > 0 && started.files.every((state) => state === 'done'), `files: ${started.files}`);
                await game.screenshot('4-offline.png');
            });
            await step('the console holds no warning or error of the game or the page', async () => {
                await game.readConsole();
                assert.deepEqual(game.consoleProblems, []);
            });
        } finally {
            await game.close().catch(() => {});
            served.server.kill('SIGTERM');
            seen.seconds = Math.round((Date.now() - started) / 1000);
            t.diagnostic(`${name}: ${seen.browser}: ${seen.seconds} s, first menu frame at ${seen.firstMenuFrameMs} ms, ` +
                         `renderer ${seen.renderer}, WebGL ${seen.webgl ? 'present' : 'absent'}`);
        }
    });
}
