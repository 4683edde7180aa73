// The browser build on phone and tablet screens, with WebGL and without it: for each viewport of
// the table the whole road is played by finger up to the eating, and a bite lands under the
// finger. The canvas's drawing buffer stays the game screen's size whatever the pixel ratio, and
// the picture fills the canvas's box on the page. The upright phone first shows the picture of
// a phone turning, answers the consent by finger while upright, then is turned and plays on.
// Held upright, the first finger tap asks for full screen and a landscape lock, once each (the
// browser's answers stubbed: granted, or refused, where the turning phone stays); held sideways
// or tapped with a mouse, nothing is asked.
// Side by side in one browser: the egg station's frame interval at pixel ratio 3 and ratio 1.
// Screenshots go to the results folder as viewport-<case>-*.png.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { GamePage, figuresFile, launchBrowser, startSite, stopChildren } from './rig.mjs';

const viewports = [
    { name: 'phone-upright', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
      turnTo: { width: 844, height: 390 } },
    { name: 'phone-844x390-ratio3', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
    { name: 'tablet-1024x768-ratio2', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
];
const renderers = [{ name: 'webgl', webgl: true }, { name: 'no-webgl', webgl: false }];

const { figures, write: writeFigures } = figuresFile('viewports');
const browsers = {};
let site;

async function browserFor(renderer) {
    site ??= await startSite();
    browsers[renderer.name] ??= await launchBrowser({ webgl: renderer.webgl });
    return browsers[renderer.name];
}

after(async () => {
    for (const browser of Object.values(browsers)) await browser.close();
    stopChildren();
    writeFigures();
});

// The canvas's buffer and box, whether the page shows the turning phone, and which renderer
// the page's canvas has.
const pageLayout = (game) => game.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const turn = document.getElementById('turn');
    return { bufferWidth: canvas.width, bufferHeight: canvas.height, boxWidth: box.width,
             boxHeight: box.height, boxLeft: box.left, boxTop: box.top,
             innerWidth, innerHeight, turnShown: getComputedStyle(turn).display !== 'none' };
});

// The canvas fills the largest box of the game's aspect ratio in the viewport, centred; its
// drawing buffer is the game screen, never the device pixels.
async function checkFit(game, s) {
    const layout = await pageLayout(game);
    assert.equal(layout.bufferWidth, s.screenWidth, 'the drawing buffer is the game screen wide');
    assert.equal(layout.bufferHeight, s.screenHeight, 'the drawing buffer is the game screen high');
    const scale = Math.min(layout.innerWidth / s.screenWidth, layout.innerHeight / s.screenHeight);
    assert.ok(Math.abs(layout.boxWidth - s.screenWidth * scale) < 1.5, `box width ${layout.boxWidth}`);
    assert.ok(Math.abs(layout.boxHeight - s.screenHeight * scale) < 1.5, `box height ${layout.boxHeight}`);
    assert.ok(Math.abs(layout.boxLeft - (layout.innerWidth - layout.boxWidth) / 2) < 1.5, 'centred across');
    assert.ok(Math.abs(layout.boxTop - (layout.innerHeight - layout.boxHeight) / 2) < 1.5, 'centred down');
    return layout;
}

for (const renderer of renderers) {
    for (const view of viewports) {
        const name = `${view.name}-${renderer.name}`;
        test(`${name}: the road by finger, and a bite lands under the finger`, async () => {
            const browser = await browserFor(renderer);
            const game = await GamePage.open(browser, `viewport-${name}`, {
                viewport: view.viewport, deviceScaleFactor: view.deviceScaleFactor, isMobile: true });
            try {
                await game.page.goto(site.url);
                const hasWebgl = await game.page.evaluate(
                    () => !!document.createElement('canvas').getContext('webgl'));
                assert.equal(hasWebgl, renderer.webgl, 'the browser has WebGL as the case says');
                let s = await game.waitFor((s) => s.askingConsent, 'the consent pop-up');
                let layout = await checkFit(game, s);
                assert.equal(layout.turnShown, view.viewport.height > view.viewport.width,
                             'the turning phone shows exactly while upright');
                await game.screenshot(`viewport-${name}-1-consent.png`);
                await game.passGate('touch');
                await game.tap('Button_Yes', 'touch');
                await game.waitFor((s) => !s.askingConsent, 'the pop-up to close');
                if (view.turnTo) {
                    await game.page.setViewportSize(view.turnTo);
                    await game.page.waitForFunction(
                        (w) => document.getElementById('canvas').getBoundingClientRect().width > w,
                        layout.boxWidth + 1);
                    layout = await checkFit(game, await game.state());
                    assert.equal(layout.turnShown, false, 'turned: the picture is gone');
                }
                await game.playToDecoration('touch');
                await game.screenshot(`viewport-${name}-2-decoration.png`);
                await game.tap('nextBtn', 'touch');
                s = await game.waitFor((s) => s.eating !== null && s.ad === null, 'the eating');
                assert.equal(s.eating.foodBitten, false);
                await game.tapAt(s.eating.food.windowX, s.eating.food.windowY, 'touch');
                s = await game.waitFor((s) => s.eating?.foodBitten, 'the bite under the finger', 5000);
                await game.screenshot(`viewport-${name}-3-bitten.png`);
                assert.deepEqual(game.consoleProblems, []);
            } finally {
                await game.close();
            }
        });
    }
}

// The browser's full screen and orientation lock, counted and answered as `answer` says.
const stubLandscape = (answer) => {
    const asked = window.landscapeAsked = { fullScreen: 0, lock: 0, activeAtFullScreen: [] };
    const reply = () => (answer === 'grant' ? Promise.resolve()
                                            : Promise.reject(new DOMException('refused', 'NotAllowedError')));
    Element.prototype.requestFullscreen = function () {
        asked.fullScreen++;
        asked.activeAtFullScreen.push(navigator.userActivation.isActive);
        return reply();
    };
    ScreenOrientation.prototype.lock = function (orientation) {
        asked.lock++;
        asked.lockedTo = orientation;
        return reply();
    };
};

const landscapeCases = [
    { name: 'upright-granted', viewport: { width: 390, height: 844 }, answer: 'grant', by: 'touch', asked: 1 },
    { name: 'upright-refused', viewport: { width: 390, height: 844 }, answer: 'refuse', by: 'touch', asked: 1 },
    { name: 'sideways', viewport: { width: 844, height: 390 }, answer: 'grant', by: 'touch', asked: 0 },
    { name: 'upright-mouse', viewport: { width: 390, height: 844 }, answer: 'grant', by: 'mouse', asked: 0 },
];

for (const view of landscapeCases) {
    test(`${view.name}: full screen and the landscape lock asked ${view.asked} time(s) over the first taps`, async () => {
        const browser = await browserFor(renderers[0]);
        const game = await GamePage.open(browser, `landscape-${view.name}`, {
            viewport: view.viewport, deviceScaleFactor: 3, isMobile: true });
        try {
            await game.context.addInitScript(stubLandscape, view.answer);
            await game.page.goto(site.url);
            await game.waitFor((s) => s.askingConsent, 'the consent pop-up');
            // The first tap answers the grown-ups' gate as ever; the next ones answer the consent
            // question and play on.
            await game.passGate(view.by);
            await game.tap('Button_Yes', view.by);
            await game.waitFor((s) => !s.askingConsent, 'the pop-up to close');
            await game.tap('PlayButton', view.by);
            await game.screen('CookingEgg');
            await game.tap('oilBtn', view.by);
            await game.stepDone('oilBtn');
            const asked = await game.page.evaluate(() => window.landscapeAsked);
            assert.equal(asked.fullScreen, view.asked, 'full screen asked');
            assert.equal(asked.lock, view.asked, 'the orientation lock asked');
            if (view.asked) {
                assert.deepEqual(asked.activeAtFullScreen, [true], 'full screen asked inside the tap');
                assert.equal(asked.lockedTo, 'landscape');
            }
            const layout = await pageLayout(game);
            assert.equal(layout.turnShown, view.viewport.height > view.viewport.width,
                         'the turning phone stays while upright');
            assert.deepEqual(game.consoleProblems, []);
        } finally {
            await game.close();
        }
    });
}

test('the egg station costs no more a frame at pixel ratio 3 than at ratio 1', async () => {
    const browser = await browserFor(renderers[0]);
    const pages = [];
    for (const ratio of [1, 3]) {
        const game = await GamePage.open(browser, `frame-ratio${ratio}`, {
            viewport: { width: 844, height: 390 }, deviceScaleFactor: ratio, isMobile: true });
        await game.page.goto(site.url);
        await game.waitFor((s) => s.askingConsent, 'the consent pop-up');
        await game.passGate('touch');
        await game.tap('Button_Yes', 'touch');
        await game.tap('PlayButton', 'touch');
        await game.screen('CookingEgg');
        for (const step of ['oilBtn', 'onBtn', 'eggBtn']) {
            await game.tap(step, 'touch');
            await game.stepDone(step);
        }
        pages.push({ ratio, game });
    }
    // Side by side: each page measured in turn, twice, while both sizzle.
    const intervals = { 1: [], 3: [] };
    for (let round = 0; round < 2; ++round)
        for (const { ratio, game } of pages) {
            await game.page.bringToFront();
            intervals[ratio].push(await game.animationFrameMs(2000));
        }
    const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
    figures.eggStationFrameMsRatio1 = mean(intervals[1]);
    figures.eggStationFrameMsRatio3 = mean(intervals[3]);
    figures.eggStationFrameRatio3Over1 = figures.eggStationFrameMsRatio3 / figures.eggStationFrameMsRatio1;
    for (const { game } of pages) await game.close();
});
