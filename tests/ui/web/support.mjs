// What the page's Chromium tests share: the browser, as Debian ships it, and
// axe-core (pinned by the lock file) on a page.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import puppeteer from 'puppeteer-core';

export function launchChromium() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
}

// After the tests: no page reached outside itself, and none threw.
export function assertSelfContained(requests, pageErrors) {
  assert.deepEqual(requests.filter((url) => !/^(file|blob|data):/.test(url)), [],
                   'the page reaches nothing outside itself');
  assert.deepEqual(pageErrors, []);
}

// What axe-core finds to mend, one line a rule with the elements it concerns.
export const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

export async function axeViolations(page) {
  if (!await page.evaluate(() => 'axe' in window))
    await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
  });
}

// Downloads of page go to folder (page.downloads). Chromium makes a file of
// the name before its bytes are there, so a download is read only once
// Chromium says it completed: downloaded(page, name) waits for that.
export async function allowDownloads(page, folder) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior',
                     { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const names = new Map(); // guid -> file name
  page.downloads = folder;
  page.begunDownloads = []; // names begun and not yet read
  page.completedDownloads = []; // names completed and not yet read
  session.on('Browser.downloadWillBegin', (event) => {
    names.set(event.guid, event.suggestedFilename);
    page.begunDownloads.push(event.suggestedFilename);
  });
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed')
      page.completedDownloads.push(names.get(event.guid));
  });
}

// Forgets what was downloaded as name before: the next download of it is awaited.
function forgetDownload(page, name) {
  page.begunDownloads = page.begunDownloads.filter((done) => done !== name);
  page.completedDownloads = page.completedDownloads.filter((done) => done !== name);
}

async function waitFor(check, milliseconds) {
  for (let waited = 0; !check() && waited < milliseconds; waited += 25)
    await new Promise((resolve) => setTimeout(resolve, 25));
  return check();
}

export async function downloaded(page, name) {
  assert.ok(await waitFor(() => page.completedDownloads.includes(name), 5000),
            `${name} was downloaded: ${readdirSync(page.downloads)}`);
  forgetDownload(page, name);
  return readFileSync(join(page.downloads, name));
}

// Clicks the link that downloads name as a user does, and reads the file.
export async function saveLink(page, selector, name) {
  const links = await page.$$(selector);
  for (const link of links) {
    if (await link.evaluate((element) => element.download) !== name)
      continue;
    forgetDownload(page, name);
    // Out from under the action bar at the foot of the window first.
    await link.evaluate((element) => element.scrollIntoView({ block: 'center' }));
    await link.click();
    // Headless Chromium drops a page's eleventh download without a word (a
    // user would be asked whether the page may download many files); the
    // next click goes through. Only a download that never began is clicked again.
    if (!await waitFor(() => page.begunDownloads.includes(name), 2000))
      await link.click();
    return downloaded(page, name);
  }
  assert.fail(`no link downloads ${name}`);
}
