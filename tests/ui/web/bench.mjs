// The page against velmora-cli on the same machine and logs, in one run.
// 1. Each log alone: the time from Start to the download (as the page
//    measures it: the press, and the moment the download is ready and
//    clicked), against velmora-cli's whole run as a process, in both formats;
//    the page's first conversion on its own, then the median of the next five
//    against velmora-cli's median of five. The page is given two seconds after
//    it opens, as a user takes to pick a log.
// 2. With --several N, the last log given N times under N names: the time
//    until every row is ready, and until the one file of them all is, median
//    of five runs.
// And the browser's peak memory (all its processes, sampled). Not part of the
// test suite.
// Usage: node bench.mjs PAGE CLI [--several N] LOG...
import { execFileSync } from 'node:child_process';
import { linkSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const [pagePath, cli] = args.splice(0, 2);
let several = 0;
if (args[0] === '--several') {
  several = Number(args[1]);
  args.splice(0, 2);
}
const logs = args;
const runs = 5;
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

async function openWith(files, format) {
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  const downloads = mkdtempSync(join(tmpdir(), 'velmora-bench-downloads-'));
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => window.velmoraStoredApplied === true);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#choose')]);
  await chooser.accept(files);
  await page.select('#ComboBox1', format);
  page.downloads = downloads;
  return page;
}
async function runOnce(page) {
  await page.click('#Button1');
  await page.waitForFunction(() => !document.body.hasAttribute('data-running'), { timeout: 600000 });
  return page.evaluate(() => ({ ...window.velmoraTimes,
                                status: document.getElementById('status').textContent }));
}

for (const log of several ? [] : logs) {
  for (const format of ['dx4win', 'adif3']) {
    const cliTimes = [];
    for (let i = 0; i <= runs; ++i) { // the first one warms the cache
      rmSync(log.replace(/\.[^/]*$/, '') + '_new.adi', { force: true });
      const begin = performance.now();
      execFileSync(cli, ['--format', format, log], { stdio: 'ignore' });
      if (i > 0)
        cliTimes.push(performance.now() - begin);
    }
    const page = await openWith([log], format);
    const idle = browserMemoryKiB(pid);
    let peak = idle;
    const sampler = setInterval(() => { peak = Math.max(peak, browserMemoryKiB(pid)); }, 50);
    const pageTimes = [];
    let status = '';
    for (let i = 0; i <= runs; ++i) {
      const times = await runOnce(page);
      pageTimes.push(times.download - times.start);
      status = times.status;
    }
    clearInterval(sampler);
    rmSync(page.downloads, { recursive: true, force: true });
    const cliTime = median(cliTimes);
    const later = median(pageTimes.slice(1));
    console.log(`${basename(log)} ${format} (${status}): velmora-cli ${cliTime.toFixed(1)} ms; ` +
                `page first ${pageTimes[0].toFixed(1)} ms (${(pageTimes[0] / cliTime).toFixed(2)}x), ` +
                `then ${later.toFixed(1)} ms (${(later / cliTime).toFixed(2)}x); browser memory ` +
                `${Math.round(idle / 1024)} MiB idle, ${Math.round(peak / 1024)} MiB at the peak`);
    await page.close();
  }
}

if (several) {
  const folder = mkdtempSync(join(tmpdir(), 'velmora-bench-several-'));
  const files = Array.from({ length: several }, (_, i) => {
    const name = join(folder, `log${String(i + 1).padStart(2, '0')}.edi`);
    linkSync(logs[logs.length - 1], name);
    return name;
  });
  const page = await openWith(files, 'dx4win');
  const rows = [], all = [];
  let status = '';
  for (let i = 0; i <= runs; ++i) {
    const times = await runOnce(page);
    if (i > 0) { // the first one reads the files
      rows.push(times.download - times.start);
      all.push(times.allInOne - times.start);
    }
    status = times.status;
  }
  rmSync(page.downloads, { recursive: true, force: true });
  await page.close();
  rmSync(folder, { recursive: true, force: true });
  const [rowTime, allTime] = [median(rows), median(all)];
  console.log(`${several} logs like ${basename(logs[logs.length - 1])} (${status}): every row ` +
              `ready after ${rowTime.toFixed(0)} ms, all in one file after ${allTime.toFixed(0)} ms ` +
              `(${(allTime / rowTime).toFixed(3)} times)`);
}
await browser.close();
