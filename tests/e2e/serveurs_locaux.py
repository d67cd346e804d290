# SPDX-License-Identifier: GPL-3.0-or-later
"""Servers the end-to-end tests start themselves on 127.0.0.1: a free port, the wait until it
listens, and a server run for the length of a `with` block."""
import contextlib
import socket
import subprocess
import sys
import time


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def attendre_port(port, delai=20):
    limite = time.time() + delai
    while time.time() < limite:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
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
        attendre_port(port)
        yield f"http://127.0.0.1:{port}/"
    finally:
        processus.terminate()
        processus.wait(timeout=20)


def php_integre(site):
    """What starts PHP's built-in server on `site`, for serveur()."""
    return lambda port: subprocess.Popen(["php", "-S", f"127.0.0.1:{port}", "-t", site],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def statique(site):
    """What starts python's static server on `site` (no charset, no range requests)."""
    return lambda port: subprocess.Popen(
        [sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1"], cwd=site,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
