# SPDX-License-Identifier: GPL-3.0-or-later
"""Real FTP, FTPS and SFTP servers for the publishing tests and the benchmark: vsftpd and
OpenSSH's sshd started in the foreground on 127.0.0.1 high ports with configuration files
written here, stopped by arreter(). They log in a test user (created when missing, given a
fresh random password, locked again at the end), so they need root."""
import os
import secrets
import shutil
import subprocess

from serveurs_locaux import attendre_port, port_libre

UTILISATEUR = "galerion-essai"
VSFTPD = "/usr/sbin/vsftpd"
SSHD = "/usr/sbin/sshd"


def disponibles():
    """Why the servers cannot run here, or None."""
    if os.geteuid() != 0:
        return "il faut être root (utilisateur d'essai, connexion des serveurs)"
    for programme in (VSFTPD, SSHD, "/usr/bin/openssl", "/usr/bin/ssh-keygen"):
        if not os.path.exists(programme):
            return programme + " manque"
    return None


def executer(*commande):
    subprocess.run(commande, check=True, capture_output=True)


class Serveurs:
    """dossier: a folder of the test's own; the servers' files and served folders go in it."""

    def __init__(self, dossier):
        self.dossier = dossier
        self.mot_de_passe = secrets.token_urlsafe(16)
        self.processus = []
        self.sorties = []
        os.chmod(dossier, 0o755)
        try:
            executer("id", UTILISATEUR)
        except subprocess.CalledProcessError:
            executer("useradd", "--no-create-home", "--home-dir", "/nonexistent",
                     "--shell", "/bin/bash", UTILISATEUR)
        subprocess.run(["chpasswd"], input="%s:%s\n" % (UTILISATEUR, self.mot_de_passe),
                       text=True, check=True, capture_output=True)
        # vsftpd enters the home folder before its local_root.
        self.maison = os.path.join(dossier, "maison")
        os.makedirs(self.maison, exist_ok=True)
        shutil.chown(self.maison, UTILISATEUR, UTILISATEUR)
        executer("usermod", "--unlock", "--home", self.maison, UTILISATEUR)

    def dossier_servi(self, nom):
        """A folder the test user may write, served by both servers."""
        chemin = os.path.join(self.dossier, nom)
        os.makedirs(chemin, exist_ok=True)
        shutil.chown(chemin, UTILISATEUR, UTILISATEUR)
        return chemin

    # FTP and FTPS -------------------------------------------------------------------

    def certificat(self):
        """A self-signed certificate for 127.0.0.1, made once: (cert, key)."""
        cert = os.path.join(self.dossier, "ftps.crt")
        cle = os.path.join(self.dossier, "ftps.key")
        if not os.path.exists(cert):
            executer("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                     "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                     "-keyout", cle, "-out", cert)
        return cert, cle

    def demarrer_vsftpd(self, racine, tls=False, adresse="127.0.0.1", ports_passifs=None):
        """Returns (port, log file). racine: the user's login folder; adresse: where it
        listens; ports_passifs: (first, last) of its passive data ports, for a relay in
        front of it."""
        port = port_libre(adresse)
        nom = "vsftpd-%d" % port
        vide = os.path.join(self.dossier, nom + "-vide")
        os.makedirs(vide, exist_ok=True)
        journal = os.path.join(self.dossier, nom + ".log")
        lignes = [
            "listen=YES", "listen_ipv6=NO", "listen_address=" + adresse,
            "listen_port=%d" % port, "background=NO",
            "anonymous_enable=NO", "local_enable=YES", "write_enable=YES", "local_umask=022",
            "local_root=" + racine, "chroot_local_user=NO",
            "pam_service_name=vsftpd", "seccomp_sandbox=NO", "secure_chroot_dir=" + vide,
            "pasv_enable=YES", "pasv_address=127.0.0.1",
            "xferlog_enable=YES", "xferlog_std_format=NO", "vsftpd_log_file=" + journal,
            "log_ftp_protocol=NO", "syslog_enable=NO", "dual_log_enable=NO",
            "use_localtime=NO",
        ]
        if ports_passifs:
            lignes += ["pasv_min_port=%d" % ports_passifs[0], "pasv_max_port=%d" % ports_passifs[1]]
        if tls:
            cert, cle = self.certificat()
            lignes += ["ssl_enable=YES", "rsa_cert_file=" + cert, "rsa_private_key_file=" + cle,
                       "force_local_logins_ssl=YES", "force_local_data_ssl=YES",
                       "allow_anon_ssl=NO", "require_ssl_reuse=NO", "ssl_ciphers=HIGH"]
        config = os.path.join(self.dossier, nom + ".conf")
        with open(config, "w") as f:
            f.write("\n".join(lignes) + "\n")
        sortie = open(os.path.join(self.dossier, nom + ".err"), "w")
        self.sorties.append(sortie)
        p = subprocess.Popen([VSFTPD, config], stdout=sortie, stderr=subprocess.STDOUT)
        self.processus.append(p)
        attendre_port(port, adresse, processus=p, journal=sortie.name)
        return port, journal

    # SFTP ---------------------------------------------------------------------------

    def cle_hote(self):
        """The SSH host key, made once: (private key path, public key line)."""
        cle = os.path.join(self.dossier, "ssh_host_ed25519_key")
        if not os.path.exists(cle):
            executer("ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", cle)
        with open(cle + ".pub") as f:
            return cle, f.read().strip()

    def empreinte_hote(self):
        cle, _ = self.cle_hote()
        r = subprocess.run(["ssh-keygen", "-l", "-E", "sha256", "-f", cle + ".pub"],
                           capture_output=True, text=True, check=True)
        return r.stdout.split()[1]

    def demarrer_sshd(self, cles_autorisees):
        """Returns (port, SFTP log file). cles_autorisees: public key lines the user may log in with."""
        port = port_libre()
        nom = "sshd-%d" % port
        cle, _ = self.cle_hote()
        autorisees = os.path.join(self.dossier, nom + "-authorized_keys")
        with open(autorisees, "w") as f:
            f.write("".join(l.strip() + "\n" for l in cles_autorisees))
        os.chmod(autorisees, 0o644)
        # The privilege-separated child of OpenSSH 9.2 needs this empty folder.
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        # The SFTP server's own log of every file opened, written by the user's shell.
        journal_sftp = os.path.join(self.dossier, nom + "-sftp.log")
        open(journal_sftp, "w").close()
        shutil.chown(journal_sftp, UTILISATEUR, UTILISATEUR)
        config = os.path.join(self.dossier, nom + ".conf")
        with open(config, "w") as f:
            f.write("\n".join([
                "Port %d" % port, "ListenAddress 127.0.0.1", "HostKey " + cle,
                "PidFile " + os.path.join(self.dossier, nom + ".pid"),
                "AuthorizedKeysFile " + autorisees, "StrictModes no", "UsePAM no",
                "PasswordAuthentication yes", "KbdInteractiveAuthentication no",
                "PubkeyAuthentication yes", "PermitRootLogin no", "AllowUsers " + UTILISATEUR,
                "Subsystem sftp /usr/lib/openssh/sftp-server -e -l INFO 2>>" + journal_sftp, "LogLevel INFO",
                "MaxStartups 50", "MaxSessions 50",
            ]) + "\n")
        journal = os.path.join(self.dossier, nom + ".log")
        sortie = open(journal, "w")
        self.sorties.append(sortie)
        p = subprocess.Popen([SSHD, "-D", "-e", "-f", config], stdout=sortie,
                             stderr=subprocess.STDOUT)
        self.processus.append(p)
        attendre_port(port, processus=p, journal=journal)
        return port, journal_sftp

    def arreter(self):
        for p in self.processus:
            p.terminate()
        for p in self.processus:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        self.processus = []
        for f in self.sorties:
            f.close()
        self.sorties = []
        subprocess.run(["usermod", "--lock", UTILISATEUR], capture_output=True)


def envois_vsftpd(journal):
    """Uploaded paths (temporary names included) logged by vsftpd."""
    envois = []
    with open(journal, errors="replace") as f:
        for ligne in f:
            if "OK UPLOAD:" in ligne:
                envois.append(ligne.split('", "')[1].split('"')[0])
    return envois


def envois_sftp(journal):
    """Paths written and closed, logged by sftp-server."""
    envois = []
    with open(journal, errors="replace") as f:
        for ligne in f:
            if ligne.startswith('close "') and " written " in ligne:
                envois.append(ligne.split('close "')[1].split('" bytes')[0])
    return envois
