// Shared by the browser test and the benchmark: a static server for the build folder on
// 127.0.0.1, Debian's Chromium (headless, software WebGL) with a profile folder of its own, and
// the page's questions to the game (PageQueries.h).
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Serves [dir]; answers {url, bytes(), close()}. bytes() is what the server has sent so far.
export async function serve(dir) {
  let sent = 0;
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    sent += body.length;
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    bytes: () => sent,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// The first chromium on the PATH, else Debian's place for it.
export function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

// A browser with a profile folder that lasts until close(), so storage outlives reloads and
// closed tabs.
export async function launch({ width = 480, height = 853 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-renderer-backgrounding',
    '--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows'];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || findChromium(),
    headless: true,
    viewport: { width, height },
    hasTouch: true,
    args,
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Console errors and page errors of [page], gathered in [into].
export function watchErrors(page, into, echo = false) {
  page.on('console', (message) => {
    if (echo) console.log(`  [console.${message.type()}] ${message.text()}`);
    if (message.type() === 'error') into.push(message.text());
  });
  page.on('pageerror', (error) => into.push('page error: ' + error.message));
}

export async function waitForGame(page, timeout = 60000) {
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout });
}

export async function node(page, nodePath) {
  return page.evaluate((p) => JSON.parse(Module.ccall('velk_query_node', 'string', ['string'], [p])), nodePath);
}

export async function stats(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('velk_query_stats', 'string', [], [])));
}

export async function tree(page, depth = 3) {
  return page.evaluate((d) => Module.ccall('velk_query_tree', 'string', ['number'], [d]), depth);
}

export async function storeValue(page, key) {
  return page.evaluate((k) => Module.ccall('velk_query_store', 'number', ['string'], [k]), key);
}

// Waits until the node is found and visible (or, with visible false, gone or hidden).
export async function waitForNode(page, nodePath, { visible = true, timeout = 30000 } = {}) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = await node(page, nodePath);
    const shown = found.found && found.visible;
    if (shown === visible) return found;
    if (Date.now() > until) {
      throw new Error(`${nodePath} was not ${visible ? 'shown' : 'hidden'} within ${timeout / 1000} s`);
    }
    await sleep(100);
  }
}

// Waits until the node is shown and has stopped moving (a dialog opens with a short animation,
// and takes no touches until it is open).
export async function waitForStill(page, nodePath, options = {}) {
  let last = await waitForNode(page, nodePath, options);
  const until = Date.now() + (options.timeout || 30000);
  for (;;) {
    await sleep(250);
    const now = await waitForNode(page, nodePath, options);
    const same = ['x', 'y', 'w', 'h'].every((k) => Math.abs(now[k] - last[k]) < 0.5);
    if (same) return now;
    if (Date.now() > until) throw new Error(`${nodePath} kept moving`);
    last = now;
  }
}

// A click with the mouse at the middle of the node once it is still, as a player's; with
// { touch: true } a tap of a finger there.
export async function tap(page, nodePath, options = {}) {
  const found = await waitForStill(page, nodePath, options);
  if (options.touch) {
    await page.touchscreen.tap(found.x, found.y);
  } else {
    await page.mouse.click(found.x, found.y);
  }
  return found;
}
