// The browser build in Debian's chromium through puppeteer-core: the local server, a phone's
// screen and touch, the game's probe, and the page's console.
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const webDir = process.env.WEB_DIR || path.join(root, 'build-web');
export const shotsDir = path.join(webDir, 'test-shots');

// 844×390 CSS pixels at three device pixels each, landscape, with a touch screen.
export const phone = {
  viewport: {
    width: 844,
    height: 390,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
    isLandscape: true,
  },
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0.0.0 Mobile Safari/537.36',
};

export function phoneAtPixelRatio(ratio) {
  return { ...phone, viewport: { ...phone.viewport, deviceScaleFactor: ratio } };
}

export function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/web-serve'), webDir, '0'], {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (text) => {
      const address = /http:\/\/127\.0\.0\.1:\d+/.exec(text);
      if (address) resolve({ origin: address[0], stop: () => server.kill() });
    });
  });
}

export function launchChromium() {
  const args = [
    // swiftshader gives a headless WebGL 2 without a GPU
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    protocolTimeout: 240000,
  });
}

// A page of the game with what its console said; `errors` holds the errors and uncaught
// exceptions.
export async function openPage(browser, origin, query = '', device = phone) {
  const page = await browser.newPage();
  await page.emulate(device);
  const errors = [];
  const lines = [];
  page.on('console', (message) => {
    lines.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  if (origin) await page.goto(`${origin}/${query}`);
  return { page, errors, lines };
}

export async function probe(page) {
  return page.evaluate(() =>
    window.Module && Module.calledRun ? JSON.parse(Module.UTF8ToString(Module._skylorn_probe())) : null,
  );
}

// Waits until the game's probe passes `test` (a function of the probe, run in the page).
export async function waitForGame(page, test, timeout = 60000) {
  try {
    await page.waitForFunction(
    (source) => {
      if (!window.Module || !Module.calledRun) return false;
      const state = JSON.parse(Module.UTF8ToString(Module._skylorn_probe()));
      return state && new Function('state', `return (${source})(state);`)(state);
    },
    { timeout, polling: 100 },
    test.toString(),
    );
  } catch (error) {
    const last = await probe(page).catch(() => null);
    throw new Error(`the game never came to ${test} (last seen: ${JSON.stringify(last)})`);
  }
  return probe(page);
}

export async function screenshot(page, name) {
  mkdirSync(shotsDir, { recursive: true });
  const png = await page.screenshot({ type: 'png' });
  writeFileSync(path.join(shotsDir, `${name}.png`), png);
  return png;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
