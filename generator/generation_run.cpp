// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/generation_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "colour/choix_medias.h"
#include "commun/ecriture_fichier.h"
#include "commun/texte.h"
#include "exif/proprietes_exif.h"
#include "generator/cadres_choix.h"
#include "generator/dossier_programme.h"
#include "generator/dossier_site.h"
#include "generator/fichiers_ecrits.h"
#include "generator/formats_pages.h"
#include "generator/menage_site.h"
#include "generator/noms_photos.h"
#include "generator/pages_cadres.h"
#include "generator/pages_miniatures.h"
#include "generator/pages_photos.h"
#include "generator/plan_images.h"
#include "generator/resume_bilan.h"
#include "generator/selection_diaporama.h"
#include "generator/site_adaptatif.h"
#include "legendes/proprietes_photo.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

bool sans_cadre(const AlbumSettings& r) { return format_sans_cadre(r); }
bool avec_cadres(const AlbumSettings& r) { return format_cadres(r); }

// The same folder, whatever the spelling of the two paths (links, "..", trailing "/").
bool meme_dossier(const std::string& a, const std::string& b) {
  // weakly_canonical resolves links and ".." in the part that exists. Appending "" gives both
  // paths a trailing separator, so "/a/b" equals "/a/b/". Any error means the two are treated as
  // different folders.
  std::error_code ec;
  const fs::path pa = fs::weakly_canonical(a, ec);
  if (ec) return false;
  const fs::path pb = fs::weakly_canonical(b, ec);
  if (ec) return false;
  return pa.lexically_normal() / "" == pb.lexically_normal() / "";
}

// Calls f(name, path) for each entry of a folder; a folder that cannot be read has none.
template <typename F>
void pour_chaque_entree(const std::string& dossier, F f) {
  // An iteration error ends the loop silently, and the entries seen so far are kept.
  std::error_code ec;
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    f(it->path().filename().string(), it->path().string());
  }
}

}  // namespace

GenerationRun::GenerationRun(AlbumSettings reglages, std::string chemin_appli,
                             RunObserver& observateur, ResizerPool& pool)
    : GenerationRun(std::move(reglages), std::move(chemin_appli), observateur, pool, nullptr) {}

GenerationRun::GenerationRun(AlbumSettings reglages, std::string chemin_appli,
                             RunObserver& observateur, ResizerPool& pool, DisqueSite& disque)
    : GenerationRun(std::move(reglages), std::move(chemin_appli), observateur, pool, &disque) {}

// disque_reel_ is declared before disque_, so it is built first, and *disque_reel_ is valid when
// disque_ binds to it. Reordering these members would break this.
GenerationRun::GenerationRun(AlbumSettings reglages, std::string chemin_appli,
                             RunObserver& observateur, ResizerPool& pool, DisqueSite* disque)
    : obs_(observateur),
      pool_(pool),
      disque_reel_(disque == nullptr ? creer_disque_site() : nullptr),
      disque_(disque == nullptr ? *disque_reel_ : *disque) {
  c_.reglages = std::move(reglages);
  c_.chemin_appli = avec_barre_finale(std::move(chemin_appli));
  // The callback captures this, so it must not be called after the run is destroyed.
  c_.message = [this](const std::string& texte) { obs_.message(texte); };
}

// Releases the site folder's lock even when executer never ran.
GenerationRun::~GenerationRun() { disque_.liberer(); }

void GenerationRun::avancer(long pas) {
  progression_ += pas;
  obs_.progression(progression_, progression_total_);
}

void GenerationRun::avertir(const std::string& texte) {
  avertissements_.push_back(texte);
  obs_.avertissement(texte);
}

// Records the photo with its full source path as a failure; the photo counts are not changed.
void GenerationRun::ecarter(const std::string& photo, const std::string& raison, bool video) {
  echecs_.push_back({c_.rep_photos + photo, raison, video});
}

Bilan GenerationRun::executer() {
  // Both callbacks look the task up in index_tache_, which etape_images fills before each
  // submission. at() throws for an unknown source.
  pool_.si_terminee([this](const TacheImage& tache, const EchecImage* echec_image,
                           const std::vector<std::string>& avertissements) {
    const std::size_t i = index_tache_.at(tache.source);
    for (const auto& a : avertissements) avertir(a);
    if (echec_image != nullptr) {
      echecs_.push_back(*echec_image);
      // Marks the photo so that etape_images drops it from every page.
      image_ratee_[i] = true;
    }
    // The progress bar gives the figure; the message line says which photo, so that no two
    // counts of different things stand side by side.
    obs_.message((c_.est_video(i) ? "Vidéo préparée : « " : "Photo réduite : « ") + c_.photos[i] +
                 " »");
    // The image's share of the photo's steps; the page step comes later.
    avancer(pas_image_);
  });
  pool_.si_avancement([this](const TacheImage& tache, int pourcent) {
    const std::size_t i = index_tache_.at(tache.source);
    obs_.message("Vidéo « " + c_.photos[i] + " » : " + std::to_string(pourcent) + " %");
  });
  const Status resultat = etapes();
  // Images already started are always waited for: the run never ends with copies still
  // being written.
  pool_.attendre_tout();
  disque_.liberer();

  Bilan bilan;
  bilan.avertissements = avertissements_;
  bilan.echecs = echecs_;
  bilan.nb_photos = nb_photos_;
  bilan.nb_videos = nb_videos_;
  bilan.nb_live = nb_live_;
  bilan.genres = genres_;
  // A failed run publishes nothing, whatever was written before the failure.
  bilan.nb_publiees = resultat.ok() ? c_.photos.size() : 0;
  bilan.a_remplacer = a_remplacer_;
  bilan.etrangers = etrangers_;
  // There are three outcomes: an error message, pages written with missing photos named, or full
  // success.
  if (!resultat.ok()) {
    bilan.message = resultat.error();
  } else if (!echecs_.empty()) {
    bilan.message = "Pages écrites, mais " + phrase_absents(echecs_);
  } else {
    bilan.reussi = true;
    bilan.message = k_message_fin;
  }
  obs_.message(bilan.message);
  obs_.fin(bilan);
  return bilan;
}

Status GenerationRun::ecrire(const PageSite& page) {
  // The stop request is checked before each page, so a stop always lands between two whole pages.
  if (arret_demande()) return echec_arret();
  return ecrire_page(page.chemin, page.texte);
}

Erreur GenerationRun::echec_arret() const {
  return echec("Réalisation interrompue à votre demande ; les fichiers déjà écrits restent.");
}

Status GenerationRun::preparer() {
  auto& r = c_.reglages;
  c_.nb_miniatures = normaliser_nb_miniatures(r.Text5);
  // Writes the normalised value back into the settings, where the window reads it through
  // reglages().
  r.Text5 = std::to_string(c_.nb_miniatures);
  c_.titre = sans_blancs(r.Titre_album);
  r.couleurs.taille_titre = normaliser_taille_titre(r.couleurs.taille_titre);

  if (r.Dir1.empty()) return echec("Aucun dossier de photos n'est choisi.");
  if (r.Dir2.empty()) return echec("Aucun dossier de pages web n'est choisi.");
  c_.rep_photos = avec_barre_finale(r.Dir1);
  c_.rep_web = avec_barre_finale(r.Dir2);
  if (auto refus = refus_dossier_site(c_.rep_web, c_.rep_photos)) return echec(*refus);

  auto inventaire = inventorier_medias(c_.rep_photos, r.videos_live);
  if (!inventaire.ok()) return echec(inventaire.error());
  if (inventaire->noms.empty()) {
    return echec("Le dossier des photos « " + c_.rep_photos +
                 " » ne contient aucune photo ni aucune vidéo.");
  }
  // A pointer avoids copying the name list, which stays in the inventory for the rest of the
  // function.
  const std::vector<std::string>* photos = &inventaire->noms;
  nb_photos_ = photos->size();
  nb_videos_ = inventaire->nb_videos;
  nb_live_ = inventaire->live.size();
  genres_ = inventaire->genres;

  std::error_code ec;
  if (!fs::is_directory(c_.rep_web, ec)) {
    return echec("Le dossier des pages web « " + c_.rep_web + " » n'existe pas ou n'est pas un dossier.");
  }
  // A copy written into the photo folder would replace its original.
  for (const auto& d : dossiers_images(r)) {
    if (meme_dossier(c_.rep_web + d, c_.rep_photos)) {
      return echec("Le dossier « " + c_.rep_web + d +
                   " » où les copies réduites sont écrites est le dossier des photos : les "
                   "originaux seraient remplacés. Choisissez un autre dossier de pages web.");
    }
  }
  // The folder is reserved before any temporary is removed or any file is written.
  if (auto s = reserver_dossier_site(disque_, c_.rep_web); !s.ok()) return s;
  if (auto s = verifier_medias(); !s.ok()) return s;
  // What a killed run left.
  retirer_temporaires(disque_, c_.rep_web);

  // Published names: a collision renames the later photo, it never hides it.
  NomsPublies noms = noms_publies(*photos, r.Check3, r.Check4);
  for (const auto& a : noms.avertissements) avertir(a);

  // A name too long for the file system fails that photo alone.
  long nom_max = ::pathconf(c_.rep_web.c_str(), _PC_NAME_MAX);
  // pathconf returns -1 when it fails or has no limit; 255 is then assumed.
  if (nom_max <= 0) nom_max = 255;
  for (std::size_t i = 0; i < photos->size(); ++i) {
    const std::string& nom = noms.noms[i];
    // Both the name and its page name are written into jpeg/, so the longer one must fit.
    const std::size_t longueur = std::max(nom.size(), nom_page(nom).size());
    if (longueur > static_cast<std::size_t>(nom_max)) {
      ecarter((*photos)[i],
              "son nom publié ferait " + std::to_string(longueur) + " octets, plus que les " +
                  std::to_string(nom_max) + " que permet le système de fichiers",
              inventaire->videos[i]);
      // The skipped photo never enters c_.photos, c_.noms or c_.videos, so these three vectors
      // stay parallel.
      continue;
    }
    c_.photos.push_back((*photos)[i]);
    c_.noms.push_back(nom);
    c_.videos.push_back(inventaire->videos[i]);
  }
  // Every name the folder's photos give, published or not: the copies the run keeps.
  noms_du_dossier_.insert(noms.noms.begin(), noms.noms.end());
  return examiner_dossier_site();
}

Status GenerationRun::examiner_dossier_site() {
  const std::set<std::string> prevus = fichiers_prevus(c_);
  std::error_code ec;
  // symlink_status makes a record that is a link count as present. avec_registre tells "no record"
  // from "empty record", which lire_registre_site cannot.
  const bool avec_registre = fs::exists(fs::symlink_status(c_.rep_web + k_registre_site, ec));
  registre_ = lire_registre_site(c_.rep_web);
  // Only a folder without a record but with stamped copies in jpeg/ is taken as an old site of
  // this program.
  const bool ancien_site = !avec_registre && site_sans_registre(c_.rep_web);
  if (ancien_site) {
    // A site of this program from before the record: whatever its runs wrote in those places
    // is its own (each of those runs replaced them).
    for (const auto& p : prevus) registre_.insert(p);
    pour_chaque_entree(c_.rep_web, [&](const std::string& nom, const std::string& chemin) {
      std::error_code ec_type;
      // nom_de_site decides which top-level entries, given whether each is a folder, belong to
      // such a site.
      if (nom_de_site(nom, fs::is_directory(fs::symlink_status(chemin, ec_type)))) {
        registre_.insert(nom);
      }
    });
  }
  // What the owner has not agreed to, for the end account to name.
  if (!accord_.remplacer) a_remplacer_ = fichiers_a_remplacer(c_.rep_web, prevus, registre_);
  // Other files are checked only for a first site: one with no record that is not an old site
  // either.
  if (!accord_.dossier_occupe && !avec_registre && !ancien_site) {
    etrangers_ = fichiers_etrangers(c_.rep_web);
  }
  // Both refusals come before anything is written; the lists also reach the Bilan.
  if (!a_remplacer_.empty()) return echec(refus_remplacement(c_.rep_web, a_remplacer_));
  if (!etrangers_.empty()) return echec(refus_dossier_occupe(c_.rep_web, etrangers_));
  // The record lists what the program wrote, before it writes: a run cut short leaves no
  // file of its own that the next run would take for the owner's.
  std::erase_if(registre_, [this](const std::string& p) {
    struct stat st {};
    return ::lstat((c_.rep_web + p).c_str(), &st) != 0;
  });
  registre_.insert(prevus.begin(), prevus.end());
  // The record is written before any other file, as the comment above explains.
  return ecrire_registre_site(c_.rep_web, registre_);
}

// Fills empty paths with the program's defaults, so the later copy steps use the same files that
// were checked. Sound is checked only for the frame format; any other Option3 value means no
// sound.
Status GenerationRun::verifier_medias() {
  auto& couleurs = c_.reglages.couleurs;
  if (couleurs.fond_image) {
    if (couleurs.fichier_fond.empty()) couleurs.fichier_fond = c_.chemin_appli + "back/modele.gif";
    if (auto m = controle_fond(couleurs.fichier_fond)) return echec(*m);
  }
  if (avec_cadres(c_.reglages)) {
    std::string* chemin = nullptr;
    const char* defaut = nullptr;
    switch (c_.reglages.Option3) {
      case k_son_wav: chemin = &couleurs.fichier_wav, defaut = "wav.don"; break;
      case k_son_mp3: chemin = &couleurs.fichier_mp3, defaut = "mp3.don"; break;
      case k_son_mid: chemin = &couleurs.fichier_mid, defaut = "mid.don"; break;
      default: break;
    }
    if (chemin != nullptr) {
      if (chemin->empty()) *chemin = c_.chemin_appli + defaut;
      if (auto m = controle_son(*chemin)) return echec(*m);
    }
  }
  return succes();
}

Status GenerationRun::etape_images() {
  const long pas = pas_par_photo(c_.reglages.Option1);
  // An image counts for all but one step of its photo; the page for the last.
  pas_image_ = pas - 1;
  const std::vector<TacheImage> taches = plan_images(c_);
  image_ratee_.assign(c_.photos.size(), false);
  for (std::size_t i = 0; i < taches.size(); ++i) {
    // A task that need not be done still advances the bar by its image steps.
    if (!a_faire(taches[i])) {
      avancer(pas_image_);
      continue;
    }
    if (arret_demande()) return echec_arret();
    // The index is set before submitting, so the completion callback can find it.
    index_tache_[taches[i].source] = i;
    if (auto s = pool_.soumettre(taches[i]); !s.ok()) return s;
    pool_.recolter();
  }
  // All jobs must finish before image_ratee_ can be read.
  pool_.attendre_tout();

  // A photo without its images is left out of every page and list.
  std::vector<bool> gardes(c_.photos.size(), true);
  for (std::size_t i = 0; i < c_.photos.size(); ++i) {
    if (!image_ratee_[i]) continue;
    gardes[i] = false;
    // Makes up for the page step of the dropped photo, so the bar still reaches its total.
    avancer(1);  // its page step, which will not come
  }
  // Applies the mask; only the photos marked true stay for the pages.
  c_.garder(gardes);
  return succes();
}

Status GenerationRun::copier_fond() {
  const auto& couleurs = c_.reglages.couleurs;
  if (!couleurs.fond_image) {
    // The pages use the colour alone: an earlier run's background would still show where a
    // browser looks for it. Only the program's own copy goes.
    if (registre_.count("back.gif") != 0) {
      retirer_fichier_ordinaire(disque_, c_.rep_web + "back.gif");
    }
    return succes();
  }
  return copier_fichier(couleurs.fichier_fond, c_.rep_web + "back.gif");
}

Status GenerationRun::etapes() {
  if (auto s = preparer(); !s.ok()) return s;
  const auto& format = c_.reglages;

  if (auto s = copier_fond(); !s.ok()) return s;

  obs_.message("Création du répertoire JPEG");
  // jpeg/ is created for every format; the adaptive pages use its copies too.
  if (auto s = creer_dossier(c_.rep_web + "jpeg"); !s.ok()) return s;
  c_.rep_jpeg = c_.rep_web + "jpeg/";
  if (sans_cadre(format)) {
    obs_.message("Création du sous-répertoire mini");
    if (auto s = creer_dossier(c_.rep_web + "mini"); !s.ok()) return s;
    c_.rep_mini = c_.rep_web + "mini/";
  }
  if (avec_cadres(format)) {
    if (auto s = creer_dossier(c_.rep_web + "minia"); !s.ok()) return s;
    c_.rep_minia = c_.rep_web + "minia/";
  }
  if (format_adaptatif(format)) {
    for (const char* d : {k_dossier_grand, k_dossier_vignettes}) {
      if (auto s = creer_dossier(c_.rep_web + d); !s.ok()) return s;
    }
  }

  // The videos folder is created only when at least one kept photo is a video.
  if (std::find(c_.videos.begin(), c_.videos.end(), true) != c_.videos.end()) {
    if (auto s = creer_dossier(c_.rep_web + k_dossier_videos); !s.ok()) return s;
  }

  const long pas = pas_par_photo(format.Option1);
  // The total counts every photo found. Example: 10 photos at 3 steps give 30, and 2 left out for
  // their names start the bar at 6.
  progression_total_ = pas * static_cast<long>(nb_photos_);
  progression_ = 0;
  obs_.progression(progression_, progression_total_);
  // Photos left out for their names count as done.
  avancer(pas * static_cast<long>(nb_photos_ - c_.photos.size()));

  // Images first: a page may only show an image that the run made.
  if (auto s = etape_images(); !s.ok()) return s;
  // Copies that an earlier run made for photos that are no longer in the folder.
  retirer_copies_perimees(disque_, c_.rep_web, noms_du_dossier_);
  // This guard also ensures that photo 0 exists when etape_cadres_choix reads it.
  if (c_.photos.empty()) return echec("Aucune photo n'a pu être publiée.");

  if (sans_cadre(format)) {
    if (auto s = etape_sans_cadre(); !s.ok()) return s;
  }
  if (avec_cadres(format)) {
    if (auto s = etape_cadres(); !s.ok()) return s;
  }
  if (formats_classiques(format)) {
    if (auto s = etape_pages_photos(); !s.ok()) return s;
    if (c_.reglages.diaporama) {
      if (auto s = etape_diaporama(); !s.ok()) return s;
    }
  } else {
    // One page step per photo, since no photo pages are written.
    avancer(static_cast<long>(c_.photos.size()));  // no photo pages: their steps are done
  }
  if (format_adaptatif(format)) return etape_adaptatif();
  return succes();
}

Status GenerationRun::etape_adaptatif() {
  ActionsAdaptatives actions;
  actions.ecrire = [this](const std::string& chemin, std::string_view octets) -> Status {
    if (arret_demande()) return echec_arret();
    return ecrire_fichier(chemin, octets);
  };
  // The images were all made before any page.
  actions.images = [](std::size_t) { return succes(); };
  // The second argument is true when the adaptive format stands alone.
  return ecrire_site_adaptatif(c_, !formats_classiques(c_.reglages), actions);
}

Status GenerationRun::etape_sans_cadre() {
  obs_.message("création des pages miniatures ");
  for (const auto& page : pages_miniatures(c_)) {
    if (auto s = ecrire(page); !s.ok()) return s;
  }
  // The start page is written after the thumbnail pages.
  return ecrire(page_debut(c_));
}

Status GenerationRun::etape_cadres() {
  obs_.message("création des pages miniatures");
  // Order: the banner with its sound, the choice frames, the photo frame, then the index.
  if (auto s = etape_son_bandeau(); !s.ok()) return s;
  if (auto s = etape_cadres_choix(); !s.ok()) return s;
  if (auto s = etape_page_cadres(); !s.ok()) return s;
  obs_.message("création page index ");
  return ecrire(page_index_cadres(c_));
}

Status GenerationRun::etape_son_bandeau() {
  const auto& couleurs = c_.reglages.couleurs;
  const std::string* chemin = nullptr;
  switch (c_.reglages.Option3) {
    case k_son_wav: chemin = &couleurs.fichier_wav; break;
    case k_son_mp3: chemin = &couleurs.fichier_mp3; break;
    case k_son_mid: chemin = &couleurs.fichier_mid; break;
    default: break;
  }
  if (chemin != nullptr) {
    obs_.message("création fichier son ");
    if (auto s = copier_fichier(*chemin, c_.rep_web + fichier_son_site(c_.reglages.Option3));
        !s.ok()) {
      return s;
    }
  }
  // The banner page is written even when no sound file is copied.
  return ecrire(page_bandeau(c_, bandeau_son(c_)));
}

Status GenerationRun::etape_cadres_choix() {
  const std::vector<PageSite> cadres =
      c_.reglages.Check7 ? std::vector<PageSite>{g_framec(c_)} : n_framec(c_);
  for (const auto& cadre : cadres) {
    if (auto s = ecrire(cadre); !s.ok()) return s;
  }
  // Must run before etape_page_cadres, which reads it.
  premiere_page_photo_ = encoder_url(c_.nom_page_de(0));
  return succes();
}

Status GenerationRun::etape_page_cadres() {
  obs_.message("création cadre photo ");
  return ecrire(g_framep(c_, premiere_page_photo_));
}

Status GenerationRun::etape_pages_photos() {
  obs_.message("création des pages photos ");
  const SelectionDiaporama selection = selection_diaporama(c_);
  for (const auto& a : selection.avertissements) avertir(a);
  const std::vector<std::size_t>& diapo = selection.photos;
  // titres begins with a header built from the slideshow's size.
  std::vector<std::string> titres{entete_titres(diapo.size())};
  // Photo properties are read only when the settings use them; otherwise an empty set is passed.
  const bool lire = lecture_proprietes_utile(c_.reglages);
  std::size_t d = 0;
  for (std::size_t i = 0; i < c_.photos.size(); ++i) {
    const ProprietesPhoto lu =
        lire ? proprietes_photo(c_.rep_photos + c_.photos[i], c_.reglages.legendes_etendues)
             : ProprietesPhoto{};
    const TextesPhoto textes = textes_photo(c_, i, lu);
    // d walks the slideshow list alongside i, which relies on selection.photos being in ascending
    // order. An out-of-order index would never match.
    const bool dans_diapo = d < diapo.size() && diapo[d] == i;
    if (dans_diapo) ++d;
    if (dans_diapo && c_.reglages.titres_diaporama) titres.push_back(ligne_titre(textes.titre));
    obs_.message("création page photo " + c_.nom_affiche_de(i));
    if (auto s = ecrire(page_photo(c_, i, textes)); !s.ok()) return s;
    avancer(1);
  }
  // Saved for etape_diaporama, so this step must run first.
  liste_diaporama_ = liste_diaporama(c_, diapo);
  return ecrire_lignes(c_.rep_web + "titre.dat", titres);
}

Status GenerationRun::etape_diaporama() {
  obs_.message("création cadres diaporama ");
  if (auto s = ecrire(page_diaporama_cadres(c_)); !s.ok()) return s;
  if (auto s = ecrire(page_tour(c_)); !s.ok()) return s;
  if (auto s = ecrire(page_diaporama_php(c_)); !s.ok()) return s;
  // Shows the number of slideshow entries on the message line.
  obs_.message(std::to_string(liste_diaporama_.size()));
  return ecrire_lignes(c_.rep_web + "liste.dat", liste_diaporama_);
}

}  // namespace galerion
