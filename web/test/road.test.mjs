// The browser test of the whole road at the desktop's size: the grown-ups' gate is passed and the
// consent pop-up answered,
// the main menu's play button and every step of the three frying stations, the toaster and the
// plate selection are tapped at the points the page's hook gives for them (the menus by mouse,
// the stations' steps by finger), and the game's state is checked after each step. On the
// decoration screen a locked item is offered for the rewarded house ad: closed early it pays
// nothing, watched to the end of its countdown and closed it unlocks the item. A reload must
// keep both the consent answer (no pop-up again) and the unlocked item. Then the browser's Back:
// from the bacon station to the egg station, on the main menu with the gate up (it closes and the
// page stays), and from the main menu out of the page. The whole
// session leaves no warning or error of the game's own in the console.
// Run by make test-web (see rig.mjs for the arguments).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { GamePage, figuresFile, folderBytes, launchBrowser, site, startSite, stopChildren } from './rig.mjs';

const { figures, write: writeFigures } = figuresFile('road');
let browser;
let game;
let page;
let baseUrl;
let siteUrl;
const state = () => game.state();
const waitFor = (...args) => game.waitFor(...args);
const tap = (...args) => game.tap(...args);
const tapAt = (...args) => game.tapAt(...args);
const stepDone = (name) => game.stepDone(name);
const playStation = (...args) => game.playStation(...args);
const screenshot = (file) => game.screenshot(file);

before(async () => {
    figures.siteBytes = folderBytes(site);
    ({ siteUrl, url: baseUrl } = await startSite());
    browser = await launchBrowser();
    game = await GamePage.open(browser, 'road');
    page = game.page;
});

after(async () => {
    await browser?.close();
    stopChildren();
    writeFigures();
});

test('the first visit asks for consent over the main menu; a tap answers it', async () => {
    await page.goto(baseUrl);
    // The grown-ups' gate comes first (the game ships with it on), then the question.
    let s = await waitFor((s) => s.gate !== null && s.screen === 'MainMenu', "the grown-ups' gate");
    assert.ok(s.askingConsent);
    assert.equal(s.onTop, 1);
    await screenshot('00-grown-ups-gate.png');
    await game.passGate();
    s = await waitFor((s) => s.askingConsent && s.buttons.some((b) => b.name === 'Button_Yes'), 'the consent pop-up');
    assert.equal(s.depth, 1);
    // The pop-up is modal: nothing of the menu below it can be tapped.
    assert.ok(!s.buttons.some((b) => b.name === 'PlayButton'));
    figures.loadToMainMenuFirstFrameMs = (await state()).firstMenuFrameMs;
    await screenshot('01-consent.png');
    await tap('Button_Yes');
    const answered = await waitFor((s) => !s.askingConsent, 'the pop-up to close');
    assert.equal(answered.screen, 'MainMenu');
});

test('play opens the egg station, whose steps are played by taps up to the next station', async () => {
    await tap('PlayButton');
    let s = await game.screen('CookingEgg');
    assert.equal(s.depth, 2);
    for (const step of ['oilBtn', 'onBtn', 'eggBtn', 'eggBtn2', 'saltBtn', 'pepperBtn']) {
        await tap(step, 'touch');
        // The step took: its button goes (or stops being tappable) and the station stays.
        s = await stepDone(step);
        assert.equal(s.screen, 'CookingEgg');
    }
    // Frame time of the frying station while its pan sizzles and the next button waits.
    figures.fryingStationRunFrameMs = (await state()).frameMs;
    figures.fryingStationAnimationFrameMs = await game.animationFrameMs(2000);
    await waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the next button', 20000);
    await screenshot('02-egg-station-done.png');
    await tap('nextBtn');
    s = await game.screen('CookingBacon');
    assert.equal(s.depth, 3);
    await screenshot('03-bacon-station.png');
});

test('the bacon and sausage stations, the toaster and a plate lead to the decoration screen', async () => {
    let s = await playStation('CookingBacon', 'bacon1Btn', 'bacon2Btn', 'CookingSausage');
    s = await playStation('CookingSausage', 'sausage1Btn', 'sausage2Btn', 'Toster');
    await tap('onBtn', 'touch');
    await stepDone('onBtn');
    await waitFor((s) => s.buttons.some((b) => b.name === 'nextBtn' && b.enabled), 'the toast', 20000);
    await tap('nextBtn');
    s = await game.screen('PlateSelection');
    await tap('3', 'touch');
    await tap('nextBtn');
    s = await game.screen('Decoration');
    // Each screen of the road is one deeper: menu, three stations, toaster, plates, decoration.
    assert.equal(s.depth, 7);
    await screenshot('05-decoration.png');
});

// The item the rewarded ad unlocks, and one that must stay locked, by preference key.
let unlocked;
let stillLocked;

test('a locked item: the rewarded ad closed early pays nothing, watched to its end it unlocks the item', async () => {
    await tap('FruitsButton');
    let s = await waitFor((s) => s.buttons.filter((b) => b.item && b.locked).length >= 2,
        'the fruits window with locked items');
    const locked = s.buttons.filter((b) => b.item && b.locked).sort((a, b) => Number(a.name) - Number(b.name));
    const item = locked[0];
    unlocked = item.item;
    stillLocked = locked[1].item;
    assert.equal(item.lockShown, true, 'a locked item shows its lock');
    assert.equal(s.storedLocks[unlocked], true);
    // Only the first two items of a catalog come unlocked.
    assert.equal(s.storedLocks[s.buttons.find((b) => b.name === '1' && b.item).item], false);

    const offerVideo = async () => {
        await waitFor((s) => s.rewardedReady, 'a rewarded video to be ready');
        await tap(item.name, 'touch');
        return waitFor((s) => s.ad?.kind === 'RewardedVideo', 'the rewarded house ad');
    };
    const closeAd = async (ad) => {
        await tapAt(ad.closeButton.windowX, ad.closeButton.windowY);
        return waitFor((s) => s.ad === null, 'the rewarded ad to close');
    };

    // Closed while its countdown runs: a skip, the item stays locked.
    s = await offerVideo();
    assert.equal(s.ad.countdownFinished, false);
    assert.deepEqual(s.buttons, [], 'the ad covers the screen: nothing below it can be tapped');
    s = await closeAd(s.ad);
    assert.equal(s.screen, 'Decoration');
    assert.equal(s.storedLocks[unlocked], true, 'a skipped ad unlocks nothing');
    const stillShown = await waitFor(new Function('s', `return s.buttons.some((b) => b.item === '${unlocked}');`),
        'the item button after the skip');
    assert.equal(stillShown.buttons.find((b) => b.item === unlocked).lockShown, true);

    // Watched until its countdown has finished, then closed: the reward unlocks the item.
    s = await offerVideo();
    s = await waitFor((s) => s.ad?.countdownFinished, 'the countdown to finish', 20000);
    await screenshot('06-rewarded-ad-done.png');
    await closeAd(s.ad);
    s = await waitFor(new Function('s', `return s.storedLocks['${unlocked}'] === false &&
        s.buttons.some((b) => b.item === '${unlocked}' && !b.locked && !b.lockShown);`), 'the item to unlock');
    assert.equal(s.storedLocks[stillLocked], true, 'only the item offered is unlocked');
    await screenshot('07-item-unlocked.png');
    // Written through to the browser's storage before the page goes.
    await waitFor((s) => s.saved, 'the preferences to be saved');
});

test('A reload keeps an unlocked item unlocked and does not ask for consent again', async () => {
    assert.ok(unlocked, 'an item was unlocked before the reload');
    await page.reload();
    const s = await waitFor((s) => s.screen === 'MainMenu' && s.frame > 30, 'the main menu after the reload');
    assert.equal(s.askingConsent, false);
    assert.equal(s.depth, 1);
    assert.ok(s.buttons.some((b) => b.name === 'PlayButton'), 'the menu can be played at once');
    assert.equal(s.storedLocks[unlocked], false, `${unlocked} is still unlocked`);
    assert.equal(s.storedLocks[stillLocked], true, `${stillLocked} is still locked`);
    await screenshot('08-after-reload.png');
});

test('Back goes one screen back inside the game, and out of the page from the main menu', async () => {
    // The game opened from another page, so that Back from its main menu has somewhere to go.
    await page.goto('data:text/html,<title>before</title>');
    await page.goto(baseUrl);
    let s = await waitFor((s) => s.screen === 'MainMenu' && !s.askingConsent && s.frame > 30, 'the main menu');
    await tap('PlayButton', 'touch');
    await game.screen('CookingEgg');
    await playStation('CookingEgg', 'eggBtn', 'eggBtn2', 'CookingBacon');
    await page.evaluate(() => history.back());
    s = await game.screen('CookingEgg');
    assert.equal(s.depth, 2);
    await page.evaluate(() => history.back());
    s = await game.screen('MainMenu');
    assert.equal(s.depth, 1);
    // A pop-up up keeps a history entry: Back closes the grown-ups' gate and stays on the page.
    await tap('MoreButton');
    await waitFor((s) => s.gate !== null && s.onTop === 1, "the grown-ups' gate");
    await page.evaluate(() => history.back());
    s = await waitFor((s) => s.gate === null && s.onTop === 0, 'Back to close the gate');
    assert.equal(s.screen, 'MainMenu');
    assert.ok(!page.url().startsWith('data:'), 'Back with the gate up stays on the page');
    // Nothing of the game is left to go back to: Back leaves the page for the one before it.
    await page.goBack();
    assert.ok(page.url().startsWith('data:'), `Back left for ${page.url()}`);
});

test('the whole session left no warning or error of the game or the page in the console', () => {
    assert.deepEqual(game.consoleProblems, []);
});

// Mobile browsers let an audio context run only from a gesture: resume() works while the page
// handles one of the events the web's rules call activation-triggering (keydown, mousedown, a
// mouse's pointerdown, a finger's pointerup, touchend; never touchstart). This chromium lets
// synthetic touches activate the page at touchstart already and does not hold Web Audio to its
// autoplay switch, so the page gets an audio context that keeps the phones' rule itself.
const gestureRequiredAudio = () => {
    const Real = window.AudioContext || window.webkitAudioContext;
    const activating = (event) => !!event && (event.type === 'keydown' || event.type === 'mousedown' ||
        event.type === 'touchend' ||
        (event.type === 'pointerdown' && event.pointerType === 'mouse') ||
        (event.type === 'pointerup' && event.pointerType !== 'mouse'));
    class GestureRequiredAudioContext extends Real {
        constructor(...args) {
            super(...args);
            super.suspend();
        }
        resume() {
            return activating(window.event) ? super.resume() : Promise.resolve();
        }
    }
    window.AudioContext = window.webkitAudioContext = GestureRequiredAudioContext;
};

test('sound starts with the first finger tap where the browser requires a gesture', async () => {
    const strict = await launchBrowser({ extraArgs: ['--autoplay-policy=document-user-activation-required'] });
    try {
        const fresh = await GamePage.open(strict, 'audio', { viewport: { width: 844, height: 390 },
                                                             deviceScaleFactor: 2, isMobile: true });
        await fresh.context.addInitScript(gestureRequiredAudio);
        await fresh.page.goto(baseUrl);
        await fresh.waitFor((s) => s.askingConsent && s.frame > 30, 'the consent pop-up');
        assert.equal(await fresh.page.evaluate(() => window.breakfast.audioState()), 'suspended',
                     'no sound before any gesture');
        await fresh.passGate('touch');  // the grown-ups' gate before the question: the first taps
        await fresh.page.waitForFunction(() => window.breakfast.audioState() === 'running', null, { timeout: 10000 });
        await fresh.close();
    } finally {
        await strict.close();
    }
});
