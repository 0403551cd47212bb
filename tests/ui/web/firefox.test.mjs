// The web page in Firefox ESR, through the same driver (WebDriver BiDi), where
// Firefox is installed: the page opens from file://, its worker runs the core,
// a picked log converts to velmora-cli's bytes, the Info box shows, and no request
// leaves the page. Environment as page.test.mjs, plus FIREFOX.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const sourceDir = process.env.VELMORA_SOURCE_DIR;
let browser;
const requests = [];

before(async () => {
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
  });
});
after(async () => {
  await browser?.close();
  assert.deepEqual(requests.filter((url) => !/^(file|blob|data):/.test(url)), []);
});

test('converts a picked log in Firefox as velmora-cli does', async () => {
  const page = await browser.newPage();
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pathToFileURL(process.env.VELMORA_PAGE).href);
  const input = await page.$('#file');
  await input.uploadFile(join(sourceDir, 'examples', 'cup.edi'));
  await page.waitForFunction(() => document.querySelector('#rows .name')?.textContent === 'cup.edi');
  await page.click('#Button1');
  await page.waitForFunction(() => document.getElementById('status').textContent ===
                             'cup.edi converted: 36 records.');
  const sha256 = await page.evaluate(async () => {
    const bytes = await window.velmoraLastOutput.blob.arrayBuffer();
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
  });
  const expected = readFileSync(join(sourceDir, 'examples', 'cup-expected.adi'));
  assert.equal(sha256, createHash('sha256').update(expected).digest('hex'));

  assert.equal(await page.$eval('#rows .result', (result) => result.textContent), '36 records');

  // Info: the box, with its drawn icon; the page goes on.
  await page.click('#Button2');
  await page.waitForSelector('#box[open] #box-icon svg');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#box:not([open])');
  await page.click('#rows .remove');
  assert.equal(await page.$eval('#Button1', (button) => button.getAttribute('aria-disabled')), 'true');
  await page.close();
});

test('writes the EDI logs of the example once more, the way back, in Firefox', async () => {
  const page = await browser.newPage();
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pathToFileURL(process.env.VELMORA_PAGE).href);
  await page.click('#mode-adif');
  await (await page.$('#back-file')).uploadFile(join(sourceDir, 'examples', 'cup-expected-adif3.adi'));
  await page.waitForSelector('#back-summary:not([hidden])');
  await page.click('#back-start');
  await page.waitForFunction(() => / written from cup-expected-adif3\.adi/.test(
    document.getElementById('back-status').textContent));
  assert.equal(await page.$$eval('#back-rows > li', (rows) => rows.length), 1);
  assert.match(await page.$eval('#back-rows .stats', (stats) => stats.textContent), /^144 MHz: 35 QSOs, /);
  await page.close();
});

test('checks an EDI log as velmora-cli does, in Firefox', async () => {
  const page = await browser.newPage();
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pathToFileURL(process.env.VELMORA_PAGE).href);
  await page.click('#mode-check');
  const log = join(sourceDir, 'examples', 'contest-expected-mgm.edi');
  await (await page.$('#check-file')).uploadFile(log);
  await page.waitForFunction(() => document.getElementById('check-status').textContent !== '');
  const json = JSON.parse(spawnSync(process.env.VELMORA_CLI, ['--check', '--json', '--scoring', 'km', log],
                                    { encoding: 'utf8' }).stdout);
  const texts = await page.$$eval('#check-findings tbody tr', (rows) => rows.map((row) => row.cells[3].textContent));
  assert.deepEqual(texts.slice(0, 10), json.logs[0].findings.slice(0, 10).map((finding) => finding.text));
  await page.click('#check-useRule');
  await page.waitForFunction(() => /the score stands/.test(document.getElementById('check-status').textContent) &&
                             document.getElementById('check-useRule').hidden);
  await page.close();
});
