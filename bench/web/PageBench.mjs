// Times the browser page in headless Chromium, in one run: Calc to results shown (the click
// to the results laid out), the work of one animation frame, and the page's own idle frame
// (the interval between two animation frames with nothing to do) as the reference.
//
//   node bench/web/PageBench.mjs build/web/kavo.html
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const pagePath = path.resolve(process.argv[2] || path.join(here, '../../build/web/kavo.html'));
const browser = await puppeteer.launch({
  executablePath: process.env.KAVO_CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage'],
});
const page = await browser.newPage();
await page.evaluateOnNewDocument(() => { window.kavoFrameTimes = []; });
await page.goto(pathToFileURL(pagePath).href);
await page.waitForSelector('body[data-ready=true]');

const result = await page.evaluate(async () => {
  const $ = (id) => document.getElementById(id);
  const type = (id, value) => {
    $(id).value = value;
    $(id).dispatchEvent(new Event('input'));
  };
  const choose = (id, value) => {
    type(id, value);
    $(id).dispatchEvent(new Event('change'));
  };
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  type('m1', '10'); type('m2', '20'); type('m3', '30');
  choose('alpha', '30'); choose('beta', '60');

  // Calc to results: each time a mass changes first, so Calc has results to write again.
  const calc = [];
  for (let n = 0; n < 300; ++n) {
    type('m2', n % 2 ? '20' : '21');
    const started = performance.now();
    $('calc').click();
    void $('results').offsetHeight;  // the results laid out
    calc.push(performance.now() - started);
  }

  // The idle frame: animation-frame intervals with nothing playing.
  const idle = [];
  let last = await nextFrame();
  for (let n = 0; n < 120; ++n) {
    const now = await nextFrame();
    idle.push(now - last);
    last = now;
  }

  // The animation at x0.5, long enough for a few hundred frames.
  $('speed').selectedIndex = 0;
  $('speed').dispatchEvent(new Event('change'));
  $('play').click();
  const playing = [];
  last = await nextFrame();
  while ($('stop-message').textContent === '' && playing.length < 2000) {
    const now = await nextFrame();
    playing.push(now - last);
    last = now;
  }
  return { calc, idle, playing, frames: window.kavoFrameTimes };
});
await browser.close();

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const p95 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.95)];
const ms = (x) => x.toFixed(3) + ' ms';
const idle = median(result.idle);
const size = fs.statSync(pagePath).size;
console.log(`page size                 ${(size / 1024).toFixed(0)} KiB (${(size / 1048576).toFixed(2)} MiB)`);
console.log(`idle frame interval       ${ms(idle)} (median of ${result.idle.length})`);
console.log(`Calc to results           median ${ms(median(result.calc))}, p95 ${ms(p95(result.calc))}` +
            ` = ${(median(result.calc) / idle).toFixed(3)} x the idle frame`);
console.log(`animation frame work      median ${ms(median(result.frames))}, p95 ${ms(p95(result.frames))}` +
            ` = ${(median(result.frames) / idle).toFixed(3)} x the idle frame (${result.frames.length} frames)`);
console.log(`frame interval, playing   ${ms(median(result.playing))} = ` +
            `${(median(result.playing) / idle).toFixed(3)} x the idle frame`);
