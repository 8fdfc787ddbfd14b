// What the browser test does to the page: touches with several fingers at once (through the
// DevTools protocol, as a phone's touch screen sends them), taps on what the game draws where
// the game draws it, reads the game's state through its read-only probe, and looks at the
// pictures it takes.
import { createRequire } from 'node:module';
import { spawn } from 'node:child_process';
import path from 'node:path';

const modules = process.env.HR_NODE_MODULES;
if (!modules) throw new Error('HR_NODE_MODULES must name the folder holding puppeteer-core (tests/web/run sets it)');
export const puppeteer = createRequire(path.join(modules, 'package.json'))('puppeteer-core');

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// The page's server (scripts/web-serve) on a free port; resolves to { url, stop }.
export function serve(repo) {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', [path.join(repo, 'scripts/web-serve'), '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    p.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/^(http:\/\/\S+)\n/);
      if (m) resolve({ url: m[1], stop: () => p.kill() });
    });
    p.on('exit', (code) => reject(new Error(`web-serve ended (${code}) before it served`)));
  });
}

export function chromium() {
  return process.env.HR_CHROMIUM || 'chromium';
}

/// Headless Chromium as the probe of this machine starts it: no background traffic (the machine
/// has no network), WebGL through SwiftShader where there is no GPU.
export async function launch(profile) {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--enable-unsafe-swiftshader'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to run as root otherwise
  return puppeteer.launch({ executablePath: chromium(), headless: true, args, userDataDir: profile,
    defaultViewport: null });
}

/// A phone held sideways: 844 x 390 CSS pixels, touch, no mouse.
export async function phonePage(browser, errors) {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
  return page;
}

export class Game {
  constructor(page) {
    this.page = page;
    this.fingers = new Map();  // id -> {x, y} in CSS pixels
    this.nextFinger = 1;
  }

  async open(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && Module.hrPage && Module.hrPage.probeHost, { timeout: 60000 });
  }

  probe(query) {
    return this.page.evaluate((q) => Module.hrPage.probe(q), query);
  }
  state() { return this.probe({ q: 'state' }); }
  object(p) { return this.probe({ q: 'object', path: p }); }
  log() { return this.page.evaluate(() => Module.hrPage.log()); }

  /// Waits until `check(probeResult)` holds for `query`, or fails saying what it waited for.
  async until(what, query, check, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    let last;
    while (Date.now() < end) {
      last = await this.probe(query);
      if (last && check(last)) return last;
      await sleep(50);
    }
    throw new Error(`waited ${timeoutMs / 1000} s for ${what}; last seen ${JSON.stringify(last)}`);
  }
  scene(name, timeoutMs) { return this.until(`scene ${name}`, { q: 'state' }, (s) => s.scene === name, timeoutMs); }
  active(p, timeoutMs) { return this.until(`${p} to show`, { q: 'object', path: p }, (o) => o.found && o.active, timeoutMs); }

  /// Where a canvas point (1280 x 720 units) is on the page.
  async pagePoint(x, y) {
    const r = await this.page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    return { x: r.left + (x / 1280) * r.width, y: r.top + (y / 720) * r.height };
  }
  async centreOf(p) {
    const o = await this.object(p);
    if (!o.found || !o.rect) throw new Error(`${p} is not on a canvas: ${JSON.stringify(o)}`);
    if (!o.active) throw new Error(`${p} is not shown`);
    return this.pagePoint(o.rect[0] + o.rect[2] / 2, o.rect[1] + o.rect[3] / 2);
  }

  // Fingers. Chromium's touch screen takes a new finger as the whole set of points down now,
  // and a lifted one as a touchEnd naming just that finger (each finger keeps its own id).
  async send(type, points) {
    const touchPoints = points.map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
    await this.page._client().send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async press(at) {
    const id = this.nextFinger++;
    this.fingers.set(id, at);
    await this.send('touchStart', [...this.fingers]);
    return id;
  }
  async release(id) {
    const at = this.fingers.get(id);
    if (!at) return;
    this.fingers.delete(id);
    await this.send('touchEnd', [[id, at]]);
  }
  async releaseAll() {
    for (const id of [...this.fingers.keys()]) await this.release(id);
  }
  /// A finger on the centre of what `p` names, lifted after `holdMs`.
  async tap(p, holdMs = 60) {
    const id = await this.press(await this.centreOf(p));
    await sleep(holdMs);
    await this.release(id);
  }
}

/// How many distinct colours (5 bits a channel) a PNG holds, decoded by the browser itself.
export async function colours(helperPage, png) {
  return helperPage.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 3) seen.add(((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3));
    return seen.size;
  }, png.toString('base64'));
}
