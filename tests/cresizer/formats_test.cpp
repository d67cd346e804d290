// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures other than JPEG and HEIC: PNG (with transparency, 16 bits, an ICC profile), WebP
// (lossy and lossless, with transparency), AVIF (8 and 10 bits, Display P3 and PQ code
// points), GIF. Each source is made here by the tools that write such files, and each copy
// is judged against the same source decoded by another program (ImageMagick, dwebp,
// heif-dec), laid on the same background and brought to sRGB by LittleCMS where it has a
// profile of its own: upright, at the right size, and within what JPEG itself costs. The
// same file under a misleading name gives the same copy: the content decides.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/cresizer/outils.h"
#include "tests/cresizer/profils_lcms.h"

namespace cresizer_test {
namespace {

constexpr int k_l = 300;
constexpr int k_h = 200;
const std::string k_fond = "3366CC";

void lancer(const std::vector<std::string>& commande) {
  const Execution e = executer(commande);
  ASSERT_EQ(e.code, 0) << commande.front() << " : " << e.erreurs;
}

// The scene as stored in a source, converted to `profil` when one is given.
fs::path ppm_stocke(const fs::path& d, void* profil) {
  const Pixels vraies = scene(k_l, k_h);
  const fs::path p = d / "stocke.ppm";
  if (profil == nullptr) {
    ecrire_pnm(p, vraies);
  } else {
    const Profil s = srgb();
    ecrire_pnm(p, convertir(vraies, s.get(), profil));
  }
  return p;
}

// A PNG of the scene whose opacity falls from top to bottom, so that every mix shows.
fs::path png_transparent(const fs::path& d) {
  const fs::path p = d / "transparent.png";
  lancer({"convert", ppm_stocke(d, nullptr).string(), "(", "-size",
          std::to_string(k_l) + "x" + std::to_string(k_h), "gradient:white-black", ")", "-alpha",
          "off", "-compose", "CopyOpacity", "-composite", "png32:" + p.string()});
  return p;
}

// A decoded file (any format ImageMagick reads) laid on the album's background, as PPM.
Pixels aplati(const fs::path& d, const fs::path& decode) {
  const fs::path p = d / "reference.ppm";
  lancer({"convert", decode.string(), "-background", "#" + k_fond, "-flatten", "-depth", "8",
          p.string()});
  return lire_pnm(p);
}

Pixels en_srgb_depuis(const Pixels& p, void* profil) {
  const Profil s = srgb();
  return convertir(p, profil, s.get());
}

struct CasFormat {
  const char* nom;
  const char* extension;
  // Makes the source at `source`.
  std::function<void(const fs::path& d, const fs::path& source)> faire;
  // The source decoded by another program, on the background, in sRGB.
  std::function<Pixels(const fs::path& d, const fs::path& source)> reference;
};

TEST(Formats, CopieDroiteALaBonneTailleEtAuxBonnesCouleurs) {
  const Profil p3 = display_p3();
  const CasFormat cas[] = {
      {"PNG avec transparence", "png",
       [](const fs::path& d, const fs::path& s) { fs::copy_file(png_transparent(d), s); },
       [](const fs::path& d, const fs::path& s) { return aplati(d, s); }},
      {"PNG de 16 bits", "png",
       [](const fs::path& d, const fs::path& s) {
         lancer(
             {"convert", ppm_stocke(d, nullptr).string(), "-depth", "16", "png48:" + s.string()});
       },
       [](const fs::path& d, const fs::path& s) { return aplati(d, s); }},
      {"PNG en Display P3 (iCCP)", "png",
       [&p3](const fs::path& d, const fs::path& s) {
         const fs::path icc = d / "p3.icc";
         ecrire(icc, octets_profil(p3.get()));
         lancer({"convert", ppm_stocke(d, p3.get()).string(), "-profile", icc.string(),
                 "png24:" + s.string()});
       },
       [&p3](const fs::path& d, const fs::path& s) {
         return en_srgb_depuis(aplati(d, s), p3.get());
       }},
      {"WebP avec perte et transparence", "webp",
       [](const fs::path& d, const fs::path& s) {
         lancer({"cwebp", "-quiet", "-q", "90", png_transparent(d).string(), "-o", s.string()});
       },
       [](const fs::path& d, const fs::path& s) {
         lancer({"dwebp", "-quiet", s.string(), "-o", (d / "dwebp.png").string()});
         return aplati(d, d / "dwebp.png");
       }},
      {"WebP sans perte avec transparence", "webp",
       [](const fs::path& d, const fs::path& s) {
         lancer({"cwebp", "-quiet", "-lossless", png_transparent(d).string(), "-o", s.string()});
       },
       [](const fs::path& d, const fs::path& s) {
         lancer({"dwebp", "-quiet", s.string(), "-o", (d / "dwebp.png").string()});
         return aplati(d, d / "dwebp.png");
       }},
      {"AVIF 8 bits en Display P3 (nclx)", "avif",
       [&p3](const fs::path& d, const fs::path& s) {
         const fs::path png = d / "p3.png";
         lancer({"convert", ppm_stocke(d, p3.get()).string(), "png24:" + png.string()});
         lancer({"heif-enc", "-A", "-q", "90", "--colour_primaries", "12",
                 "--transfer_characteristic", "13", "--matrix_coefficients", "6", png.string(),
                 "-o", s.string()});
       },
       [&p3](const fs::path& d, const fs::path& s) {
         lancer({"heif-dec", s.string(), (d / "heif-dec.png").string()});
         return en_srgb_depuis(aplati(d, d / "heif-dec.png"), p3.get());
       }},
      {"AVIF 10 bits en Display P3 (nclx)", "avif",
       [&p3](const fs::path& d, const fs::path& s) {
         const fs::path png = d / "p3-16.png";
         lancer({"convert", ppm_stocke(d, p3.get()).string(), "-depth", "16",
                 "png48:" + png.string()});
         lancer({"heif-enc", "-A", "-b", "10", "-q", "90", "--colour_primaries", "12",
                 "--transfer_characteristic", "13", "--matrix_coefficients", "6", png.string(),
                 "-o", s.string()});
       },
       [&p3](const fs::path& d, const fs::path& s) {
         lancer({"avifdec", "-d", "8", s.string(), (d / "avifdec.png").string()});
         return en_srgb_depuis(aplati(d, d / "avifdec.png"), p3.get());
       }},
      {"AVIF avec transparence", "avif",
       [](const fs::path& d, const fs::path& s) {
         lancer({"heif-enc", "-A", "-q", "90", png_transparent(d).string(), "-o", s.string()});
       },
       [](const fs::path& d, const fs::path& s) {
         lancer({"heif-dec", s.string(), (d / "heif-dec.png").string()});
         return aplati(d, d / "heif-dec.png");
       }},
      {"GIF", "gif",
       [](const fs::path& d, const fs::path& s) {
         lancer({"convert", ppm_stocke(d, nullptr).string(), "gif:" + s.string()});
       },
       [](const fs::path& d, const fs::path& s) { return aplati(d, s); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const fs::path source = d / (std::string("image.") + c.extension);
    c.faire(d.chemin(), source);
    if (HasFatalFailure()) return;
    const Pixels ref = c.reference(d.chemin(), source);
    if (HasFatalFailure()) return;
    ASSERT_EQ(ref.largeur, k_l);

    const fs::path copie = d / "copie.jpg";
    const fs::path moitie = d / "moitie.jpg";
    const auto e = cresizer({"--fond", k_fond, std::to_string(k_l), source.string(), copie.string(),
                             std::to_string(k_l / 2), moitie.string()});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(e.erreurs, "");
    const Entete m = entete_jpeg(moitie);
    EXPECT_EQ(m.largeur, k_l / 2);
    EXPECT_EQ(m.hauteur, k_h / 2);

    // What JPEG itself costs at the copies' settings.
    const fs::path jpeg_ref = d / "reference.jpg";
    ecrire_pnm(d / "ref.ppm", ref);
    lancer(
        {"convert", d / "ref.ppm", "-quality", "85", "-sampling-factor", "2x2", jpeg_ref.string()});
    const double plancher = delta_e_moyen(decoder_jpeg(jpeg_ref), ref);
    const double ecart = delta_e_moyen(decoder_jpeg(copie), ref);
    EXPECT_LT(ecart, plancher + 0.3) << "JPEG seul : " << plancher;

    // Under a name that promises a JPEG, the same copy.
    const fs::path deguise = d / "capture.jpeg";
    const fs::path copie_deguise = d / "copie-deguise.jpg";
    fs::copy_file(source, deguise);
    const auto e2 =
        cresizer({"--fond", k_fond, std::to_string(k_l), deguise.string(), copie_deguise.string()});
    ASSERT_EQ(e2.code, 0) << e2.erreurs;
    EXPECT_EQ(decoder_jpeg(copie_deguise).v, decoder_jpeg(copie).v);
  }
}

// A PQ picture is not yet brought to SDR: its copy is made, whole and at its size, and the
// warning says that its light is read as an ordinary picture's.
TEST(Formats, AvifPqDonneSaCopieEtUnAvertissement) {
  DossierTemporaire d;
  const fs::path png = d / "pq.png";
  lancer({"convert", ppm_stocke(d.chemin(), nullptr).string(), "-depth", "16",
          "png48:" + png.string()});
  const fs::path source = d / "pq.avif";
  lancer({"heif-enc", "-A", "-b", "10", "--colour_primaries", "9", "--transfer_characteristic",
          "16", "--matrix_coefficients", "9", png.string(), "-o", source.string()});
  const fs::path copie = d / "copie.jpg";
  const auto e = cresizer({"150", source.string(), copie.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_NE(e.erreurs.find("attention : « " + source.string() + " » : photo HDR (courbe PQ)"),
            std::string::npos)
      << e.erreurs;
  const Entete m = entete_jpeg(copie);
  EXPECT_EQ(m.largeur, 150);
  EXPECT_EQ(m.hauteur, 100);
}

}  // namespace
}  // namespace cresizer_test
