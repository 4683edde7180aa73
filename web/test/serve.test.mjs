// The page server (web/serve.py) on a small folder of its own: for each case of the table a
// request with an Accept-Encoding must get the stored copy the server should pick (FILE.br, then
// FILE.gz, else the file itself), byte for byte as stored, with the original file's content
// type, "Vary: Accept-Encoding", the Content-Length of the bytes sent and "Cache-Control:
// no-cache". A copy older than its file (the file changed after the build) is never sent. A
// request that names the copy the browser has (If-Modified-Since) gets a 304 without a body.
// Run by make test-web (its arguments are not needed: the test makes its own folder).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'breakfast-serve-'));
let server;
let siteUrl;

// The server on a free loopback port, once it says where it listens.
function startServer() {
    server = spawn('python3', [path.join(root, 'web/serve.py'), folder, '--port', '0', '--quiet'],
                   { stdio: ['ignore', 'pipe', 'inherit'] });
    return new Promise((resolve, reject) => {
        let text = '';
        server.stdout.on('data', (chunk) => {
            text += chunk;
            const match = text.match(/Serving .* at (http:\/\/127\.0\.0\.1:\d+\/)/);
            if (match) resolve(match[1]);
        });
        server.on('exit', (code) => reject(new Error(`serve.py ended (${code}) before listening`)));
    });
}

// name: [content, copies stored beside it]
const files = {
    'index.html': ['<!doctype html><title>t</title>' + 'page '.repeat(200), ['br', 'gz']],
    'game.wasm': [Buffer.concat([Buffer.from('\0asm\x01\0\0\0'), Buffer.alloc(4000, 7)]), ['br', 'gz']],
    'only-gzip.js': ['console.log("gzip");'.repeat(100), ['gz']],
    'changed.js': ['console.log("changed after the build");'.repeat(100), ['br', 'gz']],
};
const compress = { br: zlib.brotliCompressSync, gz: zlib.gzipSync };

before(async () => {
    for (const [name, [content, copies]] of Object.entries(files)) {
        fs.writeFileSync(path.join(folder, name), content);
        for (const suffix of copies)
            fs.writeFileSync(path.join(folder, `${name}.${suffix}`), compress[suffix](Buffer.from(content)));
    }
    // Edited after its copies were made: they are stale.
    const later = new Date(Date.now() + 5000);
    fs.utimesSync(path.join(folder, 'changed.js'), later, later);
    siteUrl = await startServer();
});

after(() => {
    server?.kill('SIGTERM');
    fs.rmSync(folder, { recursive: true, force: true });
});

// One request, its raw answer (node's client never decodes a body).
function get(address, headers = {}) {
    return new Promise((resolve, reject) => {
        http.get(new URL(address, siteUrl), { headers }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                               body: Buffer.concat(chunks) }));
        }).on('error', reject);
    });
}

// accept: the request's Accept-Encoding (null: none sent); sent: the file whose bytes come back.
const cases = [
    { path: 'game.wasm', accept: 'gzip, deflate, br, zstd', sent: 'game.wasm.br', type: 'application/wasm' },
    { path: 'game.wasm', accept: 'br', sent: 'game.wasm.br', type: 'application/wasm' },
    { path: 'game.wasm', accept: 'gzip', sent: 'game.wasm.gz', type: 'application/wasm' },
    { path: 'game.wasm', accept: 'br;q=0, gzip;q=0.5', sent: 'game.wasm.gz', type: 'application/wasm' },
    { path: 'game.wasm', accept: 'BR', sent: 'game.wasm.br', type: 'application/wasm' },
    { path: 'game.wasm', accept: 'identity', sent: 'game.wasm', type: 'application/wasm' },
    { path: 'game.wasm', accept: null, sent: 'game.wasm', type: 'application/wasm' },
    { path: 'game.wasm', accept: 'deflate, zstd', sent: 'game.wasm', type: 'application/wasm' },
    { path: 'only-gzip.js', accept: 'br', sent: 'only-gzip.js', type: 'text/javascript' },
    { path: 'only-gzip.js', accept: 'br, gzip', sent: 'only-gzip.js.gz', type: 'text/javascript' },
    { path: 'changed.js', accept: 'br, gzip', sent: 'changed.js', type: 'text/javascript' },
    { path: '', accept: 'br, gzip', sent: 'index.html.br', type: 'text/html; charset=utf-8' },
    { path: '?baseUrl=x', accept: 'gzip', sent: 'index.html.gz', type: 'text/html; charset=utf-8' },
];

test('each request gets the best stored encoding it accepts, with the original\'s type', async () => {
    for (const kase of cases) {
        const what = `${kase.path || '/'} with ${kase.accept ?? 'no Accept-Encoding'}`;
        const answer = await get(kase.path, kase.accept === null ? {} : { 'Accept-Encoding': kase.accept });
        assert.equal(answer.status, 200, what);
        assert.ok(answer.body.equals(fs.readFileSync(path.join(folder, kase.sent))), `${what}: the bytes of ${kase.sent}`);
        const encoding = { br: 'br', gz: 'gzip' }[path.extname(kase.sent).slice(1)];
        assert.equal(answer.headers['content-encoding'], encoding, what);
        assert.equal(answer.headers['content-type'], kase.type, what);
        assert.equal(Number(answer.headers['content-length']), answer.body.length, what);
        assert.equal(answer.headers.vary, 'Accept-Encoding', what);
        assert.equal(answer.headers['cache-control'], 'no-cache', what);
    }
});

test('a copy the browser has is answered 304 without a body, an older one with the file', async () => {
    const first = await get('game.wasm', { 'Accept-Encoding': 'br' });
    const modified = first.headers['last-modified'];
    assert.ok(modified, 'the answer says when its file changed');
    const same = await get('game.wasm', { 'Accept-Encoding': 'br', 'If-Modified-Since': modified });
    assert.equal(same.status, 304);
    assert.equal(same.body.length, 0);
    const older = new Date(Date.parse(modified) - 60000).toUTCString();
    const changed = await get('game.wasm', { 'Accept-Encoding': 'br', 'If-Modified-Since': older });
    assert.equal(changed.status, 200);
    assert.ok(changed.body.equals(first.body));
});

test('a missing file is a 404 and a folder without its slash is redirected to it', async () => {
    assert.equal((await get('missing.wasm', { 'Accept-Encoding': 'br' })).status, 404);
    fs.mkdirSync(path.join(folder, 'inner'), { recursive: true });
    fs.writeFileSync(path.join(folder, 'inner', 'index.html'), 'inner');
    const redirect = await get('inner', { 'Accept-Encoding': 'br' });
    assert.equal(redirect.status, 301);
    assert.equal((await get('inner/', { 'Accept-Encoding': 'br' })).body.toString(), 'inner');
});
