# SPDX-License-Identifier: GPL-3.0-or-later
"""A copy of the program folder whose resizer notes each start in a journal before doing its
work: how the end-to-end tests see that a second run starts no resizer."""
import os
import shutil


def programme_espion(programme, dossier):
    """Copies the program folder `programme` into `dossier`/programme; returns (the copy,
    the journal's path). Each start of its cresizer adds its arguments as one line."""
    copie = os.path.join(dossier, "programme")
    shutil.copytree(programme, copie)
    journal = os.path.join(dossier, "demarrages.log")
    reel = os.path.join(copie, "cresizer.reel")
    os.rename(os.path.join(copie, "cresizer"), reel)
    with open(os.path.join(copie, "cresizer"), "w") as f:
        f.write('#!/bin/sh\necho "$*" >> "%s"\nexec "%s" "$@"\n' % (journal, reel))
    os.chmod(os.path.join(copie, "cresizer"), 0o755)
    return copie, journal
