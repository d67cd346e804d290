// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/sonde_video.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "exif/format_fichier.h"
#include "tools/cresizer/json_borne.h"
#include "tools/cresizer/programme_externe.h"
#include "tools/cresizer/source_image.h"

namespace cresizer {
namespace {

// Only a text value yields a pointer; a missing member or a value of another type gives nullptr,
// which callers treat as absent.
const std::string* texte(const ValeurJson* v) {
  return v != nullptr && v->type == ValeurJson::Type::texte ? &v->texte : nullptr;
}

// ffmpeg's names of colour properties are short words; anything longer is no such name.
constexpr std::size_t k_nom_couleur_max = 32;

std::string nom_couleur(const ValeurJson* v) {
  const std::string* t = texte(v);
  // The literal "unknown" is dropped too, so an empty result covers missing, overlong and unknown
  // alike.
  if (t == nullptr || t->size() > k_nom_couleur_max || *t == "unknown") return {};
  return *t;
}

// A number that ffprobe writes either as a number or as a string ("2.040000").
std::optional<double> nombre(const ValeurJson* v) {
  if (v == nullptr) return std::nullopt;
  if (v->type == ValeurJson::Type::nombre) return v->nombre;
  if (v->type != ValeurJson::Type::texte) return std::nullopt;
  double d = 0;
  const auto r = std::from_chars(v->texte.data(), v->texte.data() + v->texte.size(), d);
  // The whole string must parse: "2.04s" fails because the pointer stops before the end, while
  // "2.040000" gives 2.04.
  if (r.ec != std::errc() || r.ptr != v->texte.data() + v->texte.size()) return std::nullopt;
  return d;
}

int entier(const ValeurJson* v) {
  const auto d = nombre(v);
  // Negative, non-finite or above 1e9 becomes 0 and a fraction is truncated, so "1920.7" gives
  // 1920; callers read 0 as unknown.
  if (!d || !std::isfinite(*d) || *d < 0 || *d > 1e9) return 0;
  return static_cast<int>(*d);
}

// Quarter turns from the display matrix (ffprobe gives its angle, counter-clockwise) or,
// in files of older tools, the "rotate" tag (clockwise).
int rotation(const ValeurJson& flux) {
  std::optional<double> angle;
  if (const ValeurJson* liste = flux.membre("side_data_list");
      liste != nullptr && liste->type == ValeurJson::Type::tableau) {
    for (const ValeurJson& d : liste->elements) {
      if (const auto r = nombre(d.membre("rotation"))) {
        // The first side-data entry holding a rotation wins; its sign is flipped to turn ffprobe's
        // counter-clockwise angle into the clockwise one returned.
        angle = -*r;
        break;
      }
    }
  }
  if (!angle) {
    if (const ValeurJson* tags = flux.membre("tags")) angle = nombre(tags->membre("rotate"));
  }
  if (!angle || !std::isfinite(*angle)) return 0;
  const long quarts = std::lround(*angle / 90.0);
  // Rounded to quarter turns and brought into 0 to 3 even when negative: a matrix angle of 90
  // gives -90, quarts -1, ((-1 % 4) + 4) % 4 = 3, so 270.
  return static_cast<int>(((quarts % 4) + 4) % 4) * 90;
}

// "N:M" with both within reason, else square pixels.
void forme_pixel(const std::string* texte, int& num, int& den) {
  if (texte == nullptr) return;
  const auto deux_points = texte->find(':');
  if (deux_points == std::string::npos) return;
  int n = 0, d = 0;
  const char* debut = texte->data();
  const char* fin = debut + texte->size();
  const auto r1 = std::from_chars(debut, debut + deux_points, n);
  const auto r2 = std::from_chars(debut + deux_points + 1, fin, d);
  // Both numbers must parse, the second up to the end of the string, and be positive; otherwise
  // num and den keep their square defaults.
  if (r1.ec != std::errc() || r2.ec != std::errc() || r2.ptr != fin || n <= 0 || d <= 0) return;
  // A ratio beyond ten to one either way is ignored: "64:45" is kept, "1:20" is not.
  if (n > 10 * d || d > 10 * n) return;
  num = n;
  den = d;
}

}  // namespace

int InfosVideo::largeur_carree() const {
  if (sar_num == sar_den) return largeur;
  // Rounded to the nearest pixel and held within 1 to 65535: a width of 720 with a ratio of 16:15
  // gives 768.
  const long l = std::lround(static_cast<double>(largeur) * sar_num / sar_den);
  return static_cast<int>(std::clamp<long>(l, 1, 65535));
}

bool InfosVideo::hdr() const { return transfert == "smpte2084" || transfert == "arib-std-b67"; }

bool est_video(std::span<const std::uint8_t> tete) {
  // A sound file goes to ffprobe too, which tells that it holds no picture.
  const galerion::FormatFichier format = galerion::format_fichier(tete);
  // A sound file counts too, so it reaches ffprobe and fails in lire_sonde for lack of a video
  // stream.
  return format == galerion::FormatFichier::video || format == galerion::FormatFichier::son;
}

galerion::Result<InfosVideo> lire_sonde(const std::string& chemin, std::string_view json) {
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire la vidéo « " + chemin + " » : " + raison);
  };
  const auto racine = lire_json(json);
  if (!racine) return echec("fichier vidéo illisible ou endommagé");
  const ValeurJson* flux = racine->membre("streams");
  if (flux == nullptr || flux->type != ValeurJson::Type::tableau) {
    return echec("fichier vidéo illisible ou endommagé");
  }
  InfosVideo infos;
  bool image = false;
  for (const ValeurJson& f : flux->elements) {
    const std::string* type = texte(f.membre("codec_type"));
    if (type == nullptr) continue;
    // A cover picture attached to the file is no video stream.
    const ValeurJson* disposition = f.membre("disposition");
    // Only the first video stream that is not an attached picture fills the picture fields; once
    // image is set, later video streams are skipped.
    if (*type == "video" && !image &&
        !(disposition != nullptr && entier(disposition->membre("attached_pic")) != 0)) {
      image = true;
      infos.index_video = entier(f.membre("index"));
      if (const auto* c = texte(f.membre("codec_name"))) infos.codec = *c;
      if (const auto* p = texte(f.membre("pix_fmt"))) infos.pix_fmt = *p;
      infos.largeur = entier(f.membre("width"));
      infos.hauteur = entier(f.membre("height"));
      infos.rotation = rotation(f);
      forme_pixel(texte(f.membre("sample_aspect_ratio")), infos.sar_num, infos.sar_den);
      if (const auto d = nombre(f.membre("duration")); d && std::isfinite(*d) && *d > 0) {
        infos.duree = *d;
      }
      infos.transfert = nom_couleur(f.membre("color_transfer"));
      infos.primaires = nom_couleur(f.membre("color_primaries"));
      infos.matrice = nom_couleur(f.membre("color_space"));
      infos.plage = nom_couleur(f.membre("color_range"));
    } else if (*type == "audio" && !infos.son) {
      infos.son = true;
      infos.index_son = entier(f.membre("index"));
      if (const auto* c = texte(f.membre("codec_name"))) infos.codec_son = *c;
      infos.canaux_son = entier(f.membre("channels"));
    }
  }
  if (!image) return echec("le fichier ne contient aucune image vidéo");
  // A zero here also covers a width or height that entier rejected as negative or out of range.
  if (infos.largeur <= 0 || infos.hauteur <= 0) return echec("taille de l'image inconnue");
  if (static_cast<std::uint64_t>(infos.largeur) * static_cast<std::uint64_t>(infos.hauteur) >
      k_pixels_max) {
    return echec("image trop grande (plus de 120 mégapixels)");
  }
  // A positive container duration from the format section replaces the stream's own, which is kept
  // only when the format gives none.
  if (const ValeurJson* format = racine->membre("format")) {
    if (const auto d = nombre(format->membre("duration")); d && std::isfinite(*d) && *d > 0) {
      infos.duree = *d;
    }
  }
  return infos;
}

std::string message_introuvable(const std::string& chemin, const std::string& programme) {
  return "« " + chemin + " » : " + programme +
         " est introuvable ; installez le paquet ffmpeg pour publier les vidéos";
}

// A name such as "-y" or "http:x" becomes "file:-y" or "file:http:x".
std::string nom_pour_ffmpeg(const std::string& chemin) { return "file:" + chemin; }

galerion::Result<InfosVideo> sonder_video(const std::string& chemin) {
  Lancement l;
  const std::string programme = programme_video("ffprobe", "GALERION_FFPROBE");
  // The demuxer is named: ffmpeg's guess by content could take a crafted file for a
  // playlist that fetches other files.
  l.arguments = {
      programme, "-v",  "error", "-print_format",        "json", "-show_streams", "-show_format",
      "-f",      "mov", "-i",    nom_pour_ffmpeg(chemin)};
  // Caps ffprobe's output at 4 << 20 bytes (4 MiB); a cut output is refused below rather than
  // parsed in part.
  l.sortie_max = 4 << 20;
  auto fin = executer_programme(l);
  if (!fin) return galerion::echec(fin.error());
  // A missing ffprobe gets its own message asking for the ffmpeg package, apart from an unreadable
  // file.
  if (fin->introuvable) return galerion::echec(message_introuvable(chemin, "ffprobe"));
  if (fin->code != 0 || fin->sortie_coupee) {
    return galerion::echec("impossible de lire la vidéo « " + chemin +
                           " » : fichier vidéo illisible ou endommagé");
  }
  // The bytes are viewed as text without a copy; lire_sonde adds the file name to any failure.
  return lire_sonde(chemin, std::string_view(reinterpret_cast<const char*>(fin->sortie.data()),
                                             fin->sortie.size()));
}

}  // namespace cresizer
