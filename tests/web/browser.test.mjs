// The browser build played in Debian's chromium as a phone (844×390 at pixel ratio 3, touch):
// the menus by taps, a round steered by touch and paused, the pilot's round to its game over,
// and what a reload keeps. The screenshots stay in build-web/test-shots/.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { colourFigures } from './png_colours.mjs';
import * as h from './harness.mjs';

// Where the menus' buttons and the round's score are on this screen, in CSS pixels.
const at = {
  play: [210, 181],
  normalMode: [354, 142],
  start: [393, 292],
  score: [786, 38],
  musicDown: [432, 158],
  resume: [217, 83],
  steerTowards: [640, 150], // up and right of the fixed joystick at the bottom left
};

let server;
let browser;
before(async () => {
  server = await h.startServer();
  browser = await h.launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

function assertRealPicture(png, what) {
  const figures = colourFigures(png);
  assert.equal(figures.width, 844 * 3, `${what}: drawn at the device's pixel ratio`);
  assert.ok(figures.colours >= 24, `${what}: ${figures.colours} colours, a blank canvas has one`);
  assert.ok(figures.commonestShare < 0.6, `${what}: one colour covers ${figures.commonestShare}`);
}

async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);

let round; // the page of the first tests, kept from one to the next
let musicBefore;

test('the main menu appears on a phone, drawn at its pixel ratio', async () => {
  round = await h.openPage(browser, server.origin);
  await h.waitForGame(round.page, (s) => s.scene === 'scene_Main' && s.panel === 0 && s.seconds > 2);
  assertRealPicture(await h.screenshot(round.page, 'menu'), 'the main menu');
  const canvas = await round.page.$eval('#canvas', (c) => [c.width, c.height]);
  assert.deepEqual(canvas, [844 * 3, 390 * 3]);
  assert.deepEqual(round.errors, []);
});

test('taps on Play, Normal mode and Start begin a round', async () => {
  const { page } = round;
  // Each tap once the panel before has come to rest: the camera flies between them.
  await h.waitForGame(page, (s) => s.settled);
  await tap(page, at.play);
  await h.waitForGame(page, (s) => s.panel === 1 && s.settled);
  await tap(page, at.normalMode);
  await h.waitForGame(page, (s) => s.panel === 2 && s.settled);
  await tap(page, at.start);
  await h.waitForGame(page, (s) => s.scene === 'scene_stageBase' && s.playing, 60000);
  assert.deepEqual(round.errors, []);
});

test('touch steering moves the character, and a tap on the score pauses the round', async () => {
  const { page } = round;
  const before = (await h.probe(page)).character;
  await page.touchscreen.touchStart(...at.steerTowards);
  for (let i = 0; i < 8; ++i) {
    await h.sleep(100);
    await page.touchscreen.touchMove(at.steerTowards[0] + (i % 2), at.steerTowards[1]);
  }
  await page.touchscreen.touchEnd();
  const moved = (await h.probe(page)).character;
  assert.ok(distance(before, moved) > 1, `the character went from ${before} to ${moved}`);
  assertRealPicture(await h.screenshot(page, 'round'), 'the round');

  await tap(page, at.score);
  const paused = await h.waitForGame(page, (s) => s.paused && s.panel === 9 && s.settled);
  await h.sleep(1000);
  const still = await h.probe(page);
  assert.deepEqual(still.character, paused.character, 'nothing moves while paused');
  assertRealPicture(await h.screenshot(page, 'pause'), 'the pause menu');

  musicBefore = still.settings[3];
  await tap(page, at.musicDown);
  const quieter = await h.waitForGame(page, (s) => s.settled);
  assert.equal(quieter.settings[3], musicBefore - 1, 'the music a step quieter');
  assert.deepEqual(round.errors, []);
});

test('resumed and left alone, the character is caught: the game-over panel', async () => {
  const { page } = round;
  await tap(page, at.resume);
  await h.waitForGame(page, (s) => !s.paused);
  await h.waitForGame(page, (s) => s.gameOver && s.panel === 1 && s.settled, 120000);
  assertRealPicture(await h.screenshot(page, 'game-over'), 'the game-over panel');
  assert.deepEqual(round.errors, []);
});

test('a second tab of the game is refused while the first one plays', async () => {
  const second = await h.openPage(browser, server.origin);
  await second.page.waitForFunction(() => window.skylorn && window.skylorn.ended === 'other-tab');
  const line = await second.page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
  assert.match(line, /another tab/);
  await second.page.close();
  await h.sleep(500); // the store's last writes reach IndexedDB
  await round.page.close();
});

let best;
test('the pilot plays a round to its game over (?autoplay)', async () => {
  // At one device pixel a CSS pixel: swiftshader draws the pilot's round several times faster.
  const pilot = await h.openPage(browser, server.origin, '?autoplay&stats', h.phoneAtPixelRatio(1));
  try {
    const over = await h.waitForGame(pilot.page, (s) => s.gameOver && s.panel === 1, 300000);
    const told = await pilot.page.evaluate(() =>
      window.skylorn.output.map((line) => JSON.parse(line)).find((line) => 'score' in line),
    );
    assert.ok(told, 'the round is told on the page');
    assert.ok(over.best >= told.score, `best ${over.best} against the round's ${told.score}`);
    best = over.best;
    assert.deepEqual(pilot.errors, []);
    await h.sleep(500); // the store's last writes reach IndexedDB
  } finally {
    await pilot.page.close();
  }
});

test('a reload keeps the best score and the settings', async () => {
  const again = await h.openPage(browser, server.origin);
  after(() => again.page.close());
  const state = await h.waitForGame(again.page, (s) => s.scene === 'scene_Main' && s.seconds > 1);
  assert.equal(state.best, best);
  assert.equal(state.settings[3], musicBefore - 1, 'the music as it was set');
  await again.page.reload();
  const reloaded = await h.waitForGame(again.page, (s) => s.scene === 'scene_Main' && s.seconds > 1);
  assert.equal(reloaded.best, best);
  assert.deepEqual(again.errors, []);
});

test('a phone held upright is asked to turn, and the hint goes when it does', async () => {
  const upright = { ...h.phone, viewport: { ...h.phone.viewport, width: 390, height: 844, isLandscape: false } };
  const turned = await h.openPage(browser, server.origin, '', upright);
  after(() => turned.page.close());
  await h.waitForGame(turned.page, (s) => s.scene === 'scene_Main');
  const hint = () => turned.page.$eval('#turn', (p) => (p.hidden ? '' : p.textContent));
  assert.match(await hint(), /sideways/);
  await turned.page.setViewport(h.phone.viewport);
  await turned.page.waitForFunction(() => document.getElementById('turn').hidden);
  assert.deepEqual(turned.errors, []);
});

// Last: it takes the server away.
test('once loaded, the game starts again without its server', async () => {
  const first = await h.openPage(browser, server.origin);
  after(() => first.page.close());
  await h.waitForGame(first.page, (s) => s.scene === 'scene_Main');
  await first.page.waitForFunction(
    async () => {
      const kept = await caches.open('skylorn').then((store) => store.keys());
      return kept.some((request) => request.url.endsWith('/skylorn.data'));
    },
    { timeout: 60000, polling: 500 },
  );
  server.stop();
  await first.page.reload();
  const state = await h.waitForGame(first.page, (s) => s.scene === 'scene_Main' && s.seconds > 1);
  assert.equal(state.scene, 'scene_Main');
});
