// The browser version played in headless Chromium on a phone-sized, touch-only page: start-up
// and its app-open ad, the main menu, 100 coins from the coin shop kept across a reload, a
// second tab refused on the same save, a link opened in a new tab, the garage, the level grid,
// level 1 won by touch (the walk to the truck is on the keyboard, as the game has no on-screen
// walking controls yet), the quit screen, and the coins again after a restart of the browser.
// It fails on a blank or one-colour canvas, on any error in the page's console, and on coins
// that did not survive. It writes its pictures and figures (download size, time to the first
// frame and to the main menu, frame time in level 1) to HR_WEB_TEST_OUT.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { Game, colours, launch, phonePage, serve, sleep } from './page.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const out = process.env.HR_WEB_TEST_OUT || path.join(repo, 'build/web-test');

test('the browser version plays from start-up to a won level 1 by touch and keeps its coins', { timeout: 600000 }, async () => {
  fs.mkdirSync(out, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'haulroad-web-'));
  const server = await serve(repo);
  const errors = [];
  const figures = { served: {} };
  let browser = await launch(profile);
  let game;
  const helper = await browser.newPage();  // decodes the pictures, apart from the game's page

  const shot = async (name) => {
    const png = await game.page.screenshot({ path: path.join(out, `${name}.png`) });
    const n = await colours(helper, png);
    assert.ok(n >= 8, `${name}.png shows ${n} colour(s): a blank or one-colour canvas`);
    return png;
  };
  const step = async (name, fn) => {
    const started = Date.now();
    try {
      await fn();
    } catch (e) {
      const log = game ? await game.log().catch(() => '') : '';
      e.message = `${name}: ${e.message}\n--- the game's log ---\n${log}`;
      throw e;
    }
    console.log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  };
  // A test ad, when one is shown, is closed as a player would close it.
  const closeAd = async (timeoutMs = 15000) => {
    await game.active('/TestAd/Panel/Close', timeoutMs);
    await game.tap('/TestAd/Panel/Close');
    await game.until('the test ad to close', { q: 'object', path: '/TestAd' }, (o) => !o.found);
  };
  // Back from another tab the game has been in the background: its app-open ad shows, if one
  // was ready, as it does when a phone comes back to the game.
  const closeAdIfShown = async () => {
    await sleep(700);
    if ((await game.object('/TestAd/Panel/Close')).active) await closeAd();
  };
  const toMainMenu = async () => {
    await game.open(server.url);
    await game.scene('Splash', 20000);
    await closeAd(20000);  // the app-open ad of start-up
    await game.scene('MainMenu');
  };

  try {
    await step('start-up on a slower phone: the first frame at a quarter of this machine\'s speed', async () => {
      const context = await browser.createBrowserContext();  // storage of its own
      const slow = new Game(await context.newPage());
      await slow.page.setViewport({ width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
      slow.page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
      await slow.page._client().send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await slow.open(server.url);
      const t = await slow.until('the first frame', { q: 'timing' }, (x) => x.firstFrameMs > 0, 60000);
      figures.firstFrameMsAt4xThrottle = t.firstFrameMs;
      await context.close();
    });

    await step('start-up: the title, the app-open ad, the main menu', async () => {
      game = new Game(await phonePage(browser, errors));
      game.page.on('response', async (r) => {
        const name = new URL(r.url()).pathname.slice(1) || 'index.html';
        if (/^index\.(wasm|data|js|html)$/.test(name))
          figures.served[name] = Number(r.headers()['content-length'] || 0);
      });
      await game.open(server.url);
      const s = await game.scene('Splash', 20000);
      assert.equal(s.coins, 200, 'a new save starts with 200 coins');
      await sleep(1500);
      await shot('title');
      await game.active('/TestAd/Panel/Close', 20000);
      await shot('app-open-ad');
      const sound = () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
      await closeAd();
      // Headless Chromium lets a page's sound start unasked; a phone's browser waits for the
      // first touch, which SDL's audio resumes it on. Either way it plays after one.
      assert.equal(await sound(), 'running', 'the sound plays after the first touch');
      await game.scene('MainMenu');
      await sleep(500);
      await shot('main-menu');
      // Held upright, the page asks to be turned; sideways again, the game is back.
      const turn = () => game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
      await game.page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
      assert.equal(await turn(), 'flex', 'upright: the page asks to be turned');
      await game.page.screenshot({ path: path.join(out, 'upright.png') });
      await game.page.setViewport({ width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
      assert.equal(await turn(), 'none');
      const t = await game.probe({ q: 'timing' });
      figures.firstFrameMs = t.firstFrameMs;
      figures.mainMenuMs = t.mainMenuMs;
      figures.menuFrameMs = t.frameMs;
    });

    await step('the coin shop pays 100 coins for a rewarded video, kept across a reload', async () => {
      await game.tap('/Canvas/Shop');
      await game.active('/Canvas/Panels/Shop/Window/Offer/Watch');
      await game.tap('/Canvas/Panels/Shop/Window/Offer/Watch');
      await game.active('/TestAd/Panel/Complete');
      await sleep(3300);  // a rewarded video runs three seconds before it can be completed
      await game.tap('/TestAd/Panel/Complete');
      await game.until('300 coins', { q: 'state' }, (s) => s.coins === 300);
      await shot('coin-shop');
      await game.tap('/Canvas/Panels/Shop/Window/Close');
      await sleep(200);
      figures.saveSync = await game.page.evaluate(() => ({ syncs: Module.hrSave.syncs, lastMs: Module.hrSave.lastSyncMs }));
      // At once: the write was copied to the browser's storage as it was made.
      await toMainMenu();
      assert.equal((await game.state()).coins, 300, 'the coins were kept across the reload');
    });

    await step('a second tab on the same save says it is in use', async () => {
      const second = new Game(await phonePage(browser, errors));
      await second.open(server.url);
      await second.until('the second tab to refuse the save', { q: 'state' }, (s) => s.saveInUse, 10000);
      await sleep(500);
      const png = await second.page.screenshot({ path: path.join(out, 'second-tab.png') });
      assert.ok((await colours(helper, png)) >= 8, 'the second tab shows its message');
      await second.page.close();
      await game.page.bringToFront();
      await closeAdIfShown();
      assert.equal((await game.state()).coins, 300, 'the first tab plays on');
    });

    await step('a link opens in a new tab', async () => {
      const opened = new Promise((resolve) => browser.once('targetcreated', (t) => resolve(t)));
      await game.tap('/Canvas/Privacy');
      const target = await Promise.race([opened, sleep(5000).then(() => null)]);
      assert.ok(target, 'the privacy policy opened a tab');
      assert.match(target.url(), /privacy/);
      const tab = await target.page();
      if (tab) await tab.close();
      await game.page.bringToFront();
      await closeAdIfShown();
    });

    await step('Play: the garage, the level grid, level 1', async () => {
      await game.tap('/Canvas/Play');
      await game.scene('PlayerSelection');
      await game.active('/Canvas/Next');
      await sleep(300);
      await shot('garage');
      await game.tap('/Canvas/Next');
      await game.scene('LevelSelection');
      await sleep(300);
      await shot('level-grid');
      await game.tap('/Canvas/Grid/Card0/Card');
      await game.scene('Gameplay');
      await closeAd();  // the level grid's interstitial
      await game.active('/Panels/Tutorial1/OK');
      await game.tap('/Panels/Tutorial1/OK');
    });

    await step('level 1: walk to the truck (keys) and climb in (touch)', async () => {
      const keys = { ArrowLeft: false, ArrowRight: false, ArrowUp: false, ArrowDown: false };
      const hold = async (key, on) => {
        if (keys[key] === on) return;
        keys[key] = on;
        if (on) await game.page.keyboard.down(key); else await game.page.keyboard.up(key);
      };
      const end = Date.now() + 60000;
      for (;;) {
        const door = await game.object('/Hud/Play/EnterButton');
        if (door.active) break;
        assert.ok(Date.now() < end, 'the driver reached the truck within a minute');
        const body = await game.probe({ q: 'body' });
        const route = await game.probe({ q: 'route' });
        const to = route.points[0];
        const dx = to[0] - body.position[0], dy = to[1] - body.position[1];
        await hold('ArrowRight', dx > 0.3);
        await hold('ArrowLeft', dx < -0.3);
        await hold('ArrowUp', dy > 0.3);
        await hold('ArrowDown', dy < -0.3);
        await sleep(40);
      }
      for (const k of Object.keys(keys)) await hold(k, false);
      await game.tap('/Hud/Play/EnterButton');
      await game.active('/Panels/Tutorial2/OK', 20000);
      await game.tap('/Panels/Tutorial2/OK');
      await game.active('/Hud/Play/ExitButton', 20000);
      await sleep(1000);
      await shot('level-1');
    });

    await step('level 1: drive to the workshop on the pedals and arrows, several fingers at once', async () => {
      await game.probe({ q: 'timing', reset: true });
      const at = {};
      for (const c of ['Gas', 'Brake', 'Left', 'Right'])
        at[c] = await game.centreOf(`/Hud/Play/DrivingControls/${c === 'Left' || c === 'Right' ? 'Arrows/' : ''}${c}`);
      const held = {};
      const hold = async (c, on) => {
        if (!!held[c] === on) return;
        if (on) held[c] = await game.press(at[c]);
        else { await game.release(held[c]); delete held[c]; }
      };
      let moved = false;
      let both = false;
      let next = 0;
      let shown = 0;
      const start = (await game.probe({ q: 'body' })).position;
      const end = Date.now() + 150000;
      for (;;) {
        if ((await game.object('/Panels/WinPanel')).active) break;
        assert.ok(Date.now() < end, 'level 1 was won within two and a half minutes of driving');
        const body = await game.probe({ q: 'body' });
        assert.equal(body.kind, 'truck');
        const route = await game.probe({ q: 'route' });
        const points = route.points;
        next = Math.min(next, points.length - 1);
        let to = points[next];
        while (next < points.length - 1 && Math.hypot(to[0] - body.position[0], to[1] - body.position[1]) < 8)
          to = points[++next];
        const tx = to[0] - body.position[0], ty = to[1] - body.position[1];
        const [fx, fy] = body.forward;
        const angle = Math.atan2(fx * ty - fy * tx, fx * tx + fy * ty) * 180 / Math.PI;  // + : to the left
        await hold('Left', angle > 5);
        await hold('Right', angle < -5);
        const wanted = Math.abs(angle) > 35 ? 3 : Math.hypot(tx, ty) < 15 && next === points.length - 1 ? 4 : 9;
        await hold('Gas', body.speed < wanted);
        await hold('Brake', body.speed > wanted + 3);
        if (held.Gas && (held.Left || held.Right)) both = true;
        if (Math.hypot(body.position[0] - start[0], body.position[1] - start[1]) > 5) moved = true;
        if (process.env.HR_WEB_DEBUG && Date.now() - shown > 2000) {  // where the driving stands, now and then
          shown = Date.now();
          const buttons = {};
          for (const c of ['Gas', 'Brake', 'Arrows/Left', 'Arrows/Right'])
            buttons[c] = (await game.object(`/Hud/Play/DrivingControls/${c}`)).held;
          console.log(JSON.stringify({ body, to, angle: Math.round(angle), wanted, fingers: Object.keys(held), buttons }));
        }
        await sleep(40);
      }
      await game.releaseAll();
      assert.ok(moved, 'the pedals moved the truck');
      assert.ok(both, 'a pedal and an arrow were held at once');
      const t = await game.probe({ q: 'timing' });
      figures.level1FrameMs = t.frameMs;
      figures.level1FrameGapMs = t.gapMs;
      await sleep(800);
      await shot('level-1-won');
      await game.until('the win paid into the coins', { q: 'state' }, (s) => s.coins > 300);
      figures.coinsAfterWin = (await game.state()).coins;
    });

    await step('home and quit: the thanks screen', async () => {
      await closeAd();  // the win's interstitial
      await game.tap('/Panels/WinPanel/Home');  // home is the level grid; back twice to the menu
      await game.scene('LevelSelection');
      await game.active('/Canvas/Back');
      await game.tap('/Canvas/Back');
      await game.scene('PlayerSelection');
      await game.active('/Canvas/Back');
      await game.tap('/Canvas/Back');
      await game.scene('MainMenu');
      await game.tap('/Canvas/Exit');
      await game.page.waitForFunction(() => getComputedStyle(document.getElementById('thanks')).display !== 'none',
        { timeout: 10000 });
      await game.page.screenshot({ path: path.join(out, 'thanks.png') });
    });

    await step('the coins after a restart of the browser', async () => {
      await browser.close();
      browser = await launch(profile);
      game = new Game(await phonePage(browser, errors));
      await toMainMenu();
      assert.equal((await game.state()).coins, figures.coinsAfterWin, 'the coins were kept across the restart');
    });
    assert.deepEqual(errors, [], 'no errors in the page\'s console');
  } finally {
    await browser.close().catch(() => {});
    server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
    figures.downloadBytes = (figures.served['index.wasm'] || 0) + (figures.served['index.data'] || 0);
    fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    console.log(`figures: ${JSON.stringify(figures)}`);
  }
});
