// The browser build, played in Debian's chromium (headless, a phone's screen and touch) through
// the DevTools protocol: the start screen, a tap on TAP TO START, enemies walking, the automatic
// player winning level 1, LEVEL 2 after a reload (the store survived in IndexedDB), a clean
// console, and the same world hash from two runs with the same seed and input.
//
//   node tests/web/browser.mjs SITE_FOLDER [NATIVE_BX]
//
// With NATIVE_BX, the native game plays the same seeded run and both hashes are printed side by
// side (they are not required to match: see the README's "Play on a phone").
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../web/package.json'));
const puppeteer = require('puppeteer-core');

const [site, nativeBx] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: browser.mjs SITE_FOLDER [NATIVE_BX] (the folder scripts/web prints)');
  process.exit(64);
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream'
};
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  const file = path.join(site, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
  const target = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
  fs.readFile(target, (error, body) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream' });
    response.end(body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bx-browser-'));
const browser = await puppeteer.launch({
  executablePath: process.env.BX_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist']
});

try {
  const page = await browser.newPage();
  // A phone held upright: 360x640 CSS pixels, touch only. One device pixel per CSS pixel: the
  // browser draws in software here, and a frame three times as wide and tall costs it so much that
  // a loaded machine plays only a few frames a second.
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36',
    viewport: { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true }
  });
  // Leaving a page whose game is mid-frame waits for that frame: in software drawing on a busy
  // machine that alone can outlast the default half minute.
  page.setDefaultNavigationTimeout(180 * 1000);
  let trace = [];
  let stdout = [];
  const errors = [];
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error') {
      errors.push(text);
      console.log(`console error: ${text}`);
    }
    if (text.startsWith('bx-trace ')) trace.push(JSON.parse(text.slice('bx-trace '.length)));
    else stdout.push(text);
  });
  page.on('pageerror', (error) => {
    errors.push(String(error));
    console.log(`page error: ${error.stack || error}`);
  });
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));

  async function until(what, test, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const found = await test();
      if (found) return found;
      if (Date.now() > end)
        throw new Error(`timed out after ${seconds} s waiting for ${what}; the trace ends with ` +
                        trace.slice(-3).map((e) => JSON.stringify(e)).join(' '));
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const event = (match) => () => trace.find(match);
  // A long run waits on the game's own clock, not the wall's: however slowly the browser draws, it
  // fails only when the frames stop coming or the game's time runs out first.
  async function untilInGame(what, test, gameSeconds, stallSeconds = 60) {
    let lastFrame = -1;
    let lastChange = Date.now();
    for (;;) {
      const found = test();
      if (found) return found;
      const latest = trace.length ? trace[trace.length - 1] : null;
      if (latest && latest.time > gameSeconds)
        throw new Error(`${what} did not come within ${gameSeconds} s of game time; the trace ends with ` +
                        trace.slice(-3).map((e) => JSON.stringify(e)).join(' '));
      const frame = latest ? latest.frame : -1;
      if (frame !== lastFrame) {
        lastFrame = frame;
        lastChange = Date.now();
      } else if (Date.now() - lastChange > stallSeconds * 1000) {
        throw new Error(`the game stopped at frame ${frame} for ${stallSeconds} s waiting for ${what}; the trace ends with ` +
                        trace.slice(-3).map((e) => JSON.stringify(e)).join(' '));
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  async function open(query) {
    trace = [];
    stdout = [];
    await page.goto(`${origin}/index.html${query}`, { waitUntil: 'load' });
  }
  // The store reaches IndexedDB a moment after the game's flush; a reload before that would lose it.
  const storeSaved = () => page.evaluate(() => !!window.Module && window.Module.bxStoreIdle && window.Module.bxStoreIdle());

  // 1. The start screen, and a tap at its TAP TO START button's centre (display pixels, origin
  // bottom left, fitted into the canvas).
  await open('?trace=console');
  const start = await until('the start screen', event((e) => e.event === 'screen' && e.op === 'shown' && e.id === 0));
  const button = start.buttons.find((b) => b.text === 'TAP TO START');
  check(!!button, 'the start screen lists TAP TO START');
  const placement = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const fit = Math.min(placement.width / 1080, placement.height / 1920);
  const tapX = placement.left + (placement.width - 1080 * fit) / 2 + button.x * fit;
  const tapY = placement.top + (placement.height - 1920 * fit) / 2 + (1920 - button.y) * fit;
  await page.touchscreen.tap(tapX, tapY);
  await until('level 1 in play', event((e) => e.event === 'state' && e.name === 'GamePlayState'));
  check(!!trace.find((e) => e.event === 'level' && e.op === 'spawned' && e.scene === 'Level01'), 'the tap started level 1');

  // 2. Enemies walk: the navigation's samples of its agents move.
  const samples = await until('three samples of the enemies', () => {
    const s = trace.filter((e) => e.event === 'agents' && e.count > 0);
    return s.length >= 3 ? s : null;
  }, 30).catch(() => []);
  if (check(samples.length >= 3, 'the trace reports the enemies')) {
    const first = samples[0].positions[0];
    const moved = samples.slice(1).some((s) => s.positions.some((p) => Math.hypot(p[0] - first[0], p[1] - first[1]) > 0.5));
    check(moved, `enemies walk (first at ${JSON.stringify(first)}, later ${JSON.stringify(samples[samples.length - 1].positions[0])})`);
  }

  // 3. The automatic player wins level 1, and the run ends cleanly with the progress saved.
  // The same screen's shape at a third of its size in each direction: the game fits its frame into
  // the canvas either way, and the software drawing costs a ninth.
  await open('?autoplay=1&rounds=1&trace=console&window=360x640');
  const round = await untilInGame('the end of the round', event((e) => e.event === 'round'), 300);
  check(round.result === 'won' && round.level === 1, `the automatic player won level 1 (${JSON.stringify(round)})`);
  const exit = await until('the end of the run', () => page.evaluate(() => window.bxExitCode !== undefined && { code: window.bxExitCode }), 60);
  check(exit.code === 0, `the run ended with status ${exit.code}`);
  await until('the store in IndexedDB', storeSaved, 30);

  // 4. A reload plays on from LEVEL 2.
  trace = [];
  await page.reload({ waitUntil: 'load' });
  const next = await until('the level after the reload', event((e) => e.event === 'level' && e.op === 'spawned'));
  check(next.scene === 'Level02', `after a reload the game shows LEVEL 2 (${next.scene})`);

  // 5. The same seed and input give the same world hash, in a fresh store each time.
  const hashes = [];
  for (let run = 0; run < 2; ++run) {
    await open('?headless=1&autoplay=1&seed=3&frames=900&hash=1&data-dir=/tmp/bx-hash');
    const line = await until('the world hash', () => stdout.find((t) => t.startsWith('world-hash ')), 120);
    hashes.push(line.split(' ')[1]);
  }
  check(hashes[0] === hashes[1], `two browser runs give the same world hash (${hashes.join(', ')})`);
  if (nativeBx) {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'bx-native-'));
    const native = execFileSync(nativeBx, ['--headless', '--autoplay', '--seed', '3', '--frames', '900', '--hash',
                                           '--data-dir', data], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    fs.rmSync(data, { recursive: true, force: true });
    const nativeHash = (/world-hash (\S+)/.exec(native) || [])[1];
    console.log(`note: native world hash ${nativeHash}, browser ${hashes[0]}: ${nativeHash === hashes[0] ? 'equal' : 'different'}`);
  }

  check(errors.length === 0, `no console error${errors.length ? ': ' + errors.slice(0, 5).join(' | ') : ''}`);
} catch (error) {
  failures.push(String(error));
  console.log(`FAILED: ${error.stack || error}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);
