#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the video of each given page in Debian's headless chromium, as a visitor pressing
// play would (sound muted), and reports for each page what the player reached. Prints one
// JSON object on stdout: {URL: {poster, pret, debut, fin, largeur, hauteur, erreur}}, where
// poster is the natural width of the poster image (0 when it does not load), pret the
// highest readyState seen, debut and fin the playback position one second apart.
//
// Usage: node lecture_videos.mjs PAGE_URL...
// Exit status 0 once every page was tried, 2 when the browser cannot start.
import {ouvrirNavigateur} from './navigateur.mjs';

const {contexte, fermer} = await ouvrirNavigateur();

const resultats = {};
try {
  const page = await contexte.newPage();
  for (const url of process.argv.slice(2)) {
    try {
      await page.goto(url, {waitUntil: 'load', timeout: 30000});
      resultats[url] = await page.evaluate(async () => {
        const v = document.querySelector('video');
        if (!v) return {erreur: 'pas de lecteur vidéo'};
        const poster = await new Promise((ok) => {
          const img = new Image();
          img.onload = () => ok(img.naturalWidth);
          img.onerror = () => ok(0);
          img.src = v.poster;
        });
        v.muted = true;
        let erreur = '';
        try {
          await v.play();
        } catch (e) {
          erreur = `${e.name} ${v.error ? v.error.code : ''}`;
        }
        let pret = v.readyState;
        const attendre = (ms) => new Promise((ok) => setTimeout(ok, ms));
        for (let k = 0; k < 50 && v.readyState < 2; ++k) await attendre(100);
        pret = Math.max(pret, v.readyState);
        const debut = v.currentTime;
        await attendre(1000);
        return {poster, pret: Math.max(pret, v.readyState), debut, fin: v.currentTime,
                largeur: v.videoWidth, hauteur: v.videoHeight, erreur};
      });
    } catch (e) {
      resultats[url] = {erreur: e.message};
    }
  }
} finally {
  await fermer();
}
console.log(JSON.stringify(resultats));
