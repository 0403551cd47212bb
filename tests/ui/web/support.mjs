// What the page's Chromium tests share: the browser, as Debian ships it, and
// axe-core (pinned by the lock file) on a page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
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
