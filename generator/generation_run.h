// SPDX-License-Identifier: GPL-3.0-or-later
// GenerationRun: one press of the launch button. Turns the photos of the photo folder into
// the whole site in the output folder, in a fixed order of steps, reporting the message
// line, the progress and the end to its observer. Runs on whichever thread calls executer();
// the window runs it on a worker thread.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commun/resultat.h"
#include "generator/album_settings.h"
#include "generator/contexte_realisation.h"
#include "generator/disque_site.h"
#include "generator/inventaire_medias.h"
#include "generator/observateur_realisation.h"
#include "generator/pool_redimensionneur.h"

namespace galerion {

// The closing message of a run that went well.
inline constexpr const char* k_message_fin =
    "Merci de votre patience, vous pouvez transférer les fichiers sur votre serveur Web.";

// What the owner agreed to before the run, for a site folder that is not only the program's.
struct AccordDossierSite {
  bool remplacer = false;       // replace files at the places the run writes
  bool dossier_occupe = false;  // write a first site beside other files
};

class GenerationRun {
 public:
  // chemin_appli: the program folder (templates, cresizer), with a trailing "/". The site
  // folder's housekeeping goes through `disque` when one is given, the real disk otherwise.
  GenerationRun(AlbumSettings reglages, std::string chemin_appli, RunObserver& observateur,
                ResizerPool& pool);
  GenerationRun(AlbumSettings reglages, std::string chemin_appli, RunObserver& observateur,
                ResizerPool& pool, DisqueSite& disque);
  ~GenerationRun();
  GenerationRun(const GenerationRun&) = delete;
  GenerationRun& operator=(const GenerationRun&) = delete;

  // Runs every step; the result is also handed to the observer's fin().
  Bilan executer();

  // Without it, a run stops before writing anything when the site folder holds files it
  // would replace, or a first site would go beside other files (Bilan::a_remplacer,
  // Bilan::etrangers).
  void accorder(AccordDossierSite accord) { accord_ = accord; }

  // Asks the run to stop after the page or image job under way (thread-safe). Pages
  // already written stay whole; the images started are waited for.
  void demander_arret() { arret_ = true; }

  // The settings as the run normalised them (Text5, the title size, the sound paths
  // resolved to the program's defaults), for the window to show afterwards.
  const AlbumSettings& reglages() const { return c_.reglages; }

 private:
  GenerationRun(AlbumSettings reglages, std::string chemin_appli, RunObserver& observateur,
                ResizerPool& pool, DisqueSite* disque);
  Status etapes();
  Status preparer();
  Status verifier_medias();
  Status examiner_dossier_site();
  Status ecrire(const PageSite& page);
  Erreur echec_arret() const;
  Status etape_images();
  Status etape_sans_cadre();
  Status etape_cadres();
  Status etape_son_bandeau();
  Status etape_cadres_choix();
  Status etape_page_cadres();
  Status etape_pages_photos();
  Status etape_diaporama();
  Status etape_adaptatif();
  Status copier_fond();
  void avancer(long pas);
  void avertir(const std::string& texte);
  void ecarter(const std::string& photo, const std::string& raison, bool video);
  bool arret_demande() const { return arret_; }

  RunContext c_;
  RunObserver& obs_;
  ResizerPool& pool_;
  std::unique_ptr<DisqueSite> disque_reel_;  // when no other disk is given
  // Holds the site folder's lock for the run's length.
  DisqueSite& disque_;
  std::atomic<bool> arret_{false};
  AccordDossierSite accord_;
  std::set<std::string> registre_;  // the site's record: what the program wrote there
  std::vector<std::string> a_remplacer_;
  std::vector<std::string> etrangers_;
  std::size_t nb_photos_ = 0;  // photos and videos found
  std::size_t nb_videos_ = 0;
  std::size_t nb_live_ = 0;    // Live Photo motion parts left out
  GenresPhotos genres_;
  long progression_ = 0;
  long progression_total_ = 0;
  long pas_image_ = 1;
  std::string premiere_page_photo_;
  std::map<std::string, std::size_t> index_tache_;  // source path -> photo index
  std::vector<bool> image_ratee_;
  std::set<std::string> noms_du_dossier_;
  std::vector<std::string> liste_diaporama_;
  std::vector<EchecImage> echecs_;
  std::vector<std::string> avertissements_;
};

}  // namespace galerion
