// SPDX-License-Identifier: GPL-3.0-or-later
// Lighthouse snapshot (accessibility, best practices) of a page after a click: for a photo
// view that has no address of its own, such as a lightbox opened from a thumbnail.
//   node instantane.mjs URL SELECTEUR SORTIE.json
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {snapshot} from 'lighthouse';
import puppeteer from 'puppeteer-core';

const [url, selecteur, sortie] = process.argv.slice(2);
const profil = fs.mkdtempSync(path.join(os.tmpdir(), 'instantane-'));
const navigateur = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  userDataDir: profil,
  args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await navigateur.newPage();
  // The mobile preset's screen, as in a navigation run.
  await page.setViewport({width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true,
                          hasTouch: true});
  await page.goto(url, {waitUntil: 'networkidle0'});
  await page.click(selecteur);
  await new Promise(r => setTimeout(r, 2000));
  const resultat = await snapshot(page, {
    config: {extends: 'lighthouse:default',
             settings: {onlyCategories: ['accessibility', 'best-practices']}},
  });
  fs.writeFileSync(sortie, resultat.report);
} finally {
  await navigateur.close();
  fs.rmSync(profil, {recursive: true, force: true});
}
