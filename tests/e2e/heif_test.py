#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""HEIC photos as phones make them, end to end: HEIC files encoded here from the sample JPEGs
with heif-enc (EXIF kept), one turned by an 'irot' box with EXIF Orientation 6 beside it as
phones write both, one with an embedded colour profile, ones whose colours are given by an
'nclx' box (Display P3, BT.709), a .jpg that is HEIF and a .HEIC that is a JPEG. Their copies are JPEGs, upright, as wide as the JPEG copies, close to heif-convert's
decode; their EXIF titles reach the pages; a second run starts no resizer."""
import array
import os
import shutil
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from cli_site_test import taille_jpeg  # noqa: E402
from dossiers_temporaires import dossier_temporaire  # noqa: E402
from programme_espion import programme_espion  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
PHOTOS = os.path.join(SOURCES, "samples", "photos")


def executer(*arguments):
    return subprocess.run(list(arguments), capture_output=True, text=True, timeout=300, check=True)


# ---- ISOBMFF editing: heif-enc never writes 'irot', nor here an 'nclx' colour box despite
# its options; phones write both. ----

def boites(donnees, debut, fin):
    """(type, start, content start, end) of each box between debut and fin."""
    p = debut
    while p + 8 <= fin:
        taille, genre = struct.unpack(">I4s", donnees[p:p + 8])
        entete = 8
        if taille == 1:
            taille = struct.unpack(">Q", donnees[p + 8:p + 16])[0]
            entete = 16
        elif taille == 0:
            taille = fin - p
        yield genre.decode("latin-1"), p, p + entete, p + taille
        p += taille


def trouver(donnees, debut, fin, genre):
    for g, d, c, f in boites(donnees, debut, fin):
        if g == genre:
            return d, c, f
    raise ValueError(genre)


def ajouter_irot(donnees, angle):
    """The file with an 'irot' property of `angle` (x 90° anticlockwise) on its primary item."""
    return ajouter_propriete(donnees, struct.pack(">I4sB", 9, b"irot", angle), True)


def ajouter_nclx(donnees, primaires, transfert, matrice):
    """The file with an 'nclx' colour box (full range, as heif-enc encodes) on its primary
    item."""
    colr = struct.pack(">I4s4sHHHB", 19, b"colr", b"nclx", primaires, transfert, matrice, 0x80)
    return ajouter_propriete(donnees, colr, False)


def ajouter_propriete(donnees, propriete, essentielle):
    """The file with the box `propriete` as a property of its primary item. The boxes that
    hold it grow, and the item offsets after them move by as much."""
    donnees = bytearray(donnees)
    m_d, m_c, m_f = trouver(donnees, 0, len(donnees), "meta")
    contenu = m_c + 4  # FullBox
    pitm_d, pitm_c, _ = trouver(donnees, contenu, m_f, "pitm")
    primaire = struct.unpack(">H", donnees[pitm_c + 4:pitm_c + 6])[0]
    iprp_d, iprp_c, iprp_f = trouver(donnees, contenu, m_f, "iprp")
    ipco_d, ipco_c, ipco_f = trouver(donnees, iprp_c, iprp_f, "ipco")
    ipma_d, ipma_c, ipma_f = trouver(donnees, iprp_c, iprp_f, "ipma")
    index = sum(1 for _ in boites(donnees, ipco_c, ipco_f)) + 1
    # ipma: version/flags, entry count, then per item: id, count, associations (1 byte each
    # when flags bit 0 is clear, the high bit marking an essential one).
    version, drapeaux = donnees[ipma_c], int.from_bytes(donnees[ipma_c + 1:ipma_c + 4], "big")
    assert version == 0 and drapeaux & 1 == 0
    n = struct.unpack(">I", donnees[ipma_c + 4:ipma_c + 8])[0]
    p = ipma_c + 8
    insertion = None
    for _ in range(n):
        item, compte = struct.unpack(">HB", donnees[p:p + 3])
        if item == primaire:
            insertion = p + 3 + compte
            donnees[p + 2] = compte + 1
        p += 3 + compte
    assert insertion is not None
    donnees[insertion:insertion] = bytes([(0x80 if essentielle else 0) | index])
    donnees[ipco_f:ipco_f] = propriete
    # ipco ends before ipma: the ipma insertion point is after it, hence shifted.
    croissance = len(propriete) + 1

    def grandir(debut, plus):
        taille = struct.unpack(">I", donnees[debut:debut + 4])[0]
        donnees[debut:debut + 4] = struct.pack(">I", taille + plus)

    assert ipco_f <= ipma_d
    grandir(ipma_d + len(propriete), 1)
    grandir(ipco_d, len(propriete))
    grandir(iprp_d, croissance)
    grandir(m_d, croissance)
    # iloc (before iprp in heif-enc's files): offsets into the file after meta move.
    iloc_d, iloc_c, iloc_f = trouver(donnees, m_c + 4, m_f + croissance, "iloc")
    assert iloc_d < iprp_d
    v = donnees[iloc_c]
    taille_offset, taille_longueur = donnees[iloc_c + 4] >> 4, donnees[iloc_c + 4] & 15
    taille_base, taille_index = donnees[iloc_c + 5] >> 4, donnees[iloc_c + 5] & 15
    assert v <= 2

    def deplacer(p, taille, methode):
        """Moves the offset of `taille` bytes at p when it points after meta."""
        if taille == 0 or methode != 0:
            return 0
        fmt = ">I" if taille == 4 else ">Q"
        valeur = struct.unpack(fmt, donnees[p:p + taille])[0]
        if valeur >= m_f:
            donnees[p:p + taille] = struct.pack(fmt, valeur + croissance)
        return valeur

    p = iloc_c + 6
    compte = struct.unpack(">H" if v < 2 else ">I", donnees[p:p + (2 if v < 2 else 4)])[0]
    p += 2 if v < 2 else 4
    for _ in range(compte):
        p += 2 if v < 2 else 4  # item id
        methode = 0
        if v >= 1:
            methode = struct.unpack(">H", donnees[p:p + 2])[0] & 15
            p += 2
        p += 2  # data reference
        base = deplacer(p, taille_base, methode)
        p += taille_base
        extents = struct.unpack(">H", donnees[p:p + 2])[0]
        p += 2
        for _ in range(extents):
            if v >= 1:
                p += taille_index
            # Offsets relative to a base that moved stay as they are.
            if base == 0:
                deplacer(p, taille_offset, methode)
            p += taille_offset + taille_longueur
    return bytes(donnees)


# ---- A colour profile far from sRGB: red and green primaries swapped. ----

def profil_icc():
    def s15(x):
        return struct.pack(">i", round(x * 65536))

    def xyz(x, y, z):
        return b"XYZ " + b"\0" * 4 + s15(x) + s15(y) + s15(z)

    courbe = b"curv" + b"\0" * 4 + struct.pack(">IH", 1, 0x0233) + b"\0\0"  # gamma 2.2
    texte = b"Rouge et vert echanges\0"
    desc = b"desc" + b"\0" * 4 + struct.pack(">I", len(texte)) + texte + b"\0" * 12 + b"\0" * 67
    balises = [(b"desc", desc), (b"wtpt", xyz(0.9642, 1.0, 0.8249)),
               (b"rXYZ", xyz(0.3853, 0.7170, 0.0971)), (b"gXYZ", xyz(0.4361, 0.2225, 0.0139)),
               (b"bXYZ", xyz(0.1431, 0.0606, 0.7141)), (b"rTRC", courbe), (b"gTRC", courbe),
               (b"bTRC", courbe)]
    table = struct.pack(">I", len(balises))
    corps = b""
    debut = 128 + 4 + 12 * len(balises)
    for sig, donnees in balises:
        while len(donnees) % 4:
            donnees += b"\0"
        table += sig + struct.pack(">II", debut + len(corps), len(donnees))
        corps += donnees
    taille = 128 + len(table) + len(corps)
    entete = (struct.pack(">I", taille) + b"lcms" + struct.pack(">I", 0x02100000) + b"mntr" +
              b"RGB " + b"XYZ " + b"\0" * 12 + b"acsp" + b"APPL" + b"\0" * 4 + b"\0" * 4 +
              b"\0" * 4 + b"\0" * 8 + b"\0" * 4 + s15(0.9642) + s15(1.0) + s15(0.8249) +
              b"\0" * 4 + b"\0" * 16 + b"\0" * 28)
    assert len(entete) == 128
    return entete + table + corps


def p3_vers_srgb(source, destination, largeur, hauteur):
    """Independent reference: the pixels of `source` taken as Display P3, resized in linear
    light by ImageMagick, then brought to sRGB by the published matrix (both under D65)."""
    brut = subprocess.run(["convert", source, "-colorspace", "RGB", "-resize",
                           "%dx%d!" % (largeur, hauteur), "-colorspace", "sRGB", "-depth", "16",
                           "-endian", "LSB", "rgb:-"], capture_output=True, check=True).stdout
    v = array.array("H")
    v.frombytes(brut)
    if sys.byteorder == "big":
        v.byteswap()
    m = ((1.2249, -0.2247, 0.0), (-0.0420, 1.0419, 0.0), (-0.0197, -0.0786, 1.0979))

    def decoder(x):
        return x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4

    def coder(x):
        return 12.92 * x if x <= 0.0031308 else 1.055 * x ** (1 / 2.4) - 0.055

    lumiere = [decoder(i / 65535) for i in range(65536)]
    table = bytes(round(255 * coder(i / 4095)) for i in range(4096))
    sortie = bytearray(len(v))
    for i in range(0, len(v), 3):
        r, g, b = lumiere[v[i]], lumiere[v[i + 1]], lumiere[v[i + 2]]
        for k in range(3):
            x = m[k][0] * r + m[k][1] * g + m[k][2] * b
            sortie[i + k] = table[min(max(round(x * 4095), 0), 4095)]
    subprocess.run(["convert", "-size", "%dx%d" % (largeur, hauteur), "-depth", "8", "rgb:-",
                    destination], input=bytes(sortie), check=True)


def saturation(image):
    """Mean HSL saturation, 0 .. 1."""
    return float(executer("convert", image, "-colorspace", "HSL", "-channel", "G", "-separate",
                          "+channel", "-format", "%[fx:mean]", "info:").stdout)


def psnr(a, b):
    """PSNR in dB between two pictures of the same size (ImageMagick's own figure)."""
    r = subprocess.run(["compare", "-metric", "PSNR", a, b, "null:"], capture_output=True,
                       text=True)
    valeur = r.stderr.split()[0]
    return float("inf") if valeur == "inf" else float(valeur)


class PhotosHeic(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dossier = dossier_temporaire(cls.addClassCleanup)
        d = cls.dossier
        cls.photos = os.path.join(d, "photos")
        os.makedirs(cls.photos)
        # A JPEG and the HEIC of the same scene, as a phone export gives them.
        shutil.copy(os.path.join(PHOTOS, "IMGP0101.JPG"), os.path.join(cls.photos, "IMG_0001.JPG"))
        executer("heif-enc", "-q", "70", os.path.join(PHOTOS, "IMGP0101.JPG"), "-o",
                 os.path.join(cls.photos, "IMG_0001.HEIC"))
        # Pixels stored sideways and EXIF Orientation 6, as heif-enc keeps them; the irot box
        # (270° anticlockwise, i.e. a quarter turn clockwise) says the same thing. heif-enc
        # 1.19 writes that box itself, as phones do; an older one is helped.
        couche = os.path.join(d, "couche.heic")
        executer("heif-enc", "-q", "70", os.path.join(PHOTOS, "phare.jpg"), "-o", couche)
        with open(couche, "rb") as f:
            tourne = f.read()
        m_d, _, m_f = trouver(tourne, 0, len(tourne), "meta")
        if b"irot" not in tourne[m_d:m_f]:
            tourne = ajouter_irot(tourne, 3)
        with open(os.path.join(cls.photos, "phare.heic"), "wb") as f:
            f.write(tourne)
        # A colour profile far from sRGB, in a JPEG and in the HEIC made from it.
        icc = os.path.join(d, "echange.icc")
        with open(icc, "wb") as f:
            f.write(profil_icc())
        profile = os.path.join(cls.photos, "lavande profil.jpg")
        shutil.copy(os.path.join(PHOTOS, "lavande.JPG"), profile)
        executer("exiftool", "-q", "-overwrite_original", "-ICC_Profile<=" + icc, profile)
        executer("heif-enc", "-q", "70", profile, "-o", os.path.join(cls.photos, "lavande profil.heif"))
        # The same HEIC three times: without colour box, with an nclx box saying Display P3
        # (sRGB's curve, BT.601 matrix, as Android phones write it), and with one saying
        # BT.709 (a television curve that stills show as sRGB's).
        lavande = os.path.join(cls.photos, "lavande.heic")
        executer("heif-enc", "-q", "70", os.path.join(PHOTOS, "lavande.JPG"), "-o", lavande)
        with open(lavande, "rb") as f:
            sans_boite = f.read()
        for nom, codes in (("lavande p3.heic", (12, 13, 6)), ("lavande bt709.heic", (1, 1, 6))):
            with open(os.path.join(cls.photos, nom), "wb") as f:
                f.write(ajouter_nclx(sans_boite, *codes))
        # Names that lie about the content.
        executer("heif-enc", "-q", "70", os.path.join(PHOTOS, "dunes.jpg"), "-o",
                 os.path.join(cls.photos, "dunes.jpg"))
        shutil.copy(os.path.join(PHOTOS, "foret.jpg"), os.path.join(cls.photos, "foret.HEIC"))

        # The program folder with a resizer that notes each start.
        cls.programme, cls.journal = programme_espion(PROGRAMME, d)

        cls.site = os.path.join(d, "site")
        cls.premiere = cls.realiser()

    @classmethod
    def realiser(cls):
        return subprocess.run([os.path.join(cls.programme, "galerion-cli"), "--photos", cls.photos,
                               "--web", cls.site, "--format", "sans-cadre,adaptatif"],
                              capture_output=True, text=True, timeout=300)

    def copie(self, nom, dossier="jpeg"):
        return os.path.join(self.site, dossier, nom)

    def test_chaque_photo_une_fois_sous_un_nom_jpeg(self):
        self.assertEqual(self.premiere.returncode, 0, self.premiere.stdout + self.premiere.stderr)
        images = sorted(n for n in os.listdir(os.path.join(self.site, "jpeg"))
                        if not n.endswith(".html"))
        self.assertEqual(images, ["DUNES.JPG", "FORET.JPG", "IMG_0001.JPG", "IMG_0001_2.JPG",
                                  "LAVANDE BT709.JPG", "LAVANDE P3.JPG", "LAVANDE PROFIL.JPG",
                                  "LAVANDE PROFIL_2.JPG", "LAVANDE.JPG", "PHARE.JPG"])
        self.assertIn("IMG_0001_2.JPG", self.premiere.stdout + self.premiere.stderr)
        # The count comes first, before the run's own messages.
        self.assertTrue(self.premiere.stderr.startswith(
            "10 photos trouvées dans « %s/ ».\n" % self.photos), self.premiere.stderr)
        for image in images:
            with open(self.copie(image), "rb") as f:
                self.assertEqual(f.read(3), b"\xff\xd8\xff", image)
            for dossier, largeur in (("jpeg", 640), ("mini", 160), ("grand", 1600)):
                self.assertEqual(taille_jpeg(self.copie(image, dossier))[0], largeur,
                                 dossier + "/" + image)

    def test_heic_tournee_une_seule_fois(self):
        largeur, hauteur = taille_jpeg(self.copie("PHARE.JPG"))
        self.assertEqual((largeur, hauteur), (640, 960))
        # heif-convert applies irot (its JPEG also carries Orientation 6, which is not read
        # here): its pixels are the upright picture.
        reference = os.path.join(self.dossier, "phare-ref.png")
        executer("heif-convert", os.path.join(self.photos, "phare.heic"), reference)
        executer("convert", reference, "-resize", "640x960!", reference)
        self.assertGreater(psnr(self.copie("PHARE.JPG"), reference), 30)
        # The adaptive page tells the browser the upright proportions before the image comes.
        with open(os.path.join(self.site, "adaptatif", "PHARE.html"), encoding="utf-8") as f:
            self.assertIn('width="1600" height="2400"', f.read())

    def test_copies_proches_du_decodage_de_reference(self):
        cas = [("IMG_0001.HEIC", "IMG_0001.JPG"), ("dunes.jpg", "DUNES.JPG")]
        for source, copie in cas:
            with self.subTest(source):
                reference = os.path.join(self.dossier, source + "-ref.png")
                executer("heif-convert", os.path.join(self.photos, source), reference)
                l, h = taille_jpeg(self.copie(copie))
                executer("convert", reference, "-resize", "%dx%d!" % (l, h), reference)
                self.assertGreater(psnr(self.copie(copie), reference), 30)

    def test_profil_de_couleur_suivi(self):
        heic, jpeg = self.copie("LAVANDE PROFIL.JPG"), self.copie("LAVANDE PROFIL_2.JPG")
        # The HEIF copy is that of the JPEG, whose profile the resizer honours...
        self.assertGreater(psnr(heic, jpeg), 30)
        # ...and far from the samples taken as sRGB: the profile was not ignored.
        brut = os.path.join(self.dossier, "lavande-brut.png")
        executer("heif-convert", os.path.join(self.photos, "lavande profil.heif"), brut)
        executer("convert", brut, "-resize", "640x427!", brut)
        self.assertLess(psnr(heic, brut), 25)

    def test_couleurs_decrites_par_une_boite_nclx(self):
        p3, bt709, sans = (self.copie(n) for n in ("LAVANDE P3.JPG", "LAVANDE BT709.JPG",
                                                    "LAVANDE.JPG"))
        for nom in ("lavande p3.heic", "lavande bt709.heic", "lavande.heic"):
            self.assertNotIn(nom, self.premiere.stdout + self.premiere.stderr)
        # BT.709 is sRGB for a still: today's copy, the very same pixels.
        self.assertEqual(psnr(bt709, sans), float("inf"))
        # Display P3: as the reference converts the same pixels...
        decodee = os.path.join(self.dossier, "lavande-decodee.png")
        executer("heif-convert", os.path.join(self.photos, "lavande.heic"), decodee)
        l, h = taille_jpeg(p3)
        reference, comme_srgb = (os.path.join(self.dossier, n) for n in ("p3.png", "srgb.png"))
        p3_vers_srgb(decodee, reference, l, h)
        executer("convert", decodee, "-colorspace", "RGB", "-resize", "%dx%d!" % (l, h),
                 "-colorspace", "sRGB", comme_srgb)
        self.assertGreater(psnr(p3, reference), 30)
        # ...and more saturated than the pixels taken as sRGB, by as much as the reference is
        # (the two copies lose the same to JPEG; the reference and its sRGB reading do not).
        gain = saturation(p3) - saturation(bt709)
        gain_reference = saturation(reference) - saturation(comme_srgb)
        self.assertGreater(gain_reference, 0.04)
        self.assertLess(abs(gain - gain_reference), 0.25 * gain_reference,
                        (gain, gain_reference))

    def test_titres_et_dates_de_l_exif_heif(self):
        with open(self.copie("IMG_0001.html"), encoding="utf-8") as f:
            page = f.read()
        self.assertIn("Coucher de soleil à Étretat", page)
        self.assertIn("2023", page)
        with open(self.copie("PHARE.html"), encoding="utf-8") as f:
            self.assertIn("Le phare du Créac'h", f.read().replace("&#39;", "'"))

    def test_seconde_realisation_sans_decodage(self):
        self.assertEqual(self.premiere.returncode, 0)
        with open(self.journal) as f:
            self.assertEqual(len(f.read().splitlines()), 10)
        avant = self.dates_des_copies()
        os.remove(self.journal)
        r = self.realiser()
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertFalse(os.path.exists(self.journal), "un redimensionneur a été lancé")
        self.assertEqual(self.dates_des_copies(), avant)

    def dates_des_copies(self):
        return {os.path.join(r, n): os.stat(os.path.join(r, n)).st_mtime_ns
                for r, _, fichiers in os.walk(self.site) for n in fichiers
                if n.upper().endswith(".JPG")}


if __name__ == "__main__":
    unittest.main()
