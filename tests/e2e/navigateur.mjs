// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's headless chromium as the browser checks open it: a fresh profile, nothing fetched
// from outside, French. Exits with status 2 when the browser cannot start.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

export const CHROMIUM = process.env.GALERION_CHROMIUM || '/usr/bin/chromium';
export const DRAPEAUX = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--lang=fr-FR',
];

// Returns {contexte, fermer}: the browser context, and what closes it and removes the profile.
export async function ouvrirNavigateur() {
  const profil = fs.mkdtempSync(path.join(os.tmpdir(), 'galerion-chromium-'));
  try {
    const contexte = await chromium.launchPersistentContext(profil, {
      executablePath: CHROMIUM,
      headless: true,
      locale: 'fr-FR',
      args: [...DRAPEAUX, '--allow-file-access-from-files'],
    });
    const fermer = async () => {
      await contexte.close();
      fs.rmSync(profil, {recursive: true, force: true});
    };
    return {contexte, fermer};
  } catch (e) {
    console.error(`navigateur impossible à lancer : ${e.message}`);
    process.exit(2);
  }
}
