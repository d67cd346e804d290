// SPDX-License-Identifier: GPL-3.0-or-later
// Colour profiles: photos in Adobe RGB, Display P3 or a grey of another curve come out in
// sRGB, as LittleCMS converts them at full size; an sRGB photo and one without a profile give
// the same copy; a damaged profile gives a warning and the copy of a photo without one.
// The profiles are made here with LittleCMS.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <turbojpeg.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/cresizer/outils.h"
#include "tests/cresizer/profils_lcms.h"

namespace cresizer_test {
namespace {

// The JPEG with APP2 segments carrying `morceaux` (as "ICC_PROFILE\0", number, count,
// bytes), after its JFIF header.
std::vector<std::uint8_t> avec_icc(std::vector<std::uint8_t> jpeg,
                                   const std::vector<std::vector<std::uint8_t>>& morceaux,
                                   int compte) {
  std::vector<std::uint8_t> segments;
  int numero = 0;
  for (const auto& m : morceaux) {
    const std::size_t longueur = 2 + 12 + 2 + m.size();
    segments.insert(segments.end(), {0xFF, 0xE2, static_cast<std::uint8_t>(longueur >> 8),
                                     static_cast<std::uint8_t>(longueur & 0xFF)});
    const char signature[] = "ICC_PROFILE";
    segments.insert(segments.end(), signature, signature + 12);
    segments.push_back(static_cast<std::uint8_t>(++numero));
    segments.push_back(static_cast<std::uint8_t>(compte));
    segments.insert(segments.end(), m.begin(), m.end());
  }
  const std::size_t apres_app0 = 4 + ((std::size_t{jpeg[4]} << 8) | jpeg[5]);
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(apres_app0), segments.begin(),
              segments.end());
  return jpeg;
}

std::vector<std::vector<std::uint8_t>> en_morceaux(const std::vector<std::uint8_t>& o, int n) {
  std::vector<std::vector<std::uint8_t>> m;
  const std::size_t pas =
      (o.size() + static_cast<std::size_t>(n) - 1) / static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < o.size(); i += pas) {
    m.emplace_back(o.begin() + static_cast<std::ptrdiff_t>(i),
                   o.begin() + static_cast<std::ptrdiff_t>(std::min(o.size(), i + pas)));
  }
  return m;
}

Pixels decoder(const fs::path& p, int canaux) { return decoder_jpeg(p, canaux == 1); }

struct Cas {
  const char* nom;
  std::function<Profil()> profil;
  int morceaux;
  bool gris;
};

// The photo's true colours are the scene in sRGB; the source holds them converted to the
// profile's space. The reference: the source's pixels converted back by LittleCMS at full
// size, then resized by ImageMagick in linear light. Read without its profile (as before),
// the same photo is visibly off.
TEST(Profils, PhotoConvertieEnSrgbCommeParLittleCmsEnPleineTaille) {
  const Cas cas[] = {
      {"Adobe RGB", adobe_rgb, 1, false},
      {"Display P3 en trois morceaux", display_p3, 3, false},
      {"gris de gamma 1,8", gris_gamma_18, 1, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const Pixels vraies = c.gris ? en_gris(scene(1200, 800)) : scene(1200, 800);
    const Profil profil = c.profil();
    const Profil cible = c.gris ? gris_srgb() : srgb();
    const Pixels stockees = convertir(vraies, cible.get(), profil.get());
    const auto jpeg = encoder_jpeg(stockees, {TJSAMP_444, 95, false});
    const fs::path source = d / "source.jpg";
    const fs::path sans_profil = d / "sans-profil.jpg";
    ecrire(source,
           avec_icc(jpeg, en_morceaux(octets_profil(profil.get()), c.morceaux), c.morceaux));
    ecrire(sans_profil, jpeg);

    const fs::path pleine = d / (c.gris ? "pleine.pgm" : "pleine.ppm");
    const fs::path reference = d / (c.gris ? "reference.pgm" : "reference.ppm");
    const int canaux = c.gris ? 1 : 3;
    ecrire_pnm(pleine, convertir(decoder(source, canaux), profil.get(), cible.get()));
    ASSERT_EQ(executer({"convert", pleine.string(), "-colorspace", "RGB", "-filter", "Lanczos",
                        "-resize", "400x267!", "-colorspace", "sRGB", reference.string()})
                  .code,
              0);
    const Pixels ref = lire_pnm(reference);

    const fs::path copie = d / "copie.jpg";
    const fs::path copie_brute = d / "copie-brute.jpg";
    const auto e = cresizer({"400", source.string(), copie.string()});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(e.erreurs, "");
    ASSERT_EQ(cresizer({"400", sans_profil.string(), copie_brute.string()}).code, 0);
    // What JPEG itself costs at the copies' settings (4:2:0 on the sail's red edges).
    const fs::path jpeg_ref = d / "reference.jpg";
    ASSERT_EQ(executer({"convert", reference.string(), "-quality", "85", "-sampling-factor", "2x2",
                        jpeg_ref.string()})
                  .code,
              0);
    const double plancher = delta_e_moyen(decoder(jpeg_ref, canaux), ref);
    const double ecart = delta_e_moyen(decoder(copie, canaux), ref);
    const double ecart_brut = delta_e_moyen(decoder(copie_brute, canaux), ref);
    RecordProperty(std::string("delta_e_") + c.nom, std::to_string(ecart));
    RecordProperty(std::string("delta_e_jpeg_seul_") + c.nom, std::to_string(plancher));
    RecordProperty(std::string("delta_e_sans_conversion_") + c.nom, std::to_string(ecart_brut));
    EXPECT_LT(ecart, plancher + 0.3)
        << "JPEG seul : " << plancher << ", sans conversion : " << ecart_brut;
    EXPECT_GT(ecart_brut, plancher + 2.0);
  }
}

// Against the copy of the same photo without a profile: byte for byte the same, with a
// warning naming the photo when its profile cannot be used (and then still exit 0).
TEST(Profils, SrgbOuProfilInutilisableDonnentLaCopieSansProfil) {
  const auto srgb_lcms = octets_profil(srgb().get());
  const auto p3 = octets_profil(display_p3().get());
  std::vector<std::uint8_t> abime = p3;
  for (std::size_t i = 0; i < 40; ++i) abime[i] = 0xA5;  // header and size overwritten
  const struct {
    const char* nom;
    std::vector<std::vector<std::uint8_t>> morceaux;
    int compte;
    const char* avertissement;  // empty: none
  } cas[] = {
      {"sRGB de LittleCMS", {srgb_lcms}, 1, ""},
      {"sRGB en deux morceaux", en_morceaux(srgb_lcms, 2), 2, ""},
      {"profil endommagé", {abime}, 1, "profil de couleur illisible"},
      {"morceau manquant", {en_morceaux(p3, 2)[0]}, 2, "morceau du profil manquant"},
      {"profil gris sur une photo en couleurs",
       {octets_profil(gris_gamma_18().get())},
       1,
       "profil de couleur qui ne correspond pas aux couleurs de la photo"},
  };
  DossierTemporaire d;
  const auto jpeg = encoder_jpeg(scene(900, 600), {TJSAMP_420, 92, false});
  const fs::path sans_profil = d / "sans-profil.jpg";
  const fs::path copie_sans_profil = d / "copie-sans-profil.jpg";
  ecrire(sans_profil, jpeg);
  ASSERT_EQ(cresizer({"300", sans_profil.string(), copie_sans_profil.string()}).code, 0);
  const auto attendue = decoder_jpeg(copie_sans_profil).v;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path source = d / "photo.jpg";
    const fs::path copie = d / "copie.jpg";
    fs::remove(copie);
    ecrire(source, avec_icc(jpeg, c.morceaux, c.compte));
    const auto e = cresizer({"300", source.string(), copie.string()});
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.erreurs, std::string(c.avertissement).empty()
                             ? ""
                             : "cresizer : attention : « " + source.string() +
                                   " » : " + c.avertissement + " ; couleurs prises comme sRGB\n");
    EXPECT_EQ(decoder_jpeg(copie).v, attendue);
  }
}

}  // namespace
}  // namespace cresizer_test
