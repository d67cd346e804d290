// SPDX-License-Identifier: GPL-3.0-or-later
// Failures: each is told in one French line naming the file, the exit status is not 0, no
// destination is created and an existing one is left as it was, and no temporary file is
// left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "tests/cresizer/outils.h"

namespace cresizer_test {
namespace {

// Written at the existing destination before each run and compared afterwards, to show that a
// failure left it byte for byte.
const std::vector<std::uint8_t> k_ancienne_copie = {'a', 'n', 'c', 'i', 'e', 'n', 'n', 'e'};

// A 320 × 240 scene with 4:2:0 subsampling at quality 90.
std::vector<std::uint8_t> jpeg_valide() {
  return encoder_jpeg(scene(320, 240), {TJSAMP_420, 90, false});
}

// A real JPEG whose frame header claims `l` x `h` pixels.
std::vector<std::uint8_t> jpeg_pretendant(int l, int h) {
  auto o = jpeg_valide();
  // The scan starts past SOI and looks for the SOF0 marker FF C0. After the marker come two length
  // bytes and one precision byte, then height and width as big-endian 16-bit values at i+5..i+8.
  // For example, 30000 = 0x7530 is written as 0x75, 0x30.
  for (std::size_t i = 2; i + 9 < o.size(); ++i) {
    if (o[i] == 0xFF && o[i + 1] == 0xC0) {
      o[i + 5] = static_cast<std::uint8_t>(h >> 8), o[i + 6] = static_cast<std::uint8_t>(h);
      o[i + 7] = static_cast<std::uint8_t>(l >> 8), o[i + 8] = static_cast<std::uint8_t>(l);
      break;
    }
  }
  return o;
}

// Sorted so that comparisons do not depend on the order in which the directory lists its entries.
std::vector<std::string> noms_du_dossier(const fs::path& d) {
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(d)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// A real HEIC made by heif-enc from a small JPEG.
std::vector<std::uint8_t> heic_valide(const fs::path& dossier) {
  // The helper JPEG and heif-enc's output are removed afterwards, so the folder holds only what
  // the caller writes there.
  ecrire(dossier / "pour-heic.jpg", jpeg_valide());
  const auto e = executer({"heif-enc", "-q", "50", (dossier / "pour-heic.jpg").string(), "-o",
                           (dossier / "valide.heic").string()});
  EXPECT_EQ(e.code, 0) << e.erreurs;
  auto o = lire(dossier / "valide.heic");
  fs::remove(dossier / "pour-heic.jpg");
  fs::remove(dossier / "valide.heic");
  return o;
}

// The HEIC with its image-size property ('ispe') claiming `l` x `h` pixels.
std::vector<std::uint8_t> heic_pretendant(const fs::path& dossier, std::uint32_t l,
                                          std::uint32_t h) {
  // Only the first "ispe" is patched. Four bytes of type plus four of version and flags bring i to
  // the width. Width, then height, are written as big-endian 32-bit values.
  auto o = heic_valide(dossier);
  const std::string ispe = "ispe";
  const auto at = std::search(o.begin(), o.end(), ispe.begin(), ispe.end());
  EXPECT_NE(at, o.end());
  std::size_t i = static_cast<std::size_t>(at - o.begin()) + 8;  // past the version and flags
  for (std::uint32_t v : {l, h}) {
    for (int k = 3; k >= 0; --k) o[i++] = static_cast<std::uint8_t>(v >> (8 * k));
  }
  return o;
}

// raison is a fragment that must appear in the error line, not the whole line.
struct CasSource {
  const char* nom;
  std::function<void(const fs::path&)> creer;  // makes the source at this path
  const char* raison;
};

// Each source goes to two outputs, one already present and one absent. A failed read must leave
// the first untouched and must not create the second or any temporary file.
TEST(Echecs, SourceIllisible) {
  const CasSource cas[] = {
      {"tronqué",
       [](const fs::path& p) {
         auto o = jpeg_valide();
         // Halving the file cuts it inside the compressed picture data.
         o.resize(o.size() / 2);
         ecrire(p, o);
       },
       "fichier JPEG tronqué"},
      {"texte",
       [](const fs::path& p) {
         ecrire(p, {'b', 'o', 'n', 'j', 'o', 'u', 'r'});
       },
       "ce n'est pas un fichier JPEG"},
      {"vide", [](const fs::path& p) { ecrire(p, {}); }, "ce n'est pas un fichier JPEG"},
      {"PNG tronqué",
       [](const fs::path& p) {
         ASSERT_EQ(executer({"convert", "-size", "64x64", "plasma:", "png:" + p.string()}).code, 0);
         auto o = lire(p);
         o.resize(o.size() / 2);
         ecrire(p, o);
       },
       "fichier PNG tronqué"},
      {"WebP tronqué",
       [](const fs::path& p) {
         const fs::path png = p.string() + ".png", webp = p.string() + ".webp";
         ASSERT_EQ(executer({"convert", "-size", "64x64", "plasma:", png.string()}).code, 0);
         ASSERT_EQ(executer({"cwebp", "-quiet", png.string(), "-o", webp.string()}).code, 0);
         auto o = lire(webp);
         o.resize(o.size() / 2);
         ecrire(p, o);
       },
       "fichier WebP endommagé ou tronqué"},
      {"GIF tronqué",
       [](const fs::path& p) {
         ASSERT_EQ(executer({"convert", "-size", "64x64", "plasma:", "gif:" + p.string()}).code, 0);
         auto o = lire(p);
         o.resize(o.size() / 2);
         ecrire(p, o);
       },
       "fichier GIF tronqué"},
      {"WebP animé",
       [](const fs::path& p) {
         ASSERT_EQ(executer({"convert", "-size", "16x16", "xc:red", "xc:blue", "-loop", "0",
                             "webp:" + p.string()})
                       .code,
                   0);
       },
       "WebP animé : seules les images fixes sont prises en charge"},
      {"en-tête seul",
       [](const fs::path& p) {
         auto o = jpeg_valide();
         // Only the first 300 bytes are kept, which this case expects to be reported as a
         // truncated JPEG.
         o.resize(300);
         ecrire(p, o);
       },
       "fichier JPEG tronqué"},
      {"coupé dans un long segment d'en-tête",
       [](const fs::path& p) {
         auto o = jpeg_valide();
         // A 60 KB comment after SOI, cut in its middle: no picture reached yet.
         std::vector<std::uint8_t> com{0xFF, 0xFE, 0xEA, 0x60};
         // 0xEA60 is 60000, the segment length, which counts its own two length bytes. The marker
         // adds two more, hence +2. Inserted right after SOI, the segment is cut at byte 30000,
         // about halfway through it.
         com.resize(0xEA60 + 2, 'x');
         o.insert(o.begin() + 2, com.begin(), com.end());
         o.resize(30000);
         ecrire(p, o);
       },
       "fichier JPEG tronqué"},
      {"bombe de décompression",
       [](const fs::path& p) { ecrire(p, jpeg_pretendant(30000, 30000)); },
       "image trop grande (30000 × 30000 pixels ; au plus 120 mégapixels)"},
      {"HEIF tronqué",
       [](const fs::path& p) {
         auto o = heic_valide(p.parent_path());
         o.resize(o.size() / 2);
         ecrire(p, o);
       },
       "HEIF"},
      {"HEIF sans image",
       [](const fs::path& p) {
         // A single 16-byte ftyp box with size 16, brand "heic" and minor version 0. Nothing else
         // follows, so there is no image to find.
         ecrire(p, {0, 0, 0, 16, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0});
       },
       "fichier HEIF endommagé"},
      {"bombe de décompression HEIF",
       [](const fs::path& p) { ecrire(p, heic_pretendant(p.parent_path(), 30000, 30000)); },
       "image trop grande (30000 × 30000 pixels ; au plus 120 mégapixels)"},
      {"introuvable", [](const fs::path&) {}, "fichier ou dossier introuvable"},
      {"dossier", [](const fs::path& p) { fs::create_directory(p); }, "c'est un dossier"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh folder per case, so one case's files cannot affect the next.
    DossierTemporaire d;
    const fs::path source = d / "photo.jpg";
    c.creer(source);
    fs::create_directory(d / "web");
    const fs::path existante = d / "web/existante.jpg";
    const fs::path absente = d / "web/absente.jpg";
    ecrire(existante, k_ancienne_copie);
    // The command line is a first width, the source, its output, then more width/output pairs.
    // Here, 640 goes to the existing copy and 160 to the absent one.
    const auto e = cresizer({"640", source.string(), existante.string(), "160", absente.string()});
    EXPECT_EQ(e.code, 1);
    // One line for the photo, whatever the number of outputs it fails.
    const std::string debut = "cresizer : impossible de lire « " + source.string() + " » : ";
    // rfind at position 0 returning 0 means the error text starts with debut.
    EXPECT_EQ(e.erreurs.rfind(debut, 0), 0u) << e.erreurs;
    EXPECT_NE(e.erreurs.find(c.raison), std::string::npos) << e.erreurs;
    // Exactly one newline: two failed outputs still give a single line for the photo.
    EXPECT_EQ(std::count(e.erreurs.begin(), e.erreurs.end(), '\n'), 1) << e.erreurs;
    EXPECT_EQ(lire(existante), k_ancienne_copie);
    // Only the existing file remains in web, so neither the absent output nor a temporary file was
    // created.
    EXPECT_EQ(noms_du_dossier(d / "web"), std::vector<std::string>{"existante.jpg"});
  }
}

// The hard-link case has a different name from the source yet is the same file, so it must be
// recognised despite its name.
TEST(Echecs, DestinationQuiEstLaSourceRefusee) {
  const struct {
    const char* nom;
    std::function<fs::path(const fs::path& source)> destination;
  } cas[] = {
      {"même chemin", [](const fs::path& s) { return s; }},
      {"autre écriture du chemin",
       [](const fs::path& s) { return s.parent_path() / "." / s.filename(); }},
      {"lien physique",
       [](const fs::path& s) {
         fs::create_hard_link(s, s.parent_path() / "lien.jpg");
         return s.parent_path() / "lien.jpg";
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const fs::path source = d / "photo.jpg";
    const auto octets = jpeg_valide();
    ecrire(source, octets);
    const fs::path destination = c.destination(source);
    const auto e = cresizer({"160", source.string(), destination.string()});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.erreurs, "cresizer : impossible d'écrire « " + destination.string() +
                             " » : c'est le fichier source lui-même\n");
    // The refusal must leave the source's bytes intact.
    EXPECT_EQ(lire(source), octets);
  }
}

// A link planted at the destination is replaced by the copy, never followed.
TEST(Echecs, LienALaDestinationRemplaceJamaisSuivi) {
  DossierTemporaire d;
  const fs::path source = d / "photo.jpg";
  const auto octets = jpeg_valide();
  ecrire(source, octets);
  fs::create_symlink(source, d / "symbole.jpg");
  const auto e = cresizer({"160", source.string(), d / "symbole.jpg"});
  EXPECT_EQ(e.code, 0) << e.erreurs;
  EXPECT_FALSE(fs::is_symlink(d / "symbole.jpg"));
  EXPECT_TRUE(fs::is_regular_file(d / "symbole.jpg"));
  EXPECT_EQ(lire(source), octets);
}

// What stands at an output's name and is not a regular file is never replaced: a device
// such as /dev/full (made here with mknod), a FIFO, a folder. The other outputs are made.
TEST(Echecs, DestinationQuiNEstPasUnFichierOrdinaireRefusee) {
  const struct {
    const char* nom;
    std::function<bool(const fs::path&)> creer;  // false: cannot be made here
    const char* raison;
    mode_t type;
  } cas[] = {
      {"périphérique comme /dev/full",
       [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
       "ce n'est pas un fichier ordinaire", S_IFCHR},
      {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; },
       "ce n'est pas un fichier ordinaire", S_IFIFO},
      {"dossier", [](const fs::path& p) { return fs::create_directory(p); }, "c'est un dossier",
       S_IFDIR},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const fs::path source = d / "photo.jpg";
    ecrire(source, jpeg_valide());
    const fs::path noeud = d / "noeud.jpg";
    const fs::path petite = d / "petite.jpg";
    // Making a device node with mknod may need privileges. If it fails, the case is recorded as a
    // failure and the loop moves on.
    if (!c.creer(noeud)) {
      ADD_FAILURE() << "impossible de créer le nœud de test : " << std::strerror(errno);
      continue;
    }
    // lstat examines the node itself. Type, inode and device number must match before and after,
    // which shows that it was neither replaced nor recreated.
    struct stat avant {};
    ASSERT_EQ(::lstat(noeud.c_str(), &avant), 0);
    // Under a time limit: a FIFO opened for reading would block.
    const auto e = executer({"timeout", "20", CRESIZER_PATH, "200", source.string(), noeud.string(),
                             "120", petite.string()});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.erreurs,
              "cresizer : impossible d'écrire « " + noeud.string() + " » : " + c.raison + "\n");
    struct stat apres {};
    ASSERT_EQ(::lstat(noeud.c_str(), &apres), 0);
    EXPECT_EQ(apres.st_mode & S_IFMT, c.type);
    EXPECT_EQ(apres.st_ino, avant.st_ino);
    EXPECT_EQ(apres.st_rdev, avant.st_rdev);
    // The second output, at width 120, is still made after the first is refused.
    EXPECT_EQ(entete_jpeg(petite).largeur, 120);
  }
}

// A FIFO, a device or a socket as source is refused at once, before anything is read:
// reading one could wait for ever.
TEST(Echecs, SourceQuiNEstPasUnFichierOrdinaireRefuseeAussitot) {
  const struct {
    const char* nom;
    std::function<bool(const fs::path&)> creer;
  } cas[] = {
      {"FIFO sans écrivain", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
      {"périphérique comme /dev/zero",
       [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const fs::path source = d / "photo.jpg";
    if (!c.creer(source)) {
      ADD_FAILURE() << "impossible de créer le nœud de test : " << std::strerror(errno);
      continue;
    }
    const fs::path sortie = d / "sortie.jpg";
    const auto e =
        executer({"timeout", "20", CRESIZER_PATH, "640", source.string(), sortie.string()});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.erreurs, "cresizer : impossible de lire « " + source.string() +
                             " » : ce n'est pas un fichier ordinaire\n");
    // No output may be created when the source is refused.
    EXPECT_FALSE(fs::exists(sortie));
  }
}

// One output that cannot be written does not stop the others of the same photo.
TEST(Echecs, UneSortieImpossibleNEmpechePasLesAutres) {
  DossierTemporaire d;
  const fs::path source = d / "photo.jpg";
  ecrire(source, jpeg_valide());
  const fs::path grande = d / "grande.jpg";
  const fs::path perdue = d / "pas-de-dossier/moyenne.jpg";
  const fs::path petite = d / "petite.jpg";
  // The middle output's folder does not exist, so only that write fails, with the outputs before
  // and after it still expected.
  const auto e = cresizer(
      {"200", source.string(), grande.string(), "160", perdue.string(), "120", petite.string()});
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.erreurs, "cresizer : impossible d'écrire « " + perdue.string() +
                           " » : fichier ou dossier introuvable\n");
  EXPECT_EQ(entete_jpeg(grande).largeur, 200);
  EXPECT_EQ(entete_jpeg(petite).largeur, 120);
  // Readable as any new file of the user (the temporary file was private).
  const mode_t masque = ::umask(0);
  ::umask(masque);
  // umask can only be read by setting it, hence the set-and-restore pair above. Under a mask of
  // 022, the expected mode is 0644.
  EXPECT_EQ(static_cast<mode_t>(fs::status(grande).permissions()), 0666 & ~masque);
  // Only the source and the two outputs remain, so no temporary file was left.
  EXPECT_EQ(noms_du_dossier(d.chemin()),
            (std::vector<std::string>{"grande.jpg", "petite.jpg", "photo.jpg"}));
}

TEST(Echecs, LigneDeCommandeMalFormee) {
  DossierTemporaire d;
  const std::string s = d / "s.jpg";
  const std::string o = d / "o.jpg";
  // The cases are: no arguments; no output; a trailing width with no output; zero, negative,
  // suffixed, empty and oversized widths; and a non-numeric second width.
  const std::vector<std::string> cas[] = {
      {},          {"640", s},      {"640", s, o, "160"},
      {"0", s, o}, {"-5", s, o},    {"12x", s, o},
      {"", s, o},  {"65501", s, o}, {"640", s, o, "cent", o},
  };
  for (const auto& arguments : cas) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const auto e = cresizer(arguments);
    // Status 2 marks a malformed command line, apart from the status 1 that file failures give.
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.erreurs.rfind("Utilisation : cresizer", 0) == 0 ||
                  e.erreurs.rfind("cresizer : largeur invalide", 0) == 0,
              true)
        << e.erreurs;
    // Even in the last case, whose first pair is valid, nothing is written. The whole line is
    // rejected before any output is made.
    EXPECT_FALSE(fs::exists(o));
  }
}

}  // namespace
}  // namespace cresizer_test
