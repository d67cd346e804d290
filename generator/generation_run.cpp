#include "generator/generation_run.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "exif/photo_properties.h"
#include "generator/choice_frames.h"
#include "generator/frame_outputs.h"
#include "generator/photo_names.h"
#include "generator/photo_pages.h"
#include "generator/program_folder.h"
#include "generator/raison_systeme.h"
#include "generator/site_files.h"
#include "generator/text_encoding.h"
#include "generator/thumbnail_pages.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

constexpr int k_largeur_photo = 640;
constexpr int k_largeur_miniature = 160;
constexpr int k_largeur_cadre_choix = 120;
constexpr std::size_t k_par_page = 8;

bool sans_cadre(int format) { return format == k_format_sans_cadre || format == k_format_les_deux; }
bool avec_cadres(int format) { return format == k_format_cadres || format == k_format_les_deux; }

// The same folder, whatever the spelling of the two paths (links, "..", trailing "/").
bool meme_dossier(const std::string& a, const std::string& b) {
  std::error_code ec;
  const fs::path pa = fs::weakly_canonical(a, ec);
  if (ec) return false;
  const fs::path pb = fs::weakly_canonical(b, ec);
  if (ec) return false;
  return pa.lexically_normal() / "" == pb.lexically_normal() / "";
}

Result<std::vector<std::string>> lister_jpeg(const std::string& dossier, const char* quoi) {
  std::vector<std::string> noms;
  std::error_code ec;
  fs::directory_iterator it(dossier, ec);
  if (ec) {
    return echec(std::string("Impossible de lire ") + quoi + " « " + dossier + " » : " +
                 raison_systeme(ec));
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      return echec(std::string("Impossible de lire ") + quoi + " « " + dossier + " » : " +
                   raison_systeme(ec));
    }
    const std::string nom = it->path().filename().string();
    std::error_code ec_fichier;
    if (est_nom_jpeg(nom) && it->is_regular_file(ec_fichier)) noms.push_back(nom);
  }
  trier_noms(noms);
  return noms;
}

}  // namespace

Result<std::vector<std::string>> lister_photos(const std::string& dossier) {
  return lister_jpeg(dossier, "le dossier des photos");
}

GenerationRun::GenerationRun(AlbumSettings reglages, std::string chemin_appli,
                             RunObserver& observateur, ResizerPool& pool)
    : obs_(observateur), pool_(pool) {
  c_.reglages = std::move(reglages);
  c_.chemin_appli = avec_barre_finale(std::move(chemin_appli));
  c_.message = [this](const std::string& texte) { obs_.message(texte); };
}

void GenerationRun::avancer(long pas) {
  progression_ += pas;
  obs_.progression(progression_, progression_total_);
}

Bilan GenerationRun::executer() {
  const long pas = pas_par_photo(c_.reglages.Option1);
  pool_.si_terminee([this, pas](const TacheImage&, const EchecImage* echec_image) {
    if (echec_image != nullptr) echecs_.push_back(*echec_image);
    avancer(pas);
  });
  const Status resultat = etapes();
  // Images already started are always waited for: the run never ends with copies still
  // being written.
  pool_.attendre_tout();

  Bilan bilan;
  bilan.avertissements = avertissements_;
  bilan.echecs = echecs_;
  bilan.nb_photos = c_.photos.size();
  // One resizer job per photo, so one failure per photo left out.
  if (resultat.ok())
    bilan.nb_publiees = c_.photos.size() - std::min(echecs_.size(), c_.photos.size());
  if (!resultat.ok()) {
    bilan.message = resultat.error();
  } else if (!echecs_.empty()) {
    bilan.message = "Pages écrites, mais " + std::to_string(echecs_.size()) +
                    (echecs_.size() == 1 ? " photo n'a pas pu être réduite : "
                                         : " photos n'ont pas pu être réduites : ");
    for (std::size_t i = 0; i < echecs_.size(); ++i) {
      if (i != 0) bilan.message += " ; ";
      bilan.message += "« " + fs::path(echecs_[i].photo).filename().string() + " » (" +
                       echecs_[i].raison + ")";
    }
  } else {
    bilan.reussi = true;
    bilan.message = k_message_fin;
  }
  obs_.message(bilan.message);
  obs_.fin(bilan);
  return bilan;
}

Status GenerationRun::ecrire(const PageSite& page) {
  if (arret_demande()) {
    return echec("Réalisation interrompue à votre demande ; les fichiers déjà écrits restent.");
  }
  return ecrire_page(page.chemin, page.texte);
}

Status GenerationRun::preparer() {
  auto& r = c_.reglages;
  c_.nb_miniatures = normaliser_nb_miniatures(r.Text5);
  r.Text5 = std::to_string(c_.nb_miniatures);
  c_.titre = sans_blancs(r.Titre_album);
  r.couleurs.taille_titre = normaliser_taille_titre(r.couleurs.taille_titre);

  if (r.Dir1.empty()) return echec("Aucun dossier de photos n'est choisi.");
  if (r.Dir2.empty()) return echec("Aucun dossier de pages web n'est choisi.");
  c_.rep_photos = avec_barre_finale(r.Dir1);
  c_.rep_web = avec_barre_finale(r.Dir2);

  auto photos = lister_photos(c_.rep_photos);
  if (!photos.ok()) return echec(photos.error());
  if (photos->empty()) {
    return echec("Le dossier des photos « " + c_.rep_photos + " » ne contient aucune photo JPEG.");
  }
  c_.photos = std::move(photos).value();

  std::error_code ec;
  if (!fs::is_directory(c_.rep_web, ec)) {
    return echec("Le dossier des pages web « " + c_.rep_web + " » n'existe pas ou n'est pas un dossier.");
  }

  // A copy written into the photo folder would replace its original.
  std::vector<std::string> dossiers_copies{"jpeg"};
  if (sans_cadre(r.Option1)) dossiers_copies.push_back("mini");
  if (avec_cadres(r.Option1)) dossiers_copies.push_back("minia");
  for (const auto& d : dossiers_copies) {
    if (meme_dossier(c_.rep_web + d, c_.rep_photos)) {
      return echec("Le dossier « " + c_.rep_web + d +
                   " » où les copies réduites sont écrites est le dossier des photos : les "
                   "originaux seraient remplacés. Choisissez un autre dossier de pages web.");
    }
  }

  // Two photos that give the same name: the later page and copies replace the earlier ones;
  // say so, since one photo then disappears from the album.
  std::map<std::string, std::size_t> par_page;
  std::map<std::string, std::size_t> par_nom;
  for (std::size_t i = 0; i < c_.photos.size(); ++i) {
    for (auto [table, nom, quoi] :
         {std::tuple{&par_page, c_.nom_page_de(i), "la même page"},
          std::tuple{&par_nom, c_.nom_affiche_de(i), "le même nom"}}) {
      auto [it, nouveau] = table->emplace(nom, i);
      if (!nouveau) {
        const std::string texte = "Attention : « " + c_.photos[it->second] + " » et « " +
                                  c_.photos[i] + " » donnent " + quoi + " « " + nom +
                                  " » : la seconde remplace la première.";
        avertissements_.push_back(texte);
        obs_.avertissement(texte);
        it->second = i;
      }
    }
  }

  // One resizer job per photo, all its sizes at once (largest first). A destination shared
  // by two photos is made only from the later one, as its page is.
  std::map<std::string, std::size_t> dernier;
  taches_.assign(c_.photos.size(), {});
  for (std::size_t i = 0; i < c_.photos.size(); ++i) {
    const std::string nom = c_.nom_affiche_de(i);
    auto& tache = taches_[i];
    tache.source = c_.rep_photos + c_.photos[i];
    tache.sorties.push_back({k_largeur_photo, c_.rep_web + "jpeg/" + nom});
    if (sans_cadre(r.Option1)) tache.sorties.push_back({k_largeur_miniature, c_.rep_web + "mini/" + nom});
    if (avec_cadres(r.Option1)) {
      tache.sorties.push_back({k_largeur_cadre_choix, c_.rep_web + "minia/" + nom});
    }
    for (const auto& s : tache.sorties) dernier[s.destination] = i;
  }
  for (std::size_t i = 0; i < taches_.size(); ++i) {
    auto& sorties = taches_[i].sorties;
    std::erase_if(sorties, [&](const SortieImage& s) { return dernier[s.destination] != i; });
  }
  soumise_.assign(c_.photos.size(), false);
  return succes();
}

Status GenerationRun::assurer_images(std::size_t i) {
  if (!dossiers_images_prets_) {
    // The job of a photo writes all its sizes at once, so every folder it writes into must
    // exist before the first job starts.
    const int format = c_.reglages.Option1;
    if (sans_cadre(format)) {
      if (auto s = creer_dossier(c_.rep_web + "mini"); !s.ok()) return s;
    }
    if (avec_cadres(format)) {
      if (auto s = creer_dossier(c_.rep_web + "minia"); !s.ok()) return s;
    }
    dossiers_images_prets_ = true;
  }
  if (soumise_.at(i)) return succes();
  soumise_[i] = true;
  if (taches_[i].sorties.empty()) {
    avancer(pas_par_photo(c_.reglages.Option1));
  } else if (auto s = pool_.soumettre(taches_[i]); !s.ok()) {
    return s;
  }
  pool_.recolter();
  return succes();
}

Status GenerationRun::copier_fond() {
  const auto& couleurs = c_.reglages.couleurs;
  if (!couleurs.fond_image) return succes();
  const std::string fond = couleurs.fichier_fond.empty()
                               ? c_.chemin_appli + "back/modele.gif"
                               : couleurs.fichier_fond;
  return copier_fichier(fond, c_.rep_web + "back.gif");
}

Status GenerationRun::etapes() {
  if (auto s = preparer(); !s.ok()) return s;
  const int format = c_.reglages.Option1;

  if (auto s = copier_fond(); !s.ok()) return s;

  obs_.message("Création du répertoire JPEG");
  if (auto s = creer_dossier(c_.rep_web + "jpeg"); !s.ok()) return s;
  c_.rep_jpeg = c_.rep_web + "jpeg/";

  progression_total_ = pas_par_photo(format) * static_cast<long>(c_.photos.size());
  progression_ = 0;
  obs_.progression(progression_, progression_total_);

  if (sans_cadre(format)) {
    if (auto s = etape_sans_cadre(); !s.ok()) return s;
  }
  if (avec_cadres(format)) {
    if (auto s = etape_cadres(); !s.ok()) return s;
  }
  // The background is copied once: the run works on its own snapshot of the settings, so a
  // second copy before the photo pages would copy the same file again.
  if (auto s = etape_pages_photos(); !s.ok()) return s;
  if (c_.reglages.diaporama) {
    if (auto s = etape_diaporama(); !s.ok()) return s;
  }
  return succes();
}

Status GenerationRun::etape_sans_cadre() {
  obs_.message("Création du sous-répertoire mini");
  if (auto s = creer_dossier(c_.rep_web + "mini"); !s.ok()) return s;
  c_.rep_mini = c_.rep_web + "mini/";
  obs_.message("création des pages miniatures ");
  const auto pages = pages_miniatures(c_);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (auto s = ecrire(pages[p]); !s.ok()) return s;
    for (std::size_t i = p * k_par_page; i < std::min(c_.photos.size(), (p + 1) * k_par_page); ++i) {
      if (auto s = assurer_images(i); !s.ok()) return s;
    }
  }
  return ecrire(page_debut(c_));
}

Status GenerationRun::etape_cadres() {
  obs_.message("création des pages miniatures");
  if (auto s = creer_dossier(c_.rep_web + "minia"); !s.ok()) return s;
  c_.rep_minia = c_.rep_web + "minia/";
  if (auto s = etape_son_bandeau(); !s.ok()) return s;
  if (auto s = etape_cadres_choix(); !s.ok()) return s;
  if (auto s = etape_page_cadres(); !s.ok()) return s;
  obs_.message("création page index ");
  return copier_fichier(c_.chemin_appli + "index.don", c_.rep_web + "index.html");
}

Status GenerationRun::etape_son_bandeau() {
  auto& couleurs = c_.reglages.couleurs;
  std::string* chemin = nullptr;
  const char* defaut = nullptr;
  switch (c_.reglages.Option3) {
    case k_son_wav: chemin = &couleurs.fichier_wav, defaut = "wav.don"; break;
    case k_son_mp3: chemin = &couleurs.fichier_mp3, defaut = "mp3.don"; break;
    case k_son_mid: chemin = &couleurs.fichier_mid, defaut = "mid.don"; break;
    default: break;
  }
  if (chemin != nullptr) {
    obs_.message("création fichier son ");
    if (chemin->empty()) *chemin = c_.chemin_appli + defaut;
    if (auto s = copier_fichier(*chemin, c_.rep_web + fichier_son_site(c_.reglages.Option3));
        !s.ok()) {
      return s;
    }
  }
  return ecrire(page_bandeau(c_, bandeau_son(c_)));
}

Status GenerationRun::etape_cadres_choix() {
  const std::vector<PageSite> cadres =
      c_.reglages.Check7 ? std::vector<PageSite>{g_framec(c_)} : n_framec(c_);
  const std::size_t par_cadre =
      c_.reglages.Check7 ? c_.photos.size() : static_cast<std::size_t>(c_.nb_miniatures);
  for (std::size_t f = 0; f < cadres.size(); ++f) {
    if (auto s = ecrire(cadres[f]); !s.ok()) return s;
    for (std::size_t i = f * par_cadre; i < std::min(c_.photos.size(), (f + 1) * par_cadre); ++i) {
      if (auto s = assurer_images(i); !s.ok()) return s;
    }
  }
  premiere_page_photo_ = echapper_html(c_.nom_page_de(0));
  return succes();
}

Status GenerationRun::etape_page_cadres() {
  obs_.message("création cadre photo ");
  return ecrire(g_framep(c_, premiere_page_photo_));
}

Status GenerationRun::etape_pages_photos() {
  obs_.message("création des pages photos ");
  std::vector<std::string> titres{entete_titres(c_.photos.size())};
  const bool lire = lecture_proprietes_utile(c_.reglages);
  for (std::size_t i = 0; i < c_.photos.size(); ++i) {
    const ProprietesPhoto lu = lire ? ex_if(c_.rep_photos + c_.photos[i]) : ProprietesPhoto{};
    const TextesPhoto textes = textes_photo(c_, i, lu);
    if (c_.reglages.titres_diaporama) titres.push_back(ligne_titre(textes.titre));
    obs_.message("création page photo " + c_.nom_affiche_de(i));
    if (auto s = ecrire(page_photo(c_, i, textes)); !s.ok()) return s;
    if (auto s = assurer_images(i); !s.ok()) return s;
  }
  return ecrire_lignes(c_.rep_web + "titre.dat", titres);
}

Status GenerationRun::etape_diaporama() {
  obs_.message("création cadres diaporama ");
  if (auto s = copier_fichier(c_.chemin_appli + "diaporama.don", c_.rep_web + "diaporama.html");
      !s.ok()) {
    return s;
  }
  if (auto s = ecrire(page_tour(c_)); !s.ok()) return s;
  if (auto s = ecrire(page_diaporama_php(c_)); !s.ok()) return s;
  // liste.dat names the copies that are in the jpeg folder now, so every image must be done.
  pool_.attendre_tout();
  auto images = lister_jpeg(c_.rep_jpeg, "le dossier");
  if (!images.ok()) return echec(images.error());
  obs_.message(std::to_string(images->size()));
  return ecrire_lignes(c_.rep_web + "liste.dat", images.value());
}

}  // namespace galerion
