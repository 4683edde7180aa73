// Two tabs of one site share its storage (IndexedDB), each with its own copy of the data folder in
// memory. Both tabs start on a fresh site and play to the decoration screen side by side; then
// each unlocks a different item by the rewarded ad, one after the other, the second still
// holding the store it loaded before the first one's unlock. Each save must keep what the other
// tab saved: the second tab's save takes up the first tab's unlock, and reloaded, both tabs show
// both items unlocked. A browser without Web Locks or without IndexedDB still plays and says so in
// one line of its log: without locks the answer is saved (an information line: plain http from
// another machine is a way to play), without IndexedDB it lives in memory only (a warning).
// Run by make test-web (see rig.mjs for the arguments).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { GamePage, launchBrowser, startSite, stopChildren } from './rig.mjs';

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

// The locked fruits as the tab's store has them, by button name (the catalog's order).
async function lockedFruits(game) {
    await game.tap('FruitsButton', 'touch');
    const s = await game.waitFor((s) => s.buttons.filter((b) => b.item && b.locked).length >= 2,
                                 'the fruits window with locked items');
    return s.buttons.filter((b) => b.item && b.locked).sort((a, b) => Number(a.name) - Number(b.name));
}

test('two tabs each unlock an item in turn; reloaded, both show both items unlocked', async () => {
    const first = await GamePage.open(browser, 'tabs-first');
    const second = await GamePage.besides(first, 'tabs-second');
    try {
        for (const game of [first, second]) {
            await game.page.goto(url);
            await game.waitFor((s) => s.askingConsent && s.saved, 'the consent pop-up, the start saved');
        }
        await Promise.all([first, second].map(async (game) => {
            await game.passGate('touch');
            await game.tap('Button_Yes', 'touch');
            await game.waitFor((s) => !s.askingConsent && s.saved, 'the answer saved');
            await game.playToDecoration('touch');
        }));

        const firstLocked = await lockedFruits(first);
        const secondLocked = await lockedFruits(second);
        const firstItem = firstLocked[0];
        const secondItem = secondLocked.find((b) => b.item !== firstItem.item);
        await first.unlockByRewardedAd(firstItem.name);
        await first.waitFor((s) => s.saved, 'the first unlock saved');
        // The second tab's store is still the one it loaded: the first tab's unlock is not in it.
        assert.equal((await second.state()).storedLocks[firstItem.item], true);
        await second.unlockByRewardedAd(secondItem.name);
        // Its save read the first tab's unlock from the storage and kept it.
        await second.waitFor(new Function('s', `return s.saved && s.storedLocks['${firstItem.item}'] === false;`),
                             'the second unlock saved over the first');

        for (const game of [first, second]) {
            await game.page.reload();
            const s = await game.waitFor((s) => s.screen === 'MainMenu' && s.frame > 30, 'the main menu after the reload');
            assert.equal(s.askingConsent, false, `${game.name}: the consent answer kept`);
            assert.equal(s.storedLocks[firstItem.item], false, `${game.name}: ${firstItem.item} unlocked`);
            assert.equal(s.storedLocks[secondItem.item], false, `${game.name}: ${secondItem.item} unlocked`);
            assert.deepEqual(game.consoleProblems, []);
        }
    } finally {
        await second.close();
        await first.close();
    }
});

const missing = [
    { name: 'no-web-locks', hide: 'locks', line: /\[info\] system: .*no lock shared by the site's tabs/, kept: true },
    { name: 'no-indexeddb', hide: 'indexedDB', line: /\[warning\] system: browser storage cannot read the saved data/,
      kept: false },
];

for (const { name, hide, line, kept } of missing) {
    test(`${name}: the game plays, one line says so, and a reload ${kept ? 'keeps' : 'forgets'} the answer`, async () => {
        const game = await GamePage.open(browser, `tabs-${name}`);
        const lines = [];
        game.page.on('console', (message) => lines.push(message.text()));
        try {
            await game.context.addInitScript((what) => {
                if (what === 'locks') Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
                else Object.defineProperty(window, 'indexedDB', { get: () => undefined });
            }, hide);
            await game.page.goto(url);
            await game.waitFor((s) => s.askingConsent, 'the consent pop-up');
            await game.passGate('touch');
            await game.tap('Button_Yes', 'touch');
            await game.tap('PlayButton', 'touch');
            await game.screen('CookingEgg');
            if (kept) await game.waitFor((s) => s.saved, 'the answer saved');
            await game.page.reload();
            const s = await game.waitFor((s) => s.screen === 'MainMenu' && s.frame > 30, 'the main menu after the reload');
            assert.equal(s.askingConsent, !kept);
            // One line per page load, and no other warning.
            assert.equal(lines.filter((text) => line.test(text)).length, 2, lines.join('\n'));
            assert.ok(game.consoleProblems.every((text) => line.test(text)), game.consoleProblems.join('\n'));
        } finally {
            await game.close();
        }
    });
}
