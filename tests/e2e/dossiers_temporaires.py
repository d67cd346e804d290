# SPDX-License-Identifier: GPL-3.0-or-later
"""The end-to-end tests' scratch folders: made fresh under the system's temporary folder,
named so that one left behind says whose it is, and removed with all they hold, even what a
test left read-only, when the test, its class or its module ends, or when a with block
closes."""
import contextlib
import os
import shutil
import stat
import tempfile

PREFIXE = "galerion-"


def supprimer(chemin):
    """Removes the folder and all it holds. The owner first gets its rights back on every
    folder, before going in; links are never followed."""
    for racine, dossiers, _ in os.walk(chemin):
        for d in [racine] + [os.path.join(racine, n) for n in dossiers]:
            try:
                mode = os.lstat(d).st_mode
                if stat.S_ISDIR(mode):
                    os.chmod(d, mode | stat.S_IRWXU)
            except OSError:
                pass
    shutil.rmtree(chemin, ignore_errors=True)


def dossier_temporaire(nettoyage, prefixe=PREFIXE, dans=None):
    """A new folder (inside `dans` when given), removed by the clean-up it is handed to:
    a test's self.addCleanup, a class's cls.addClassCleanup, unittest.addModuleCleanup."""
    chemin = tempfile.mkdtemp(prefix=prefixe, dir=dans)
    nettoyage(supprimer, chemin)
    return chemin


def photos_et_site(nettoyage):
    """A photo folder and a site folder, both empty, in a scratch folder of their own."""
    dossier = dossier_temporaire(nettoyage)
    photos, site = os.path.join(dossier, "photos"), os.path.join(dossier, "site")
    os.makedirs(photos)
    os.makedirs(site)
    return photos, site


@contextlib.contextmanager
def dossier_passager(prefixe=PREFIXE):
    """A new folder for the length of a with block."""
    chemin = tempfile.mkdtemp(prefix=prefixe)
    try:
        yield chemin
    finally:
        supprimer(chemin)
