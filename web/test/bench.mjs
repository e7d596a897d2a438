// Frames per second and processor use of one level in headless Chromium, against the desktop
// program playing the same level under Xvfb on the same machine; and the page's size.
// Usage: node web/test/bench.mjs BUILD_DIR [LEVEL] [SECONDS]   (defaults: build/web, 37, 20)
//   VELK_DESKTOP=path/to/velk compares with that desktop program (default build/default/programs/velk)
// Both run the level with the automatic player and seed 1, after 5 s of warming up.
import { chromium } from 'playwright-core';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { findChromium, serve, sleep, stats, waitForGame, waitForNode } from './harness.mjs';

const buildDir = path.resolve(process.argv[2] || 'build/web');
const level = Number(process.argv[3] || 37);
const seconds = Number(process.argv[4] || 20);
const ticks = 100;  // clock ticks per second of /proc/<pid>/stat

// Processor seconds used so far by [pid] and every process below it.
function treeSeconds(pid) {
  const children = new Map();
  const used = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    used.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
  }
  let total = 0;
  const walk = [pid];
  while (walk.length) {
    const p = walk.pop();
    total += used.get(p) || 0;
    walk.push(...(children.get(p) || []));
  }
  return total;
}

async function browserRun() {
  const server = await serve(buildDir);
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // A switch Chromium ignores, to find its main process among the machine's.
  const marker = `--velk-bench=${process.pid}`;
  args.push(marker);
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || findChromium(), headless: true, args });
  const page = await browser.newPage({ viewport: { width: 480, height: 853 } });
  await page.goto(`${server.url}index.html?level=${level}&autoplay=1&seed=1`);
  await waitForGame(page);
  await waitForNode(page, 'GameScene', { timeout: 60000 });
  await sleep(5000);
  const pid = fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).map(Number).find((p) => {
    try { return fs.readFileSync(`/proc/${p}/cmdline`, 'utf8').split('\0').includes(marker); } catch { return false; }
  });
  const cpu0 = treeSeconds(pid), wall0 = Date.now();
  const readings = [];
  for (let i = 0; i < seconds; ++i) {
    await sleep(1000);
    readings.push(await stats(page));
  }
  const cpu = (treeSeconds(pid) - cpu0) / ((Date.now() - wall0) / 1000);
  await browser.close();
  await server.close();
  const mean = (key) => readings.reduce((sum, r) => sum + r[key], 0) / readings.length;
  return { fps: mean('fps'), frameMs: mean('frameMs'), drawCalls: mean('drawCalls'), cpu };
}


const web = await browserRun();
let desktop = null;
try {
  const child = spawn('/usr/bin/time', ['-f', 'TIME %U %S %e', 'xvfb-run', '-a', '-s', '-screen 0 1280x1024x24',
    process.env.VELK_DESKTOP || 'build/default/programs/velk', '--level', String(level), '--autoplay', '--seed', '1',
    '--frames', String((seconds + 5) * 60)], { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  let text = '';
  child.stdout.on('data', (d) => { text += d; });
  child.stderr.on('data', (d) => { text += d; });
  await new Promise((resolve) => child.on('close', resolve));
  const frames = /window: (\d+) frames in ([\d.]+) s \(([\d.]+) per second\)/.exec(text);
  const time = /TIME ([\d.]+) ([\d.]+) ([\d.]+)/.exec(text);
  if (frames && time) {
    desktop = { fps: Number(frames[3]), cpu: (Number(time[1]) + Number(time[2])) / Number(time[3]) };
  } else {
    console.log('desktop run gave no figures:\n' + text.slice(-800));
  }
} catch (error) {
  console.log('desktop run failed: ' + error.message);
}

const size = (name) => fs.statSync(path.join(buildDir, name)).size;
const files = ['index.html', 'index.js', 'index.wasm', 'content.js', 'content.data'];
const total = files.reduce((sum, f) => sum + size(f), 0);
let gzipWasm = 0;
try { gzipWasm = Number(execFileSync('sh', ['-c', `gzip -9c '${path.join(buildDir, 'index.wasm')}' | wc -c`]).toString()); } catch {}
console.log(`level ${level}, ${seconds} s after 5 s of warming up, automatic player, seed 1`);
console.log(`browser (headless Chromium, SwiftShader WebGL): ${web.fps.toFixed(1)} fps, ${web.frameMs.toFixed(2)} ms of wasm per frame, ` +
            `${web.drawCalls.toFixed(0)} draw calls, CPU ${(web.cpu * 100).toFixed(0)} % of one core (all browser processes)`);
if (desktop) {
  console.log(`desktop (velk under Xvfb): ${desktop.fps.toFixed(1)} fps, CPU ${(desktop.cpu * 100).toFixed(0)} % of one core`);
}
console.log(`page: ${(total / 1048576).toFixed(2)} MiB in all (${files.map((f) => `${f} ${(size(f) / 1024).toFixed(0)} KiB`).join(', ')}); ` +
            `wasm gzipped ${(gzipWasm / 1024).toFixed(0)} KiB`);
