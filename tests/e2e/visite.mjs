#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Visits a generated site in Debian's headless chromium as a visitor would: opens the start
// pages, follows every link that stays inside the site (frames included), and records for
// each page it reached the text of every frame, its images and whether each loaded. Prints
// one JSON object on stdout: {pages: {URL: {textes: [...], images: [{src, largeur}]}},
// problemes: [...]}. A problem is a page that does not load, an HTTP error, a script error or
// a dialog (a file name that became script), an image that does not load or a replacement
// character (U+FFFD) in a text.
//
// Usage: node visite.mjs BASE_URL EXCLU START_PAGE...
//   BASE_URL  http://127.0.0.1:PORT/ or file:///…/site/
//   EXCLU     a regular expression of paths not to follow ("" for none), e.g. ^diaporama
// Exit status 0 once the visit is done (problems are in the JSON), 2 when the browser
// cannot start.
import {ouvrirNavigateur} from './navigateur.mjs';

const [baseArg, excluArg, ...depart] = process.argv.slice(2);
const base = new URL(baseArg);
const exclu = excluArg ? new RegExp(excluArg) : null;

const {contexte, fermer} = await ouvrirNavigateur();

const dansLeSite = (u) => u.href.startsWith(base.href);
const relatif = (u) => decodeURIComponent(u.pathname.slice(base.pathname.length)) + u.search;

const pages = {};
const problemes = [];
const aVoir = depart.map((p) => new URL(p, base).href);
const vus = new Set(aVoir);

while (aVoir.length > 0) {
  const url = aVoir.shift();
  const page = await contexte.newPage();
  const dire = (t) => problemes.push(`${relatif(new URL(url))} : ${t}`);
  page.on('response', (r) => {
    if (r.status() >= 400) dire(`HTTP ${r.status()} pour ${r.url()}`);
  });
  page.on('pageerror', (e) => dire(`erreur JavaScript : ${e.message}`));
  page.on('dialog', async (d) => {
    dire(`dialogue ouvert : ${d.message()}`);
    await d.dismiss();
  });
  try {
    await page.goto(url, {waitUntil: 'load', timeout: 30000});
  } catch (e) {
    dire(`chargement impossible : ${e.message.split('\n')[0]}`);
    await page.close();
    continue;
  }
  const textes = [];
  const images = [];
  const liens = [];
  for (const cadre of page.frames()) {
    if (cadre.url().startsWith('chrome-error:')) {
      dire(`cadre non chargé`);
      continue;
    }
    try {
      await cadre.waitForFunction(() => document.readyState === 'complete' &&
          [...document.images].every((i) => i.complete), null, {timeout: 10000});
      const vu = await cadre.evaluate(() => ({
        texte: document.body ? document.body.innerText : '',
        titre: document.title,
        images: [...document.images].map((i) => ({src: i.currentSrc || i.src, largeur: i.naturalWidth})),
        liens: [...document.querySelectorAll('a[href]')].map((a) => a.href),
        cadres: [...document.querySelectorAll('frame[src], iframe[src]')].map((f) => f.src),
      }));
      textes.push(vu.titre, vu.texte);
      images.push(...vu.images);
      liens.push(...vu.liens, ...vu.cadres);
    } catch (e) {
      dire(`cadre ${cadre.url()} : ${e.message.split('\n')[0]}`);
    }
  }
  await page.close();
  for (const t of textes) if (t.includes('\uFFFD')) dire(`caractère de remplacement dans « ${t.slice(0, 80)} »`);
  for (const i of images) if (i.largeur === 0) dire(`image non chargée ${i.src}`);
  pages[url] = {textes, images};
  for (const l of liens) {
    let u;
    try {
      u = new URL(l);
    } catch {
      continue;
    }
    u.hash = '';
    if (!dansLeSite(u) || vus.has(u.href)) continue;
    if (exclu && exclu.test(relatif(u))) continue;
    vus.add(u.href);
    aVoir.push(u.href);
  }
}
await fermer();
process.stdout.write(JSON.stringify({pages, problemes}));
