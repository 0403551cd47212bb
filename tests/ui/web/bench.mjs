// The page on a large log against velmora-cli on the same machine: the time
// from Start to the summary box, and the browser's peak memory (all its
// processes, sampled), in both formats. Not part of the test suite.
// Usage: node bench.mjs PAGE CLI LOG
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, cli, log] = process.argv.slice(2);

function browserMemoryKiB(pid) {
  // The browser and every process under it.
  const table = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,rss=']).toString().trim().split('\n')
    .map((line) => line.trim().split(/\s+/).map(Number));
  const ours = new Set([pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [child, parent] of table)
      if (ours.has(parent) && !ours.has(child)) { ours.add(child); grew = true; }
  }
  return table.filter(([p]) => ours.has(p)).reduce((sum, [, , rss]) => sum + rss, 0);
}

const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--headless=new', '--no-sandbox', '--disable-gpu'] });
const pid = browser.process().pid;
for (const format of ['dx4win', 'adif3']) {
  const cliTimes = [];
  for (let i = 0; i < 3; ++i) {
    rmSync(log.replace(/\..*$/, '') + '_new.adi', { force: true });
    const begin = performance.now();
    execFileSync(cli, ['--format', format, log], { stdio: 'ignore' });
    cliTimes.push(performance.now() - begin);
  }
  const page = await browser.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#Button4')]);
  await chooser.accept([log]);
  await page.select('#ComboBox1', format);
  const idle = browserMemoryKiB(pid);
  let peak = idle;
  const sampler = setInterval(() => { peak = Math.max(peak, browserMemoryKiB(pid)); }, 50);
  const begin = performance.now();
  await page.click('#Button1');
  await page.waitForSelector('#box[open]', { timeout: 600000 });
  const pageTime = performance.now() - begin;
  clearInterval(sampler);
  const text = await page.$eval('#box-text', (box) => box.textContent);
  const cliTime = cliTimes.sort((a, b) => a - b)[1];
  console.log(`${format}: page ${(pageTime / 1000).toFixed(2)} s, velmora-cli ` +
              `${(cliTime / 1000).toFixed(2)} s (ratio ${(pageTime / cliTime).toFixed(1)}); ` +
              `browser memory ${Math.round(idle / 1024)} MiB idle, ` +
              `${Math.round(peak / 1024)} MiB at the peak; ${text.split('\n')[0]}`);
  await page.close();
}
await browser.close();
