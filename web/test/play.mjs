// The browser test of the web build: the page loads behind its loading bar, the map's music
// plays, the daily reward is received (by touch), Escape and the browser's back close a dialog,
// level 1 is started from the map and won by the automatic player, the win dialog shows; after
// a reload and after the tab is closed level 2 is still unlocked. A storage that is full or
// refused is told to the player while the game goes on, and a wide window letterboxes the
// game. Any console error fails it.
// Usage: node web/test/play.mjs BUILD_DIR [SHOT_DIR]   (screenshots: map.png, level1.png, win.png)
// Exit codes: 0 every check passed, 1 a check failed.
import fs from 'node:fs';
import path from 'node:path';
import { launch, node, serve, sleep, storeValue, tap, tree, waitForGame, waitForNode, waitForStill, watchErrors } from './harness.mjs';

const buildDir = path.resolve(process.argv[2] || 'build/web');
const shotDir = path.resolve(process.argv[3] || path.join(buildDir, '..', 'web-test'));
fs.mkdirSync(shotDir, { recursive: true });

// What a player waits for before the game starts, in MB.
const kFirstLoadLimitMB = 15;

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
let current = null;  // the page a failing step describes
async function step(name, body) {
  try {
    const detail = await body();
    return check(name, true, detail || '');
  } catch (error) {
    check(name, false, error.message.split('\n')[0]);
    if (current) {
      const scene = await tree(current).catch(() => 'the page cannot be asked');
      console.log(`  the running scene: ${scene.slice(0, 1500)}`);
      await current.screenshot({ path: path.join(shotDir, 'failed.png') }).catch(() => {});
    }
    return false;
  }
}

const server = await serve(buildDir);
const page0 = server.url + 'index.html?autoplay=1&seed=7';
const errors = [];

async function openMap(page) {
  await waitForGame(page);
  // The host's entry advertisement, then the level map.
  await waitForNode(page, 'SectionScene', { timeout: 60000 });
  await waitForNode(page, 'HostOverlay', { visible: false, timeout: 30000 });
}

async function levelTwoUnlocked(page) {
  await openMap(page);
  await waitForNode(page, 'item#2/level_unlock');
  const lock = await node(page, 'item#2/level_lock');
  if (lock.found && lock.visible) throw new Error('level 2 shows its lock');
  const done = await node(page, 'item#1/level_completed');
  if (!done.found || !done.visible) throw new Error('level 1 is not shown as completed');
  return 'level 1 completed, level 2 open';
}

const browser = await launch();
try {
  let page = browser.context.pages()[0] || (await browser.context.newPage());
  current = page;
  watchErrors(page, errors, !!process.env.VELK_WEB_ECHO);

  await step('page loads behind its loading bar', async () => {
    const began = Date.now();
    await page.goto(page0);
    const bar = await page.evaluate(() => !document.getElementById('loading').classList.contains('hidden'));
    await waitForGame(page);
    const width = await page.evaluate(() => document.getElementById('progress').style.width);
    const hidden = await page.evaluate(() => document.getElementById('loading').classList.contains('hidden'));
    if (!bar || width !== '100%' || !hidden) throw new Error(`bar shown ${bar}, filled ${width}, hidden ${hidden}`);
    const loaded = server.bytes() / 1e6;
    if (loaded >= kFirstLoadLimitMB) throw new Error(`the first load is ${loaded.toFixed(2)} MB`);
    return `${Date.now() - began} ms to the game, ${loaded.toFixed(2)} MB loaded`;
  });

  await step('the map\'s music plays from a decoded mp3', async () => {
    await openMap(page);
    const sound = await page.evaluate(() => {
      const audio = Module.velkAudio;
      const music = audio.voices[0];
      return { state: audio.context.state, path: music && music.path, playing: !!(music && music.source),
               decoded: Object.keys(audio.buffers).filter((k) => audio.buffers[k].buffer).length };
    });
    if (sound.state !== 'running' || !sound.playing || !/\.mp3$/.test(sound.path || '')) {
      throw new Error(JSON.stringify(sound));
    }
    return `${sound.path}, ${sound.decoded} sounds decoded`;
  });

  await step('the daily reward is received', async () => {
    await tap(page, 'RewardDialog/receive', { touch: true });
    await waitForNode(page, 'RewardDialog', { visible: false, timeout: 15000 });
    if ((await storeValue(page, 'save_sign_reward')) !== 1) throw new Error('the reward is not noted as taken');
    await sleep(1500);  // the coins land
    await page.screenshot({ path: path.join(shotDir, 'map.png') });
  });

  await step('Escape and the browser\'s back close a dialog', async () => {
    for (const close of [() => page.keyboard.press('Escape'), () => page.evaluate(() => history.back())]) {
      await tap(page, 'item#1');
      await waitForStill(page, 'StartDialog/btn_play', { timeout: 15000 });
      await close();
      await waitForNode(page, 'StartDialog', { visible: false, timeout: 15000 });
    }
  });

  await step('level 1 starts from the map', async () => {
    await tap(page, 'item#1');
    await tap(page, 'StartDialog/btn_play', { timeout: 15000 });
    await waitForNode(page, 'GameScene', { timeout: 30000 });
    // The chain has rolled in and the first shots are on their way.
    await sleep(4500);
    await page.screenshot({ path: path.join(shotDir, 'level1.png') });
  });

  await step('the automatic player wins level 1', async () => {
    const began = Date.now();
    // The player's first level-up may come with the win: its reward is taken like a player would.
    for (;;) {
      if ((await node(page, 'WinDialog/btn_next')).visible) break;
      const levelUp = await node(page, 'LevelUpDialog/btn_recive');
      if (levelUp.found && levelUp.visible) await page.mouse.click(levelUp.x, levelUp.y);
      if (Date.now() - began > 240000) throw new Error('no win dialog within 240 s');
      await sleep(250);
    }
    await sleep(1500);
    await page.screenshot({ path: path.join(shotDir, 'win.png') });
    return `won after ${((Date.now() - began) / 1000).toFixed(0)} s of play`;
  });

  await step('level 2 is unlocked after a reload', async () => {
    await sleep(500);  // the frame that writes the profile away
    await page.reload();
    const shown = await levelTwoUnlocked(page);
    const reward = await node(page, 'RewardDialog');
    if (reward.found) throw new Error('the daily reward is offered again');
    return shown;
  });

  await step('level 2 is unlocked after the tab was closed', async () => {
    await page.close();
    page = await browser.context.newPage();
    current = page;
    watchErrors(page, errors, !!process.env.VELK_WEB_ECHO);
    await page.goto(page0);
    return levelTwoUnlocked(page);
  });
} finally {
  await browser.close();
}

// Storage the browser refuses or that is full: the player is told, the game still starts.
async function storageTrouble(name, prepare, expected, viewport, alsoCheck) {
  const trouble = await launch(viewport);
  try {
    const page = trouble.context.pages()[0] || (await trouble.context.newPage());
    current = page;
    const pageErrors = [];
    watchErrors(page, pageErrors, !!process.env.VELK_WEB_ECHO);
    await prepare(page, trouble.context);
    await step(name, async () => {
      await page.goto(server.url + 'index.html?seed=7');
      await openMap(page);
      await page.waitForFunction(() => !document.getElementById('notice').classList.contains('hidden'), null,
                                 { timeout: 20000 });
      const text = await page.evaluate(() => document.getElementById('notice-text').textContent);
      if (!expected.test(text)) throw new Error(`the notice says "${text}"`);
      if (pageErrors.length > 0) throw new Error(pageErrors[0]);
      return `"${text}"` + (alsoCheck ? '; ' + (await alsoCheck(page)) : '');
    });
  } finally {
    await trouble.close();
  }
}

await storageTrouble('a full storage is told to the player', async (page, context) => {
  const session = await context.newCDPSession(page);
  await session.send('Storage.overrideQuotaForOrigin', { origin: server.url.replace(/\/$/, ''), quotaSize: 1 });
}, /full/);

await storageTrouble('a refused storage is told to the player, in a wide window', async (page) => {
  await page.addInitScript(() => {
    indexedDB.open = () => { throw new DOMException('denied', 'SecurityError'); };
  });
}, /does not let the game keep anything/, { width: 1280, height: 720 }, async (page) => {
  // The game keeps its 9:16 shape, centred, as tall as the window.
  const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const expectedWidth = 720 * 480 / 853.3333;
  if (Math.abs(box.height - 720) > 1 || Math.abs(box.width - expectedWidth) > 1 ||
      Math.abs(box.x - (1280 - box.width) / 2) > 1) {
    throw new Error(`the canvas sits at ${JSON.stringify(box)}`);
  }
  return `canvas ${box.width.toFixed(0)}x${box.height.toFixed(0)} at x ${box.x.toFixed(0)}`;
});

current = null;
await server.close();
check('no console errors', errors.length === 0, errors.slice(0, 3).join(' | '));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
