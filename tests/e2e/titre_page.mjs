#!/usr/bin/env node
// Opens one URL in Debian's headless chromium as a visitor would, then prints the document's
// title on the first line and its visible text after it. Exits 1 when the page opened a
// dialog or ran into a script error, or when one of its images did not load (so a hostile
// file name that became markup or script is caught), 2 when the browser cannot start.
//
// Usage: node titre_page.mjs URL
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

const url = process.argv[2];
const profil = fs.mkdtempSync(path.join(os.tmpdir(), 'galerion-chromium-'));
let navigateur;
try {
  navigateur = await chromium.launchPersistentContext(profil, {
    executablePath: process.env.GALERION_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
} catch (e) {
  console.error(`navigateur impossible à lancer : ${e.message}`);
  process.exit(2);
}
const problemes = [];
const page = await navigateur.newPage();
page.on('dialog', async (d) => { problemes.push(`dialog : ${d.message()}`); await d.dismiss(); });
page.on('pageerror', (e) => problemes.push(`erreur JavaScript : ${e.message}`));
await page.goto(url, {waitUntil: 'load', timeout: 30000});
await page.waitForTimeout(300);
const titre = await page.title();
const texte = await page.evaluate(() => document.body ? document.body.innerText : '');
const cassees = await page.evaluate(() => [...document.images]
  .filter((i) => i.getAttribute('src') !== 'x' && !(i.complete && i.naturalWidth > 0))
  .map((i) => i.getAttribute('src')));
for (const c of cassees) problemes.push(`image non chargée : ${c}`);
await navigateur.close();
fs.rmSync(profil, {recursive: true, force: true});
process.stdout.write(`${titre}\n${texte}\n`);
for (const p of problemes) console.error(p);
process.exit(problemes.length ? 1 : 0);
