#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Opens pages of a generated site in Debian's headless chromium and checks what a visitor
// would see: every frame loads, every image decodes, no request fails. Takes a screenshot of
// each page.
//
// Usage: node browser_check.mjs BASE_URL OUT_DIR PAGE...
//   BASE_URL  the site's root, e.g. http://127.0.0.1:8123/ (served by `php -S ... -t SITE`)
//   OUT_DIR   where the screenshots go (created if missing)
//   PAGE      a page relative to BASE_URL, e.g. index.html or "jpeg/ÉTÉ À LA MER.html"
// Environment: GALERION_CHROMIUM overrides the browser (default /usr/bin/chromium).
// Exit status: 0 when every page is clean, 1 with the list of problems, 2 on bad usage or
// when the browser cannot start.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {CHROMIUM, DRAPEAUX} from './navigateur.mjs';

const PAGE_TIMEOUT_MS = 30000;
const IMAGES_TIMEOUT_MS = 10000;

// Links that leave the site on purpose: the parent site's index page ("../index.html") and
// FTP folders. Opening a page never loads them; should one be requested anyway, it is not a
// fault of the site.
function leavesSite(url, base) {
  return url.startsWith('ftp:') || !url.startsWith(base.href);
}

// The browser asks for this by itself; a site need not have one.
function browserOwnRequest(url) {
  return new URL(url).pathname === '/favicon.ico';
}

function screenshotName(page) {
  return page.replace(/[^\p{L}\p{N}._-]+/gu, '_').replace(/^_+/, '') + '.png';
}

async function checkPage(context, base, outDir, pageName) {
  const problems = [];
  const url = new URL(pageName, base).href;
  const page = await context.newPage();
  const say = (text) => problems.push(`${pageName}: ${text}`);

  page.on('requestfailed', (req) => {
    const u = req.url();
    if (leavesSite(u, base) || browserOwnRequest(u)) return;
    say(`requête échouée ${u} (${req.failure()?.errorText ?? 'raison inconnue'})`);
  });
  page.on('response', (res) => {
    const u = res.url();
    if (res.status() < 400 || leavesSite(u, base) || browserOwnRequest(u)) return;
    say(`HTTP ${res.status()} pour ${u}`);
  });
  page.on('pageerror', (err) => say(`erreur JavaScript : ${err.message}`));

  try {
    const res = await page.goto(url, {waitUntil: 'load', timeout: PAGE_TIMEOUT_MS});
    if (!res) say('aucune réponse');
  } catch (err) {
    say(`chargement impossible : ${err.message.split('\n')[0]}`);
  }

  for (const frame of page.frames()) {
    const where = frame === page.mainFrame() ? 'page' : `cadre « ${frame.name() || '?'} »`;
    const frameUrl = frame.url();
    if (frameUrl.startsWith('chrome-error:') || frameUrl === '') {
      say(`${where} non chargé`);
      continue;
    }
    if (frameUrl === 'about:blank' && frame !== page.mainFrame()) {
      say(`${where} vide (about:blank)`);
      continue;
    }
    try {
      // Images may still be decoding when the load event has fired in a nested frame.
      await frame.waitForFunction(
          () => document.readyState === 'complete' &&
              Array.from(document.images).every((i) => i.complete),
          null, {timeout: IMAGES_TIMEOUT_MS});
      const images = await frame.evaluate(() => Array.from(document.images).map((i) => ({
        src: i.getAttribute('src'),
        url: i.currentSrc || i.src,
        width: i.naturalWidth,
      })));
      for (const img of images) {
        if (img.width > 0) continue;
        say(`${where} (${frameUrl}) : image non affichée src="${img.src}" → ${img.url}`);
      }
    } catch (err) {
      say(`${where} (${frameUrl}) : ${err.message.split('\n')[0]}`);
    }
  }

  const shot = path.join(outDir, screenshotName(pageName));
  try {
    await page.screenshot({path: shot});
  } catch (err) {
    say(`capture impossible : ${err.message.split('\n')[0]}`);
  }
  await page.close();
  return problems;
}

async function main(argv) {
  if (argv.length < 3) {
    console.error('Usage : node browser_check.mjs BASE_URL OUT_DIR PAGE...');
    return 2;
  }
  const [baseArg, outDir, ...pages] = argv;
  const base = new URL(baseArg.endsWith('/') ? baseArg : baseArg + '/');
  fs.mkdirSync(outDir, {recursive: true});

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'galerion-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM,
      headless: true,
      args: DRAPEAUX,
      locale: 'fr-FR',
      viewport: {width: 1280, height: 900},
    });
  } catch (err) {
    console.error(`Impossible de lancer ${CHROMIUM} : ${err.message.split('\n')[0]}`);
    fs.rmSync(profile, {recursive: true, force: true});
    return 2;
  }

  const problems = [];
  try {
    for (const p of pages) {
      problems.push(...await checkPage(context, base, outDir, p));
    }
  } finally {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }

  if (problems.length > 0) {
    console.error(`${problems.length} problème(s) :`);
    for (const p of problems) console.error(`  ${p}`);
    return 1;
  }
  console.log(`${pages.length} page(s) vérifiée(s), captures dans ${outDir}`);
  return 0;
}

process.exitCode = await main(process.argv.slice(2));
