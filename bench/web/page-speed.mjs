// Frames per second of the browser build in Debian's headless chromium, mid-round, and where the
// main thread's time goes (a sampling profile through the DevTools protocol). Not a test: the
// figures depend on the machine, and here the browser renders in software.
//
//   node bench/web/page-speed.mjs SITE_FOLDER [LEVEL] [WIDTHxHEIGHT]     (defaults: 10, 1080x1920)
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(path.join(here, '../../web/package.json'))('puppeteer-core');
const [site, level = '10', size = '1080x1920'] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: page-speed.mjs SITE_FOLDER [LEVEL] [WIDTHxHEIGHT]');
  process.exit(64);
}
const [width, height] = size.split('x').map(Number);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
const server = http.createServer((request, response) => {
  const file = path.join(site, path.normalize(new URL(request.url, 'http://x').pathname).replace(/^(\.\.[/\\])+/, ''));
  fs.readFile(file, (error, body) => {
    response.writeHead(error ? 404 : 200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(error ? undefined : body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'bx-speed-'));
const browser = await puppeteer.launch({
  executablePath: process.env.BX_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true, userDataDir: profileDir,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist']
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  let playing = false;
  page.on('console', (m) => {
    const t = m.text();
    if (t.includes('"event":"state"') && t.includes('GamePlayState')) playing = true;
  });
  // Counts the page's animation frames, the ones the game's frames run in.
  await page.evaluateOnNewDocument(() => {
    window.bxFrames = 0;
    const count = () => { window.bxFrames++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const port = server.address().port;
  await page.goto(`http://127.0.0.1:${port}/index.html?level=${level}&autoplay=1&trace=console&data-dir=/tmp/bx-speed`);
  const deadline = Date.now() + 300000;
  while (!playing && Date.now() < deadline) await new Promise((r) => setTimeout(r, 200));
  if (!playing) throw new Error('the round never started');
  await new Promise((r) => setTimeout(r, 8000)); // mid-round: the waves are out
  const seconds = 10;
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
  const before = await page.evaluate(() => window.bxFrames);
  await cdp.send('Profiler.start');
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const { profile } = await cdp.send('Profiler.stop');
  const after = await page.evaluate(() => window.bxFrames);
  console.log(`level ${level} at ${width}x${height}: ${((after - before) / seconds).toFixed(1)} frames per second`);

  // Self time per kind of code: the game's WebAssembly, the navigation module's, the JavaScript
  // around them (the GL calls' glue, SDL's), the browser's own work, and idle.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const kinds = new Map();
  const time = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    const { url, functionName } = node.callFrame;
    let kind;
    if (functionName === '(idle)') kind = 'idle';
    else if (functionName === '(program)' || functionName === '(garbage collector)') kind = 'browser (rendering, GC, other)';
    else if (url.includes('recast-navigation')) kind = 'navigation module';
    else if (url.startsWith('wasm://') || url.endsWith('.wasm')) kind = 'game (WebAssembly)';
    else if (url.endsWith('bx.js')) kind = 'game glue (JavaScript: GL, SDL, files)';
    else kind = 'other JavaScript';
    kinds.set(kind, (kinds.get(kind) || 0) + (profile.timeDeltas[i] || 0));
    if (kind !== 'idle') time.set(functionName || '(anonymous)', (time.get(functionName || '(anonymous)') || 0) + (profile.timeDeltas[i] || 0));
  }
  const total = [...kinds.values()].reduce((a, b) => a + b, 0);
  const busy = total - (kinds.get('idle') || 0);
  for (const [kind, t] of [...kinds].sort((a, b) => b[1] - a[1]))
    console.log(`  ${kind}: ${((100 * t) / total).toFixed(1)} % of the main thread${kind === 'idle' ? '' : ` (${((100 * t) / busy).toFixed(1)} % of its busy time)`}`);
  console.log('  busiest functions (self time):');
  for (const [name, t] of [...time].sort((a, b) => b[1] - a[1]).slice(0, 8))
    console.log(`    ${((100 * t) / busy).toFixed(1)} %  ${name}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profileDir, { recursive: true, force: true });
}
