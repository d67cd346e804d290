// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/version_web.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"
#include "tools/cresizer/conversion_hdr.h"
#include "tools/cresizer/programme_externe.h"

namespace cresizer {
namespace {

int pair(int n) { return std::max(2, n - n % 2); }

galerion::Erreur echec_ecriture(const std::string& destination, int numero) {
  return galerion::echec("impossible d'écrire « " + destination +
                         " » : " + galerion::raison_systeme(numero));
}

// ffmpeg's progress report (-progress): lines "key=value"; out_time_us is how far the
// output has come, in microseconds of the video.
class SuiviAvancement {
 public:
  SuiviAvancement(double duree, const Avancement& avancement)
      : duree_(duree), avancement_(avancement) {}

  void lire(std::string_view morceau) {
    // Bounded: ffmpeg's lines are short; a line that is not is no progress line.
    for (char c : morceau) {
      if (c != '\n') {
        if (ligne_.size() < 256) ligne_ += c;
        continue;
      }
      constexpr std::string_view k_cle = "out_time_us=";
      if (ligne_.rfind(k_cle, 0) == 0) temps(std::string_view(ligne_).substr(k_cle.size()));
      ligne_.clear();
    }
  }

 private:
  void temps(std::string_view valeur) {
    if (!avancement_ || duree_ <= 0) return;
    std::int64_t us = 0;
    for (char c : valeur) {
      if (c < '0' || c > '9' || us > INT64_MAX / 10 - 10) return;  // "N/A", negative
      us = us * 10 + (c - '0');
    }
    const int pourcent =
        std::clamp(static_cast<int>(static_cast<double>(us) / 1e4 / duree_), 0, 99);
    const auto maintenant = std::chrono::steady_clock::now();
    if (pourcent == dernier_ || maintenant - dernier_envoi_ < std::chrono::milliseconds(500)) {
      return;
    }
    dernier_ = pourcent;
    dernier_envoi_ = maintenant;
    avancement_(pourcent);
  }

  double duree_;
  const Avancement& avancement_;
  std::string ligne_;
  int dernier_ = -1;
  std::chrono::steady_clock::time_point dernier_envoi_{};
};

}  // namespace

PlanWeb plan_web(const InfosVideo& infos) {
  PlanWeb plan;
  const int l = infos.largeur_affichee();
  const int h = infos.hauteur_affichee();
  const int cote = std::max(l, h);
  const bool tient = cote <= k_cote_video_max;
  // Browsers play H.264 in 8-bit 4:2:0 everywhere; 10-bit or 4:2:2 H.264 they often do not.
  // HDR is never copied: its colours need converting, even in 8-bit H.264.
  plan.copie_video = infos.codec == "h264" && infos.pix_fmt == "yuv420p" && tient && !infos.hdr();
  plan.copie_son = infos.son && infos.codec_son == "aac";
  if (plan.copie_video) {
    plan.largeur = l;
    plan.hauteur = h;
  } else if (tient) {
    plan.largeur = pair(l);
    plan.hauteur = pair(h);
  } else {
    // Never enlarged: only a side above the limit brings the scale down.
    const double echelle = static_cast<double>(k_cote_video_max) / cote;
    plan.largeur = pair(static_cast<int>(std::lround(l * echelle)));
    plan.hauteur = pair(static_cast<int>(std::lround(h * echelle)));
  }
  return plan;
}

std::vector<std::string> arguments_version_web(const InfosVideo& infos, const PlanWeb& plan,
                                               const std::string& source,
                                               const std::string& sortie) {
  // The demuxer is named, as for the probe; only the first video and audio streams are
  // kept (no subtitles, no data tracks such as a phone's timecode), and no metadata: the
  // site is public and a phone's video holds where it was filmed.
  std::vector<std::string> a{"-v",        "error",
                             "-nostdin",  "-nostats",
                             "-progress", "pipe:1",
                             "-f",        "mov",
                             "-i",        nom_pour_ffmpeg(source),
                             "-map",      "0:" + std::to_string(infos.index_video)};
  if (infos.son) a.insert(a.end(), {"-map", "0:" + std::to_string(infos.index_son)});
  a.insert(a.end(), {"-map_metadata", "-1", "-map_chapters", "-1"});
  if (plan.copie_video) {
    // The display matrix goes with the copied stream, and browsers honour it.
    a.insert(a.end(), {"-c:v", "copy"});
  } else {
    // ffmpeg turns the decoded frames upright before the filters, so the scale is that of
    // the picture as shown, and the output carries no rotation.
    // HDR is scaled first, in its 10-bit samples: the tone mapping works in floating point,
    // on as few pixels as possible.
    const std::string taille =
        "scale=" + std::to_string(plan.largeur) + ":" + std::to_string(plan.hauteur);
    a.insert(a.end(),
             {"-vf",
              taille + (infos.hdr() ? "," + filtre_vers_sdr(infos, SortieSdr::yuv420p) : "") +
                  ",setsar=1",
              "-c:v", "libx264", "-preset", k_preset_x264, "-crf", std::to_string(k_crf_x264),
              "-pix_fmt", "yuv420p"});
    if (infos.hdr()) {
      a.insert(a.end(),
               {"-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709"});
    }
    // A slow-motion clip filmed at 240 frames a second plays at normal speed on the web:
    // beyond 60 the frames would cost the encoder without showing more.
    a.insert(a.end(), {"-fpsmax", "60"});
  }
  if (infos.son) {
    if (plan.copie_son) {
      a.insert(a.end(), {"-c:a", "copy"});
    } else {
      a.insert(a.end(), {"-c:a", "aac", "-b:a", "128k"});
      if (infos.canaux_son > 2) a.insert(a.end(), {"-ac", "2"});
    }
  }
  a.insert(a.end(), {"-movflags", "+faststart", "-f", "mp4", "-y", nom_pour_ffmpeg(sortie)});
  return a;
}

galerion::Status ecrire_version_web(const std::string& source, const EtatFichier& etat,
                                    const InfosVideo& infos, const std::string& destination,
                                    const Avancement& avancement) {
  galerion::FichierTemporaire temporaire(destination);
  if (temporaire.erreur() != 0) return echec_ecriture(destination, temporaire.erreur());
  const PlanWeb plan = plan_web(infos);
  Lancement l;
  l.arguments = arguments_version_web(infos, plan, source, temporaire.chemin());
  l.arguments.insert(l.arguments.begin(), programme_video("ffmpeg", "GALERION_FFMPEG"));
  SuiviAvancement suivi(infos.duree, avancement);
  l.au_fil = [&suivi](std::string_view morceau) { suivi.lire(morceau); };
  auto fin = executer_programme(l);
  if (!fin) return galerion::echec(fin.error());
  if (fin->introuvable) return galerion::echec(message_introuvable(source, "ffmpeg"));
  struct stat st {};
  if (fin->code != 0 || ::stat(temporaire.chemin().c_str(), &st) != 0 || st.st_size == 0) {
    return galerion::echec("impossible de convertir la vidéo « " + source +
                           " » : fichier vidéo illisible ou endommagé");
  }
  if (const int e = temporaire.ajouter(boite_empreinte_video(etat)); e != 0) {
    return echec_ecriture(destination, e);
  }
  if (const int e = temporaire.remplacer(); e != 0) return echec_ecriture(destination, e);
  if (avancement) avancement(100);
  return galerion::succes();
}

}  // namespace cresizer
