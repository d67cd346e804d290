// SPDX-License-Identifier: GPL-3.0-or-later
// The media choosers' rules: what the file-open dialog shows for each kind of file (title,
// filter, starting folder), and how a chosen file is recorded. The sound goes by the
// selected Option3 button; under "aucun" the file's extension picks the kind and the
// matching button. The background image must be a GIF that loads. Extensions are compared
// without regard to letter case, as the dialogs offer both "*.gif" and "*.GIF".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/schema_couleurs.h"

namespace galerion {

// One filter entry of the dialog: its description and its pattern.
struct EntreeFiltre {
  std::string description;
  std::string motif;
};

// What the file-open dialog is given before it opens; its file name is always cleared.
struct ReglagesChoix {
  std::string titre;
  std::vector<EntreeFiltre> filtre;
  std::string dossier_initial;  // trailing "/"
};

// The sound chooser for the selected Option3 button (k_son_wav, k_son_mp3, k_son_mid,
// k_son_aucun); chemin_appli ends with "/". Starts in chemin_appli + "audio/".
ReglagesChoix reglages_choix_son(int option3, const std::string& chemin_appli);

// The background chooser. Starts in chemin_appli + "back/".
ReglagesChoix reglages_choix_fond(const std::string& chemin_appli);

// A filter as the Qt file dialog takes it: "son wav (*.wav);;son WAV (*.WAV)".
std::string filtre_qt(const std::vector<EntreeFiltre>& filtre);

// True when the name ends with the extension (".mp3"), letter case ignored.
bool finit_par_extension(std::string_view nom, std::string_view extension);

// The outcome of a sound choice.
struct ResultatSon {
  bool enregistre = false;  // a path was recorded
  int option3;              // the button to show selected afterwards
};

// Records the chosen file (empty: cancelled, nothing changes). WAV, MP3 and MIDI record the
// file as their kind whatever its name; "aucun" records .mp3, .wav and .mid files by their
// extension and selects the matching button, and records nothing for any other name.
ResultatSon enregistrer_son(int option3, const std::string& fichier, ColourScheme& schema);

// What the window shows beside the sound chooser for the selected Option3 button: the name of
// the file chosen for that kind, "son fourni avec le programme" when none was, "aucun son"
// for "aucun".
std::string son_affiche(int option3, const ColourScheme& schema);

// What the background chooser does with a chosen file.
enum class ActionFond {
  annule,   // cancelled: nothing changes
  ignore,   // not a GIF: only fond_choisi takes the name
  charger,  // a GIF: load it into the preview, then call enregistrer_fond
};
ActionFond action_fond(const std::string& fichier);

// Records a GIF once the window has tried to load it. A GIF that did not load is refused:
// fichier_fond stays as it was and the returned message says why.
std::optional<std::string> enregistrer_fond(const std::string& fichier, bool image_chargee,
                                            ColourScheme& schema);

// What a run checks of the files it publishes as they are, before writing anything: the
// background must be a readable GIF file (by its name, as the chooser offers, and by its
// content), the sound a readable regular file. nullopt when fine, else a French message
// that names the file and says why.
std::optional<std::string> controle_fond(const std::string& fichier);
std::optional<std::string> controle_son(const std::string& fichier);

}  // namespace galerion
