#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The adaptive format in Debian's headless chromium, as visitors on a phone, a tablet, a
// laptop and a desktop see it: nothing scrolls sideways, the grid has its columns, the photo
// is whole on the screen with its caption, the browser picks the right copy, swipe / arrow
// keys / Escape move between pages, the slideshow plays, every link works without
// JavaScript and from the disk, and a 1,000-photo index loads few images at first.
//
// Usage: node adaptive_check.mjs PLAN.json
// PLAN.json (written by adaptive_test.py):
//   site_url, site_dir    the album, served over HTTP and as folder (for file://)
//   grand_url             the 1,000-photo album, served over HTTP
//   captures              folder for the screenshots
//   photos                [{page, titre, commentaire, date, largeur, hauteur}] in album order
//                         (page: the view's path under the site; largeur/hauteur: the
//                         original's upright size; captions as the EXIF holds them)
//   duree                 seconds per slideshow photo
// Exit status 0 when every check passes, 1 with the list of failures, 2 on bad usage.
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';
import {CHROMIUM, DRAPEAUX} from './navigateur.mjs';


// The sizes the issue names, and a laptop at scale 1 for the choice of copy.
const APPAREILS = [
  {nom: '360x740', viewport: {width: 360, height: 740}, deviceScaleFactor: 3, hasTouch: true,
   isMobile: true, colonnes: 2, grande: true},
  {nom: '390x844', viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
   isMobile: true, colonnes: 2, grande: true},
  {nom: '768x1024', viewport: {width: 768, height: 1024}, deviceScaleFactor: 1, colonnes: 3},
  {nom: '1920x1080', viewport: {width: 1920, height: 1080}, deviceScaleFactor: 1, colonnes: 6},
  {nom: '1366x768', viewport: {width: 1366, height: 768}, deviceScaleFactor: 1, colonnes: 5,
   plusPetiteCopie: true},
];

const echecs = [];
const adresse = (page) => page.split('/').map(encodeURIComponent).join('/');
const verifier = (ok, texte) => { if (!ok) echecs.push(texte); };

function surveiller(page, ou, base) {
  page.on('pageerror', (e) => echecs.push(`${ou} : erreur JavaScript : ${e.message}`));
  page.on('requestfailed', (r) => {
    // Requests cut short by the next page (the icon, the neighbours' preloads) are not
    // faults; a missing file shows as an HTTP error below.
    if (r.url().endsWith('/favicon.ico') || r.failure()?.errorText === 'net::ERR_ABORTED') return;
    echecs.push(`${ou} : requête échouée ${r.url()} (${r.failure()?.errorText})`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) {
      echecs.push(`${ou} : HTTP ${r.status()} pour ${r.url()}`);
    }
  });
  page.on('request', (r) => {
    const u = r.url();
    if (!u.startsWith(base) && !u.startsWith('data:')) {
      echecs.push(`${ou} : ressource d'un autre hôte ${u}`);
    }
  });
}

async function imagesChargees(page) {
  await page.waitForFunction(() => Array.from(document.images)
      .filter((i) => i.loading !== 'lazy').every((i) => i.complete), null, {timeout: 15000});
}

const defileLateralement = (page) => page.evaluate(
    () => document.documentElement.scrollWidth > window.innerWidth ||
        document.body.scrollWidth > window.innerWidth);

// Where the photo of the view is drawn (object-fit: contain inside the img box), and which
// copy the browser took.
const mesurePhoto = (page) => page.evaluate(async () => {
  const img = document.querySelector('main.photo img');
  const r = img.getBoundingClientRect();
  const rapport = img.naturalWidth / img.naturalHeight;
  const largeur = Math.min(r.width, r.height * rapport);
  const hauteur = largeur / rapport;
  const legende = document.querySelector('footer.legende');
  return {
    gauche: r.left + (r.width - largeur) / 2, haut: r.top + (r.height - hauteur) / 2,
    largeur, hauteur, vw: window.innerWidth, vh: window.innerHeight,
    copie: decodeURIComponent(new URL(img.currentSrc).pathname),
    // naturalWidth is the width srcset announced; the file's own is that of a plain load.
    fichier: await new Promise((ok) => {
      const seule = new Image();
      seule.onload = () => ok(seule.naturalWidth);
      seule.onerror = () => ok(0);
      seule.src = img.currentSrc;
    }),
    naturelle: img.naturalWidth, attrL: Number(img.getAttribute('width')),
    attrH: Number(img.getAttribute('height')), dpr: window.devicePixelRatio,
    legende: legende ? legende.innerText : '',
    legendeBas: legende ? legende.getBoundingClientRect().bottom : 0,
  };
});

async function parAppareil(browser, plan, appareil) {
  const {nom} = appareil;
  const context = await browser.newContext({
    viewport: appareil.viewport, deviceScaleFactor: appareil.deviceScaleFactor,
    hasTouch: !!appareil.hasTouch, isMobile: !!appareil.isMobile, locale: 'fr-FR',
  });
  const page = await context.newPage();
  surveiller(page, nom, plan.site_url);

  // The index.
  await page.goto(plan.site_url + 'album.html', {waitUntil: 'load'});
  await imagesChargees(page);
  verifier(!await defileLateralement(page), `${nom} : l'index défile sur le côté`);
  const colonnes = await page.evaluate(() =>
    getComputedStyle(document.querySelector('.grille')).gridTemplateColumns.split(' ').length);
  verifier(colonnes === appareil.colonnes,
           `${nom} : ${colonnes} colonnes à l'index, ${appareil.colonnes} attendues`);
  const vignettes = await page.evaluate(() => Array.from(document.images).map((i) => ({
    dans: i.getBoundingClientRect().right <= window.innerWidth + 0.5,
    attr: Number(i.getAttribute('width')) / Number(i.getAttribute('height')),
    vrai: i.naturalWidth ? i.naturalWidth / i.naturalHeight : null,
    alt: i.alt,
  })));
  vignettes.forEach((v, k) => {
    verifier(v.dans, `${nom} : la vignette ${k} dépasse la largeur de l'écran`);
    verifier(v.alt !== '', `${nom} : la vignette ${k} n'a pas de texte alt`);
    if (v.vrai !== null) {
      verifier(Math.abs(v.vrai - v.attr) < 0.01,
               `${nom} : vignette ${k} : proportions width/height ${v.attr} au lieu de ${v.vrai}`);
    }
  });
  await page.screenshot({path: path.join(plan.captures, `adaptatif-${nom}-index.png`)});

  // Every photo view: whole on the screen, caption as the EXIF says, the right copy.
  for (const photo of plan.photos) {
    const ou = `${nom} ${photo.page}`;
    await page.goto(plan.site_url + adresse(photo.page), {waitUntil: 'load'});
    await imagesChargees(page);
    verifier(!await defileLateralement(page), `${ou} : la page défile sur le côté`);
    const m = await mesurePhoto(page);
    verifier(m.gauche >= -0.5 && m.haut >= -0.5 && m.gauche + m.largeur <= m.vw + 0.5 &&
                 m.haut + m.hauteur <= m.vh + 0.5,
             `${ou} : la photo sort de l'écran (${JSON.stringify(m)})`);
    verifier(m.legendeBas <= m.vh + 0.5, `${ou} : la légende sort de l'écran`);
    for (const texte of [photo.titre, photo.commentaire, photo.date]) {
      verifier(m.legende.includes(texte), `${ou} : la légende « ${m.legende} » n'a pas « ${texte} »`);
    }
    // width/height announce the proportions of the picture, whatever copy arrives.
    verifier(Math.abs(m.attrL / m.attrH - photo.largeur / photo.hauteur) < 0.01,
             `${ou} : width/height ${m.attrL}×${m.attrH} ne suivent pas la photo`);
    const montre = m.largeur * m.dpr;
    if (appareil.grande) {
      verifier(m.copie.includes('/grand/'),
               `${ou} : à l'échelle ${m.dpr} la copie choisie est ${m.copie}, pas celle de grand/`);
    }
    if (appareil.plusPetiteCopie) {
      const attendue = montre <= 640 ? '/jpeg/' : '/grand/';
      verifier(m.copie.includes(attendue),
               `${ou} : photo montrée sur ${montre.toFixed(0)} px, copie ${m.copie} au lieu de ${attendue}`);
      verifier(m.fichier >= Math.min(montre, photo.largeur) - 1,
               `${ou} : copie de ${m.fichier} px pour ${montre.toFixed(0)} px montrés`);
    }
  }
  const premiere = plan.photos[0].page;
  await page.goto(plan.site_url + adresse(premiere), {waitUntil: 'load'});
  await imagesChargees(page);
  await page.screenshot({path: path.join(plan.captures, `adaptatif-${nom}-photo.png`)});

  // Keys: right arrow to the next photo, Escape to the index.
  const suivante = await page.evaluate(() => document.querySelector('a[rel=next]').href);
  await Promise.all([page.waitForURL(suivante, {timeout: 10000}).catch(() => {}),
                     page.keyboard.press('ArrowRight')]);
  verifier(page.url() === suivante, `${nom} : la flèche droite mène à ${page.url()}`);
  await Promise.all([page.waitForURL(/album\.html$/, {timeout: 10000}).catch(() => {}),
                     page.keyboard.press('Escape')]);
  verifier(page.url().endsWith('/album.html'), `${nom} : Échap mène à ${page.url()}`);

  // Swipe right to left on the photo: the next photo.
  if (appareil.hasTouch) {
    await page.goto(plan.site_url + adresse(premiere), {waitUntil: 'load'});
    const cdp = await context.newCDPSession(page);
    const {vw, vh} = await mesurePhoto(page);
    const y = vh / 2;
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: vw * 0.7, y}]});
    for (const f of [0.6, 0.5, 0.4, 0.3]) {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: vw * f, y: y + 4}]});
    }
    await Promise.all([page.waitForURL(suivante, {timeout: 10000}).catch(() => {}),
                       cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []})]);
    verifier(page.url() === suivante, `${nom} : le glissement mène à ${page.url()}`);
  }
  await context.close();
}

// The slideshow from the index: full screen, next photo after the duration, pause on a tap,
// Escape stops. Run from the disk (file://) to show it needs no server either.
async function diaporama(browser, plan) {
  const context = await browser.newContext({viewport: {width: 1024, height: 768}});
  const page = await context.newPage();
  page.on('pageerror', (e) => echecs.push(`diaporama : erreur JavaScript : ${e.message}`));
  await page.goto(pathToFileURL(path.join(plan.site_dir, 'album.html')).href);
  await page.click('button[data-diaporama]');
  const montree = () => page.evaluate(() => {
    const img = document.querySelector('.diaporama-plein img');
    return img && img.complete && img.naturalWidth > 0 ?
        decodeURIComponent(new URL(img.currentSrc).pathname.split('/').pop()) : null;
  });
  const chargee = () => page.waitForFunction(() => {
    const img = document.querySelector('.diaporama-plein img');
    return img && img.complete && img.naturalWidth > 0;
  }, null, {timeout: 10000}).catch(() => {});
  await chargee();
  const premiere = await montree();
  verifier(premiere !== null, 'diaporama : aucune photo affichée depuis le disque');
  await page.screenshot({path: path.join(plan.captures, 'adaptatif-diaporama.png')});
  await page.waitForTimeout(plan.duree * 1000 + 1500);
  const deuxieme = await montree();
  verifier(deuxieme !== null && deuxieme !== premiere,
           `diaporama : toujours ${premiere} après ${plan.duree} s`);
  // The photo paused on is the one shown once the tap is taken: on a loaded machine the
  // timer may have moved on between the reading above and the tap.
  await page.mouse.click(512, 300);
  await chargee();
  const pausee = await montree();
  await page.waitForTimeout(plan.duree * 1000 + 1500);
  verifier(pausee !== null && await montree() === pausee,
           'diaporama : la photo change pendant la pause');
  await page.keyboard.press('Escape');
  await page.waitForTimeout(300);
  verifier(await page.evaluate(() => !document.querySelector('.diaporama-plein')),
           'diaporama : Échap ne l\'arrête pas');
  await context.close();
}

// Without JavaScript, every link and every image of every page leads somewhere.
async function sansScript(browser, plan) {
  const context = await browser.newContext({javaScriptEnabled: false, viewport: {width: 390, height: 844}});
  const page = await context.newPage();
  surveiller(page, 'sans JavaScript', plan.site_url);
  const vues = new Set();
  const aVoir = ['album.html'];
  const vus = new Set();
  while (aVoir.length > 0) {
    const p = aVoir.shift();
    if (vus.has(p)) continue;
    vus.add(p);
    const res = await page.goto(plan.site_url + p, {waitUntil: 'load'});
    verifier(res && res.ok(), `sans JavaScript : ${p} ne s'ouvre pas`);
    await imagesChargees(page).catch(() => echecs.push(`sans JavaScript : ${p} : images`));
    const liens = await page.evaluate(() => Array.from(document.querySelectorAll('a[href]'))
        .map((a) => a.href));
    for (const l of liens) {
      verifier(l.startsWith(plan.site_url), `sans JavaScript : ${p} : lien hors du site ${l}`);
      const rel = l.slice(plan.site_url.length);
      if (!vus.has(rel)) aVoir.push(rel);
      if (rel.startsWith('adaptatif/')) vues.add(rel);
    }
    const bouton = await page.evaluate(() => {
      const b = document.querySelector('[data-diaporama]');
      return b ? getComputedStyle(b).display : 'none';
    });
    verifier(bouton === 'none', `sans JavaScript : ${p} montre un bouton Diaporama qui ne fait rien`);
  }
  verifier(vues.size === plan.photos.length,
           `sans JavaScript : ${vues.size} vues atteintes par les liens, ${plan.photos.length} attendues`);
  await context.close();
}

// From the disk: the index and a photo view show their images.
async function depuisLeDisque(browser, plan) {
  const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3});
  const page = await context.newPage();
  page.on('pageerror', (e) => echecs.push(`file:// : erreur JavaScript : ${e.message}`));
  for (const p of ['album.html', 'index.html', plan.photos[1].page]) {
    await page.goto(pathToFileURL(path.join(plan.site_dir, p)).href);
    await imagesChargees(page);
    const vides = await page.evaluate(() => Array.from(document.images)
        .filter((i) => i.loading !== 'lazy' && i.naturalWidth === 0).map((i) => i.src));
    verifier(vides.length === 0, `file:// ${p} : images non affichées ${vides.join(' ')}`);
  }
  await context.close();
}

// A 1,000-photo index: how many images load before any scrolling.
async function grandAlbum(browser, plan) {
  for (const appareil of [APPAREILS[1], APPAREILS[3]]) {
    const context = await browser.newContext({
      viewport: appareil.viewport, deviceScaleFactor: appareil.deviceScaleFactor,
      hasTouch: !!appareil.hasTouch, isMobile: !!appareil.isMobile,
    });
    const page = await context.newPage();
    let images = 0;
    page.on('request', (r) => { if (r.resourceType() === 'image') images += 1; });
    await page.goto(plan.grand_url + 'album.html', {waitUntil: 'load'});
    await page.waitForTimeout(1500);
    const total = await page.evaluate(() => document.images.length);
    verifier(total === 1000, `1 000 photos : l'index en montre ${total}`);
    verifier(images < 60, `1 000 photos, ${appareil.nom} : ${images} images chargées avant tout défilement`);
    console.log(`1 000 photos, ${appareil.nom} : ${images} images chargées avant défilement`);
    await context.close();
  }
}

async function main(argv) {
  if (argv.length !== 1) {
    console.error('Usage : node adaptive_check.mjs PLAN.json');
    return 2;
  }
  const plan = JSON.parse(fs.readFileSync(argv[0], 'utf8'));
  fs.mkdirSync(plan.captures, {recursive: true});
  let browser;
  try {
    // Each launch starts from a new profile of its own.
    browser = await chromium.launch({executablePath: CHROMIUM, headless: true, args: DRAPEAUX});
  } catch (err) {
    console.error(`Impossible de lancer ${CHROMIUM} : ${err.message.split('\n')[0]}`);
    return 2;
  }
  try {
    for (const appareil of APPAREILS) await parAppareil(browser, plan, appareil);
    await diaporama(browser, plan);
    await sansScript(browser, plan);
    await depuisLeDisque(browser, plan);
    await grandAlbum(browser, plan);
  } finally {
    await browser.close();
  }
  if (echecs.length > 0) {
    console.error(`${echecs.length} échec(s) :`);
    for (const e of echecs) console.error(`  ${e}`);
    return 1;
  }
  console.log(`format adaptatif : tout est vérifié, captures dans ${plan.captures}`);
  return 0;
}

process.exitCode = await main(process.argv.slice(2));
