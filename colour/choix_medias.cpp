// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/choix_medias.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "commun/raison_systeme.h"

namespace galerion {
namespace {

// Only ASCII A to Z are lowered; every other byte, including the bytes of multi-byte UTF-8
// characters, passes through unchanged, so matching is byte by byte.
char en_minuscule(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Opens a file for reading without blocking on a FIFO, and checks it is a regular file.
// Returns the descriptor, or -1 with the reason in `raison`.
int ouvrir_fichier_ordinaire(const std::string& fichier, std::string& raison) {
  // O_NONBLOCK stops open from waiting for a writer when the path names a FIFO, which the
  // regular-file test below then refuses. O_CLOEXEC keeps the descriptor out of any child process.
  const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    raison = raison_systeme(errno);
    return -1;
  }
  // Zero-initialised so that, when fstat fails, st_mode is 0: S_ISDIR is then false and the
  // generic "not a regular file" message is chosen.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    raison = S_ISDIR(st.st_mode) ? "c'est un dossier" : "ce n'est pas un fichier ordinaire";
    ::close(fd);
    return -1;
  }
  // The caller owns this descriptor and must close it.
  return fd;
}

}  // namespace

ReglagesChoix reglages_choix_son(int option3, const std::string& chemin_appli) {
  ReglagesChoix r;
  // chemin_appli must already end with "/", since "audio/" is appended without a separator.
  r.dossier_initial = chemin_appli + "audio/";
  // Only the WAV, MP3 and MIDI buttons get a single-kind title; k_son_aucun and any unknown value
  // take the default, which offers all three kinds.
  switch (option3) {
    case k_son_wav:
      r.titre = "Choisissez un fichier WAV pour le son…";
      r.filtre = {{"son wav", "*.wav"}, {"son WAV", "*.WAV"}};
      break;
    case k_son_mp3:
      r.titre = "Choisissez un fichier MP3 pour le son…";
      r.filtre = {{"Son MP3", "*.mp3"}, {"Son MP3", "*.MP3"}};
      break;
    case k_son_mid:
      r.titre = "Choisissez un fichier MIDI pour le son…";
      r.filtre = {{"son mid", "*.mid"}, {"Son MID", "*.MID"}};
      break;
    default:
      r.titre = "Choisissez un fichier pour le son…";
      r.filtre = {{"Son mp3", "*.mp3"}, {"Son wav", "*.wav"}, {"Son mid", "*.mid"}};
      break;
  }
  return r;
}

ReglagesChoix reglages_choix_fond(const std::string& chemin_appli) {
  return ReglagesChoix{"Choisissez une image pour l'arrière-plan…",
                       {{"Image gif", "*.gif"}, {"Image GIF", "*.GIF"}},
                       chemin_appli + "back/"};
}

// The ";;" goes only between entries, so an empty list gives "" and {{"son wav", "*.wav"}} gives
// "son wav (*.wav)".
std::string filtre_qt(const std::vector<EntreeFiltre>& filtre) {
  std::string texte;
  for (const auto& e : filtre) {
    if (!texte.empty()) texte += ";;";
    texte += e.description + " (" + e.motif + ")";
  }
  return texte;
}

bool finit_par_extension(std::string_view nom, std::string_view extension) {
  // The length test comes first because nom.size() - extension.size() would wrap around as an
  // unsigned value. An empty extension matches every name.
  if (nom.size() < extension.size()) return false;
  const std::string_view fin = nom.substr(nom.size() - extension.size());
  // Example: "chant.MP3" against ".mp3" takes the tail ".MP3", and each lowered byte matches, so
  // the result is true.
  for (std::size_t i = 0; i < fin.size(); ++i) {
    if (en_minuscule(fin[i]) != en_minuscule(extension[i])) return false;
  }
  return true;
}

std::string son_affiche(int option3, const ColourScheme& schema) {
  const std::string* fichier = nullptr;
  switch (option3) {
    case k_son_wav:
      fichier = &schema.fichier_wav;
      break;
    case k_son_mp3:
      fichier = &schema.fichier_mp3;
      break;
    case k_son_mid:
      fichier = &schema.fichier_mid;
      break;
    // k_son_aucun and any unknown value land here without reading the scheme.
    default:
      return "aucun son";
  }
  if (fichier->empty()) return "son fourni avec le programme";
  // Only the last path component is shown: "audio/pluie.wav" shows as "pluie.wav".
  return std::filesystem::path(*fichier).filename().string();
}

ResultatSon enregistrer_son(int option3, const std::string& fichier, ColourScheme& schema) {
  // This default result keeps the caller's button and reports nothing recorded. It is returned on
  // cancel, on an unrecognised extension under "aucun", and on an unknown option3.
  ResultatSon r{false, option3};
  if (fichier.empty()) return r;
  int sorte = option3;
  // The extensions are tried in the order .mp3, .wav, .mid. For example, "theme.MID" becomes
  // k_son_mid, so fichier_mid is set and the result is {true, k_son_mid}.
  if (option3 == k_son_aucun) {
    if (finit_par_extension(fichier, ".mp3")) {
      sorte = k_son_mp3;
    } else if (finit_par_extension(fichier, ".wav")) {
      sorte = k_son_wav;
    } else if (finit_par_extension(fichier, ".mid")) {
      sorte = k_son_mid;
    } else {
      return r;
    }
  }
  switch (sorte) {
    case k_son_wav:
      schema.fichier_wav = fichier;
      break;
    case k_son_mp3:
      schema.fichier_mp3 = fichier;
      break;
    case k_son_mid:
      schema.fichier_mid = fichier;
      break;
    default:
      return r;
  }
  return ResultatSon{true, sorte};
}

ActionFond action_fond(const std::string& fichier) {
  // An empty name means the dialog was cancelled. ".gif" matches in any letter case, so "Fond.GIF"
  // gives charger.
  if (fichier.empty()) return ActionFond::annule;
  return finit_par_extension(fichier, ".gif") ? ActionFond::charger : ActionFond::ignore;
}

std::optional<std::string> enregistrer_fond(const std::string& fichier, bool image_chargee,
                                            ColourScheme& schema) {
  if (!image_chargee) {
    return "L'image « " + fichier +
           " » ne peut pas être lue comme une image GIF : l'arrière-plan reste inchangé";
  }
  // The path is stored only while fond_image is set. With it cleared, a GIF that loaded changes
  // nothing, yet no message is returned.
  if (schema.fond_image) schema.fichier_fond = fichier;
  return std::nullopt;
}

std::optional<std::string> controle_fond(const std::string& fichier) {
  const std::string debut =
      "L'image d'arrière-plan « " + fichier + " » ne peut pas être utilisée : ";
  // The name is checked before the file is opened, so a wrong extension is reported without
  // touching the disk.
  if (!finit_par_extension(fichier, ".gif")) return debut + "ce n'est pas un fichier .gif";
  std::string raison;
  const int fd = ouvrir_fichier_ordinaire(fichier, raison);
  if (fd < 0) return debut + raison;
  char signature[6] = {};
  // Only the six-byte header is read. A shorter file, or a read error (-1), gives n != 6 and is
  // refused as not a GIF.
  const ssize_t n = ::read(fd, signature, sizeof signature);
  ::close(fd);
  if (n != 6 ||
      (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0)) {
    return debut + "ce n'est pas une image GIF";
  }
  return std::nullopt;
}

std::optional<std::string> controle_son(const std::string& fichier) {
  std::string raison;
  // The file is opened only to show that it is a readable regular file; its content is not
  // examined, and the descriptor is closed straight away.
  const int fd = ouvrir_fichier_ordinaire(fichier, raison);
  if (fd < 0) return "Le fichier son « " + fichier + " » ne peut pas être utilisé : " + raison;
  ::close(fd);
  return std::nullopt;
}

}  // namespace galerion
