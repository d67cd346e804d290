# SPDX-License-Identifier: GPL-3.0-or-later
"""Servers the end-to-end tests start themselves on 127.0.0.1: free ports, the wait until a
server listens, and a server run for the length of a `with` block."""
import contextlib
import socket
import subprocess
import sys
import time


def port_libre(adresse="127.0.0.1"):
    with socket.socket() as s:
        s.bind((adresse, 0))
        return s.getsockname()[1]


def plage_libre(nombre, adresses=("127.0.0.1",)):
    """The first of `nombre` consecutive ports free on every one of `adresses`, for a server
    whose ports are given in its configuration (FTP's passive ports)."""
    for debut in range(41000, 60000, 97):
        if all(_libre(port, adresse) for port in range(debut, debut + nombre)
               for adresse in adresses):
            return debut
    raise RuntimeError("aucune plage de ports libre")


def _libre(port, adresse):
    with socket.socket() as s:
        try:
            s.bind((adresse, port))
            return True
        except OSError:
            return False


def attendre_port(port, adresse="127.0.0.1", processus=None, journal=None, delai=20):
    """Returns once something listens on the port. A server `processus` that stops meanwhile
    is told at once, with its `journal` file when there is one."""
    limite = time.time() + delai
    while time.time() < limite:
        if processus is not None and processus.poll() is not None:
            message = "le serveur s'est arrêté au démarrage"
            if journal:
                with open(journal, errors="replace") as f:
                    message += " :\n" + f.read()
            raise RuntimeError(message)
        try:
            socket.create_connection((adresse, port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError(f"le serveur n'écoute pas sur le port {port}")


@contextlib.contextmanager
def serveur(demarrer):
    """demarrer(port) starts the server and returns its Popen; yields the site's base URL
    once the port listens, and stops the server at the end."""
    port = port_libre()
    processus = demarrer(port)
    try:
        attendre_port(port, processus=processus)
        yield f"http://127.0.0.1:{port}/"
    finally:
        processus.terminate()
        processus.wait(timeout=20)


def php_integre(site, *reglages):
    """What starts PHP's built-in server on `site`, for serveur(); reglages: php.ini settings
    ("display_errors=1") given with -d."""
    options = [o for r in reglages for o in ("-d", r)]
    return lambda port: subprocess.Popen(["php", *options, "-S", f"127.0.0.1:{port}", "-t", site],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def statique(site):
    """What starts python's static server on `site` (no charset, no range requests)."""
    return lambda port: subprocess.Popen(
        [sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1"], cwd=site,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
