// The browser's own audit of the served site (Lighthouse, on its default mobile profile: a
// phone's screen, a slow network and the CPU slowed 4 times, simulated), run --runs times (3 by
// default) on Debian's chromium. Prints each category's score (the median of the runs) against
// its goal, met or missed, and every audit that lost points in any run; the reports go to
// <out>/audit-N.report.json. Figures, never a test: nothing here fails on a low score.
//
// Usage: node web/test/audit.mjs --site DIR --out DIR --modules DIR --lighthouse DIR [--runs N]
//        (make web-audit passes them; scripts/install-lighthouse installs DIR).
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { out, startSite, stopChildren } from './rig.mjs';

const argument = (name, fallback) => {
    const at = process.argv.indexOf(`--${name}`);
    return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
};
const runs = Math.max(1, Number(argument('runs', 3)));
const lighthouse = path.resolve(argument('lighthouse', 'build-web/lighthouse'), 'node_modules/.bin/lighthouse');
const goals = { performance: 90, accessibility: 100, 'best-practices': 100, seo: 100 };
// The flags the browser tests give chromium (rig.mjs): WebGL from SwiftShader, no sandbox as root.
const chromeFlags = ['--headless=new', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
                     '--enable-unsafe-swiftshader', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const reports = [];
try {
    const { siteUrl } = await startSite();
    for (let run = 0; run < runs; ++run) {
        const file = path.join(out, `audit-${run + 1}.report.json`);
        await promisify(execFile)(lighthouse, [siteUrl, '--output=json', `--output-path=${file}`, '--quiet',
                                               `--chrome-flags=${chromeFlags.join(' ')}`],
                                  { env: { ...process.env, CHROME_PATH: process.env.CHROMIUM ?? '/usr/bin/chromium' },
                                    maxBuffer: 64 << 20 });
        reports.push(JSON.parse(fs.readFileSync(file, 'utf8')));
    }
} finally {
    stopChildren();
}

console.log(`The browser's audit (Lighthouse ${reports[0].lighthouseVersion}, mobile), medians of ${runs} run(s):`);
for (const [category, goal] of Object.entries(goals)) {
    const scores = reports.map((report) => report.categories[category].score);
    const known = scores.filter((score) => score !== null).map((score) => Math.round(score * 100));
    const value = known.length === scores.length ? median(known) : null;
    console.log(`  ${category}: ${value ?? 'not computed'} (goal >= ${goal}) ${value !== null && value >= goal ? 'met' : 'missed'}` +
                `  [${scores.map((score) => (score === null ? '-' : Math.round(score * 100))).join(', ')}]`);
}
const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                 'cumulative-layout-shift', 'speed-index', 'interactive'];
console.log('  metrics: ' + metrics.map((id) => `${id} ${median(reports.map((r) => r.audits[id]?.numericValue ?? NaN)).toFixed(0)}`).join(', '));
// Every audit of a scored category that fell short in some run, with its title.
const short = new Map();
for (const report of reports) {
    for (const category of Object.values(report.categories)) {
        for (const { id, weight } of category.auditRefs) {
            const audit = report.audits[id];
            if (!audit || audit.scoreDisplayMode === 'notApplicable' || audit.scoreDisplayMode === 'manual' ||
                audit.scoreDisplayMode === 'informative' || audit.score === null || audit.score >= 1) continue;
            if (!weight && audit.scoreDisplayMode !== 'binary') continue;
            short.set(id, `${category.id}: ${id} (${audit.score}): ${audit.title}` +
                          (audit.displayValue ? ` [${audit.displayValue}]` : ''));
        }
    }
}
for (const line of short.values()) console.log('  short: ' + line);
