// The page against velmora-cli on the same machine and logs, in one run: the
// time from Start to the download (as the page measures it: the press, and
// the moment the download link is ready and clicked), against velmora-cli's
// whole run as a process; and the browser's peak memory (all its processes,
// sampled). The page is given two seconds after it opens, as a user takes
// to pick a log; its first conversion is given on its own, then the median of
// the next ones. Not part of the test suite.
// Usage: node bench.mjs PAGE CLI LOG...
import { execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, cli, ...logs] = process.argv.slice(2);
const runs = 7;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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
for (const log of logs) {
  for (const format of ['dx4win', 'adif3']) {
    const cliTimes = [];
    for (let i = 0; i < runs; ++i) {
      rmSync(log.replace(/\.[^/]*$/, '') + '_new.adi', { force: true });
      const begin = performance.now();
      execFileSync(cli, ['--format', format, log], { stdio: 'ignore' });
      cliTimes.push(performance.now() - begin);
    }
    const page = await browser.newPage();
    await page.goto(pathToFileURL(pagePath).href);
    await page.waitForFunction(() => window.velmoraStoredApplied === true);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#choose')]);
    await chooser.accept([log]);
    await page.select('#ComboBox1', format);
    const idle = browserMemoryKiB(pid);
    let peak = idle;
    const sampler = setInterval(() => { peak = Math.max(peak, browserMemoryKiB(pid)); }, 50);
    const pageTimes = [];
    let text = '';
    for (let i = 0; i < runs; ++i) {
      await page.click('#Button1');
      await page.waitForSelector('#box[open]', { timeout: 600000 });
      pageTimes.push(await page.evaluate(() => window.velmoraTimes.download - window.velmoraTimes.start));
      text = await page.$eval('#box-text', (box) => box.textContent);
      await page.click('#box-ok');
      await page.waitForFunction(() => !document.getElementById('Button1').hasAttribute('aria-disabled'));
    }
    clearInterval(sampler);
    const cliTime = median(cliTimes);
    const later = median(pageTimes.slice(1));
    console.log(`${log.split('/').pop()} ${format} (${text.split('\n')[0]}): velmora-cli ` +
                `${cliTime.toFixed(1)} ms; page first ${pageTimes[0].toFixed(1)} ms ` +
                `(${(pageTimes[0] / cliTime).toFixed(1)}x), then ${later.toFixed(1)} ms ` +
                `(${(later / cliTime).toFixed(1)}x); browser memory ${Math.round(idle / 1024)} MiB ` +
                `idle, ${Math.round(peak / 1024)} MiB at the peak`);
    await page.close();
  }
}
await browser.close();
