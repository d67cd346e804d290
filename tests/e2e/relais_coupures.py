# SPDX-License-Identifier: GPL-3.0-or-later
"""A TCP relay of the tests' own, between the publisher and a local server, that puts the
network's hiccups in the way:

- "coupures": one transfer in three is cut in the middle. The server receives the start of
  it, then both sides see the connection reset. With FTP every file travels on a data
  connection of its own: one upload in three is held back to its end, and the server gets
  its first half. The relay knows an upload by its size on the wire and never cuts the same
  one twice, so the new try of a file just cut goes through, however long it takes to
  come. With SFTP every file goes through the one SSH connection, and one connection in
  three is cut once it has carried the SSH login and the start of the files.
- "refus": once the first file is under way after the login, every connection is cut and
  every new one refused, as when a host goes away;
- "libre": nothing happens, for the publication that follows.

FTP's passive data connections go through the relay too: the FTP server listens on 127.0.0.2
and takes its passive ports in a fixed range, and the relay listens on the same ports of
127.0.0.1. EPSV, libcurl's first choice, gives only the port, so the client comes to the
relay's address. TLS is never looked into, so FTPS goes through the same way."""
import selectors
import socket
import struct
import threading
import time

ADRESSE = "127.0.0.1"
ADRESSE_SERVEUR_FTP = "127.0.0.2"

# Bytes a client sends before the cut: past the TLS handshake of an FTPS data connection...
SEUIL_DONNEES = 2048
# ... past the SSH key exchange and login, in the middle of the first files.
SEUIL_SSH = 48 * 1024
# An upload held back ends when the client closes or stops sending this long.
SILENCE = 0.5
# Two uploads whose sizes on the wire differ by no more than this are taken for the same
# file sent again (FTPS: the TLS handshake varies a little from one connection to the next).
MEME_FICHIER = 1024


def couper(s):
    """Closes with a reset (RST), as a broken network or a dying host does."""
    try:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    s.close()


class Relais:
    """Listens on ADRESSE:port (any free port when 0) and passes to
    adresse_serveur:port_serveur; ports_donnees: the FTP server's passive ports (on
    ADRESSE_SERVEUR_FTP), relayed port for port."""

    def __init__(self, adresse_serveur, port_serveur, mode, ports_donnees=(), port=0):
        assert mode in ("coupures", "refus", "libre")
        self.adresse_serveur = adresse_serveur
        self.mode = mode
        self.ftp = bool(ports_donnees)
        self.verrou = threading.Lock()
        self.transferts = 0  # transfers that went past their threshold
        self.coupures = 0
        self.tailles_coupees = []
        self.refuse = False
        self.fin = False
        self.fils = []
        self.port = self._ecouter(port, port_serveur, donnees=False)
        for p in ports_donnees:
            self._ecouter(p, p, donnees=True)

    def arreter(self):
        self.fin = True
        for f in self.fils:
            f.join(timeout=5)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.arreter()

    # -----------------------------------------------------------------------------------

    def _ecouter(self, port, port_cible, donnees):
        ecoute = socket.socket()
        ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        ecoute.bind((ADRESSE, port))
        ecoute.listen(16)
        ecoute.settimeout(0.05)
        f = threading.Thread(target=self._accepter, args=(ecoute, port_cible, donnees), daemon=True)
        f.start()
        self.fils.append(f)
        return ecoute.getsockname()[1]

    def _accepter(self, ecoute, port_cible, donnees):
        # Closing the listening socket is what makes the system refuse new connections.
        while not self.fin and not self.refuse:
            try:
                client, _ = ecoute.accept()
            except socket.timeout:
                continue
            if self.refuse:
                couper(client)
                break
            threading.Thread(target=self._relayer, args=(client, port_cible, donnees),
                             daemon=True).start()
        ecoute.close()

    def _decider(self, donnees):
        """Whether this transfer, just past its threshold, is cut (for an FTP upload: held
        back, to be cut unless it is a file cut before); for "refus", the first one is the
        signal for refusing everything."""
        with self.verrou:
            if self.mode == "libre" or (self.ftp and not donnees):
                return False
            if self.mode == "refus":
                self.refuse = True
                self.coupures += 1
                return True
            self.transferts += 1
            if self.transferts % 3 != 1:
                return False
            if not self.ftp:
                self.coupures += 1
            return True

    def _couper_l_envoi(self, taille):
        """At the end of an upload held back: cut, unless a file of that size was."""
        with self.verrou:
            if any(abs(taille - t) <= MEME_FICHIER for t in self.tailles_coupees):
                return False
            self.tailles_coupees.append(taille)
            self.coupures += 1
            return True

    def _relayer(self, client, port_cible, donnees):
        try:
            serveur = socket.create_connection((self.adresse_serveur, port_cible), timeout=5,
                                               source_address=(ADRESSE, 0))
        except OSError:
            couper(client)
            return
        client.setblocking(False)
        serveur.setblocking(False)
        seuil = SEUIL_DONNEES if self.ftp else SEUIL_SSH
        sel = selectors.DefaultSelector()
        sel.register(client, selectors.EVENT_READ)
        sel.register(serveur, selectors.EVENT_READ)
        ouverts = {client, serveur}
        recus = 0  # bytes from the client
        decide = False
        retenus = None  # the rest of an upload that may be cut, held back
        dernier = time.monotonic()

        def envoyer(s, octets):
            s.setblocking(True)
            s.sendall(octets)
            s.setblocking(False)

        def tout_couper():
            sel.close()
            couper(client)
            couper(serveur)

        def fin_de(s):
            """One side finished: the other is told, what it sends still flows back."""
            if s in ouverts:
                sel.unregister(s)
                ouverts.discard(s)
            try:
                (serveur if s is client else client).shutdown(socket.SHUT_WR)
            except OSError:
                pass

        try:
            while ouverts:
                if self.fin or (self.refuse and self.mode == "refus"):
                    return tout_couper()
                fini = client not in ouverts
                if retenus is not None and (fini or time.monotonic() - dernier > SILENCE):
                    if self._couper_l_envoi(recus):
                        # The server gets the first half of what was held back, then the reset.
                        envoyer(serveur, retenus[:len(retenus) // 2])
                        return tout_couper()
                    envoyer(serveur, retenus)
                    retenus = None
                    if fini:
                        fin_de(client)
                for cle, _ in sel.select(0.05):
                    s = cle.fileobj
                    try:
                        octets = s.recv(65536)
                    except ConnectionResetError:
                        # A client that closes an FTPS upload with unread TLS tickets resets
                        # instead: the end of an upload held back all the same.
                        if s is not client or retenus is None:
                            raise
                        octets = b""
                    if not octets:
                        if s is client and retenus is not None:
                            sel.unregister(s)
                            ouverts.discard(s)
                        else:
                            fin_de(s)
                        continue
                    if s is serveur:
                        envoyer(client, octets)
                        continue
                    avant = recus
                    recus += len(octets)
                    if retenus is not None:
                        retenus += octets
                        dernier = time.monotonic()
                        continue
                    if not decide and recus > seuil:
                        decide = True
                        if self._decider(donnees):
                            envoyer(serveur, octets[:seuil - avant])
                            if self.mode == "refus" or not donnees:
                                return tout_couper()
                            retenus = octets[seuil - avant:]
                            dernier = time.monotonic()
                            continue
                    envoyer(serveur, octets)
        except OSError:
            return tout_couper()
        sel.close()
        client.close()
        serveur.close()
