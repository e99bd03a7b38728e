// The browser build's figures (make bench-web): the gzip-compressed download, the first frame
// of the main menu in chromium (warm, and with the CPU throttled 4×, as a mid-range phone), the
// headless arena frame as WebAssembly under node against the native one, and the per-frame
// figures of ?stats against the desktop's --stats. Prints one JSON line; asserts nothing.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import * as h from '../../tests/web/harness.mjs';

const runs = Number(process.env.FIRST_FRAME_RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function downloadBytes() {
  const files = ['index.html', 'page.js', 'page.css', 'skylorn.js', 'skylorn.wasm', 'skylorn.data'];
  const sizes = Object.fromEntries(
    files.map((file) => [file, gzipSync(readFileSync(path.join(h.webDir, file)), { level: 9 }).length]),
  );
  return { ...sizes, total: Object.values(sizes).reduce((a, b) => a + b, 0) };
}

// Milliseconds from the navigation to the menu's first frame, the second of two loads (so the
// files come from the browser's cache), `runs` times.
async function firstMenuFrame(browser, origin, throttle) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const { page } = await h.openPage(browser, null);
    if (throttle > 1) {
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    }
    for (const warm of [false, true]) {
      await page.goto(`${origin}/`);
      await page.waitForFunction(() => window.skylorn && window.skylorn.shown, { timeout: 120000 });
      if (warm) times.push(await page.evaluate(() => window.skylorn.shown));
    }
    await page.close();
  }
  return { median: Math.round(median(times)), runs: times.map(Math.round) };
}

// The frame_ms of the summary line of a headless pilot's minute on one seed.
function headlessFrame(command, args) {
  const data = mkdtempSync(path.join(tmpdir(), 'skylorn-bench-'));
  const out = execFileSync(command, [...args, '--headless', '--autoplay', '--seed', '1',
    '--seconds', '60', '--stats', '--data-dir', data], { encoding: 'utf8', maxBuffer: 1 << 26 });
  const summary = JSON.parse(out.trim().split('\n').pop());
  return summary.stats.frame_ms;
}

async function pageStats(browser, origin) {
  const { page } = await h.openPage(browser, origin, '?autoplay&stats&rounds=1');
  await page.waitForFunction(() => window.skylorn.ended !== null, { timeout: 240000 });
  const lines = await page.evaluate(() => window.skylorn.output);
  await page.close();
  const round = lines.map((line) => JSON.parse(line)).find((line) => line.stats);
  return { draw_calls: round.stats.draw_calls, steady_allocations: round.stats.steady_allocations };
}

const figures = { download_gzip_bytes: downloadBytes() };
const server = await h.startServer();
const browser = await h.launchChromium();
try {
  figures.first_menu_frame_ms = await firstMenuFrame(browser, server.origin, 1);
  figures.first_menu_frame_ms_cpu_4x = await firstMenuFrame(browser, server.origin, 4);
  figures.page_stats = await pageStats(browser, server.origin);
} finally {
  await browser.close();
  server.stop();
}
const wasm = headlessFrame('node', [path.join(h.webDir, 'bench', 'skylorn_headless.js')]);
const native = headlessFrame(path.join(h.root, process.env.BUILD_DIR || 'build', 'skylorn'), []);
figures.headless_frame_ms = { wasm, native, p50_ratio: +(wasm.p50 / native.p50).toFixed(2) };
console.log(JSON.stringify(figures));
