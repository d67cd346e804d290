// SPDX-License-Identifier: GPL-3.0-or-later
// galerion-cli: the album generation from the command line, with the window's defaults, so
// that the same choices give the same site as the window.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/observateur_terminal.h"
#include "cli/publication_cli.h"
#include "colour/choix_medias.h"
#include "commun/raison_systeme.h"
#include "commun/texte.h"
#include "generator/album_settings.h"
#include "generator/dossier_programme.h"
#include "generator/dossier_site.h"
#include "generator/formats_pages.h"
#include "generator/generation_run.h"
#include "generator/page_templates.h"
#include "generator/photos_trouvees.h"
#include "generator/pool_processus.h"
#include "generator/regles_fenetre.h"
#include "generator/regles_reglages.h"

namespace {

using namespace galerion;

// The help, before and after the options that quote a range or a default of the core.
constexpr const char* k_usage_debut =
    "Utilisation : galerion-cli --photos DOSSIER --web DOSSIER [options]\n"
    "Crée un album photo web (pages, miniatures, diaporama) à partir des photos et des\n"
    "vidéos d'un dossier : photos JPEG (.jpg, .jpeg), HEIC/HEIF des téléphones (.heic,\n"
    ".heif, .hif), AVIF (.avif), PNG (.png), WebP (.webp) et GIF (.gif, la première image\n"
    "d'un GIF animé), vidéos MP4, MOV, M4V, 3GP et 3G2 (.mp4, .mov, .m4v, .3gp, .3g2), en\n"
    "majuscules ou en minuscules ; chaque fichier est lu selon son contenu (un PNG nommé\n"
    ".jpeg reste un PNG). Les copies des photos sont toujours des JPEG (IMG_0001.HEIC et\n"
    "IMG_0001.PNG y deviennent IMG_0001.JPG) ; chaque vidéo a une image d'affiche, des\n"
    "miniatures marquées d'un triangle de lecture et une version web en H.264/AAC (MP4)\n"
    "faite par ffmpeg. Une vidéo MOV qui porte le nom d'une photo est la partie animée\n"
    "d'une Live Photo : elle n'est pas publiée, sauf avec --videos-live. Le dossier des\n"
    "pages web est créé s'il n'existe pas.\n"
    "\n"
    "Options :\n"
    "  --photos DOSSIER          dossier des photos (obligatoire)\n"
    "  --web DOSSIER             dossier où le site est écrit (obligatoire)\n"
    "  --titre TEXTE             titre de l'album (« Mes dernières vacances »)\n"
    "  --format F[,F...]         cadres, sans-cadre, les-deux ou adaptatif (téléphone,\n"
    "                            tablette, ordinateur), seuls ou ensemble : cadres,adaptatif\n"
    "                            (cadres)\n";
// The closing part of the help: the options without a range or default taken from the core, then
// the exit codes, which match main's returns (0 success, 1 a photo missing or a write failure, 2 a
// usage error or files to replace without --remplacer).
constexpr const char* k_usage_fin =
    "  --nom-minuscule           nom des fichiers en minuscules (majuscules sinon)\n"
    "  --ext-minuscule           extension des fichiers en minuscules\n"
    "  --lien-original URL       lien FTP vers les photos originales\n"
    "  --lien-resolution URL     lien FTP vers les photos en meilleure résolution\n"
    "  --sans-retour-index       pas de lien « retour page index »\n"
    "  --sans-liens-auteur       pas de liens de l'auteur du logiciel\n"
    "  --sans-titre              les pages photos n'affichent pas le titre\n"
    "  --sans-commentaire        les pages photos n'affichent pas le commentaire\n"
    "  --sans-date               les pages photos n'affichent pas la date\n"
    "  --diaporama-noms          le diaporama affiche le nom des fichiers, pas les titres\n"
    "  --legendes-xp-seules      lit titres et commentaires dans XPTitle/XPComment seulement,\n"
    "                            pas dans le XMP, l'IPTC ni les fichiers .xmp\n"
    "  --videos-live             publie aussi les vidéos des Live Photos (un .MOV qui porte\n"
    "                            le nom d'une photo)\n"
    "  --remplacer               remplace les fichiers du dossier du site que Galerion n'a\n"
    "                            pas écrits et qu'il doit écrire (index.html...) ; sans\n"
    "                            cette option, la réalisation s'arrête et les nomme\n"
    "  --detail                  affiche chaque étape du travail\n"
    "  --version                 affiche la version et la licence\n"
    "  --help                    affiche cette aide\n"
    "\n"
    "Code de sortie : 0 quand toutes les photos du dossier sont dans le site et que tous les\n"
    "fichiers sont écrits (les avertissements, par exemple une photo renommée parce que son\n"
    "nom se confondait avec celui d'une autre, sont rappelés à la fin) ; 1 quand une photo\n"
    "manque au site ou qu'un fichier n'a pas pu être écrit ; 2 pour une erreur d'utilisation\n"
    "(une option inconnue ou invalide, un dossier des photos absent, un dossier du site qui\n"
    "est le dossier des photos ou s'y trouve, des fichiers à remplacer sans --remplacer).\n"
    "L'avancement et les messages vont sur la sortie d'erreur, le bilan final sur la sortie\n"
    "standard.\n";

// GALERION_VERSION must be a string literal known at build time, since it is joined to the
// neighbouring literals by the compiler.
constexpr const char* k_version =
    "galerion-cli " GALERION_VERSION
    "\n"
    "Logiciel libre sous licence GNU GPL version 3 ou ultérieure (GPL-3.0-or-later) : vous "
    "pouvez le redistribuer et le modifier ; il est fourni sans aucune garantie.\n";

// Shown after an invalid --couleur-fond or --couleur-texte value, as the list of what is accepted.
constexpr const char* k_valeurs_couleur = "six chiffres hexadécimaux RRGGBB, comme C0C0C0";

// The banner's sounds by their names on the command line.
constexpr std::pair<const char*, int> k_sons[] = {
    {"aucun", k_son_aucun}, {"wav", k_son_wav}, {"mp3", k_son_mp3}, {"mid", k_son_mid}};
// Written by hand, not built from k_sons, so it must list the same names as that table; it is
// shown both in the help and after an invalid --son value.
constexpr const char* k_valeurs_son = "aucun, wav, mp3 ou mid";

// The reverse of the --son lookup: from the sound number to its command line name, or an empty
// string for a number not in k_sons, in which case the help shows empty parentheses.
std::string nom_son(int option3) {
  for (const auto& [nom, son] : k_sons) {
    if (son == option3) return nom;
  }
  return {};
}

// The defaults quoted in the help are read from a default-constructed AlbumSettings, the same
// object main starts from, so the help and a run without options agree.
std::string aide() {
  const AlbumSettings d;
  // Appends ", ", the rule's range as etendue writes it, then the default in parentheses and the
  // end of the line.
  const auto nombre = [](const RegleNombre& regle, const std::string& defaut) {
    return ", " + etendue(regle) + " (" + defaut + ")\n";
  };
  // The parentheses make the first sum a std::string (literal plus std::string) before it meets
  // k_usage_debut, because adding a const char* to a literal is pointer arithmetic and would not
  // compile; every later + then appends to that std::string.
  return k_usage_debut +
         ("  --miniatures N            miniatures par cadre de choix" +
          nombre(k_regle_miniatures, d.Text5)) +
         "  --un-seul-cadre           toutes les miniatures dans un seul cadre de choix\n"
         "  --diaporama               ajoute le diaporama (diaporama.html, PHP)\n"
         "  --duree S                 secondes par photo du diaporama" +
         nombre(k_regle_duree_diaporama, d.Text6) +
         "  --son S                   son du bandeau : " + k_valeurs_son + " (" +
         nom_son(d.Option3) +
         ")\n"
         "  --fichier-son FICHIER     fichier son à utiliser à la place du son fourni\n"
         "  --fond FICHIER.gif        image d'arrière-plan (back/modele.gif du programme)\n"
         "  --sans-fond-image         pas d'image d'arrière-plan, la couleur seule\n"
         "  --couleur-fond RRGGBB     couleur du fond (" +
         d.couleurs.couleur_fond_html +
         ")\n"
         "  --couleur-texte RRGGBB    couleur du titre (" +
         d.couleurs.couleur_texte_html +
         ")\n"
         "  --taille-titre N          taille du titre dans le bandeau" +
         nombre(k_regle_taille_titre, d.couleurs.taille_titre) + k_usage_fin;
}

// The message goes to standard error with a hint to --help; the returned 2 is the usage exit
// status, so callers write return erreur_usage(...).
int erreur_usage(const std::string& message) {
  std::fprintf(stderr, "galerion-cli : %s\nEssayez « galerion-cli --help ».\n", message.c_str());
  return 2;
}

// Exactly six hexadecimal digits in either case, with no leading '#': "c0c0c0" passes, "#C0C0C0"
// (seven characters) and "C0C0C" fail. The cast to unsigned char keeps std::isxdigit defined for
// bytes above 127.
bool couleur_valide(const std::string& texte) {
  if (texte.size() != 6) return false;
  for (char ch : texte) {
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
  }
  return true;
}

}  // namespace

// The publishing options are taken out of argv first; the rest are applied in order to the
// settings; then either an existing site is only published, or the folders are checked, the site
// folder is created, the run is made and, if it went well, the site is published.
int main(int argc, char** argv) {
  // Starts with the settings' defaults; each option changes only the fields it names.
  AlbumSettings r;
  // Kept aside until every option is read, because the sound's registration depends on the final
  // --son choice, which may come after --fichier-son.
  std::string fichier_son;
  // The command line never asks: a first site may go beside other files; a file the program
  // did not write is replaced only with --remplacer.
  AccordDossierSite accord{.remplacer = false, .dossier_occupe = true};
  bool detail = false;
  OptionsPublicationCli publication;
  // extraire_options_publication removes its options and their values from argv and shrinks argc,
  // so the loop below never sees them as unknown; its refusals are usage errors, exit status 2.
  if (std::string erreur; !extraire_options_publication(argc, argv, publication, erreur)) {
    return erreur_usage(erreur);
  }

  using Action = std::function<bool(const std::string&)>;
  // Each option that takes a value, and what it takes, said when a value is refused.
  struct OptionValeur {
    Action action;
    std::string valeurs = {};  // empty: no list of what it takes
  };
  // Each action stores its value and returns false to refuse it; "r.Dir1 = v, true" uses the comma
  // operator to assign and then yield true.
  const std::map<std::string, OptionValeur> avec_valeur{
      {"--photos", {[&](const std::string& v) { return r.Dir1 = v, true; }}},
      {"--web", {[&](const std::string& v) { return r.Dir2 = v, true; }}},
      {"--titre", {[&](const std::string& v) { return r.Titre_album = v, true; }}},
      {"--format",
       {[&](const std::string& v) {
          if (!choisir_formats(v, r)) return false;
          // As the window, which shows its own count in the disabled box for the frameless
          // format.
          if (format_sans_cadre(r) && !format_cadres(r)) {
            std::optional<ChoixCadres> gardes;
            // A --miniatures given later still wins, since options apply in order; one given
            // earlier is overwritten by this count.
            r.Text5 = choix_cadres_pour_format(k_format_sans_cadre, {}, gardes).text5;
          }
          return true;
        },
        "cadres, sans-cadre, les-deux ou adaptatif, seuls ou plusieurs séparés par des virgules "
        "(cadres,adaptatif)"}},
      {"--miniatures",
       {[&](const std::string& v) {
          // The && short-circuits, so Text5 is set only when nombre_admis accepts the text; a
          // refused value ends the program with a usage error anyway.
          return nombre_admis(k_regle_miniatures, v) && (r.Text5 = v, true);
        },
        valeurs_possibles(k_regle_miniatures)}},
      {"--duree",
       {[&](const std::string& v) {
          // Only a plain number: the text goes as it is into the slideshow's refresh delay.
          return nombre_admis(k_regle_duree_diaporama, v) && (r.Text6 = v, true);
        },
        valeurs_possibles(k_regle_duree_diaporama)}},
      {"--son",
       {[&](const std::string& v) {
          // Names are compared exactly: "wav" is accepted, "WAV" is refused.
          for (const auto& [nom, son] : k_sons) {
            if (v == nom) return r.Option3 = son, true;
          }
          return false;
        },
        k_valeurs_son}},
      {"--fichier-son", {[&](const std::string& v) { return fichier_son = v, true; }}},
      {"--fond", {[&](const std::string& v) {
         // --fond also turns the background image on, so of --fond and --sans-fond-image the one
         // given last decides.
         return (r.couleurs.fichier_fond = v, r.couleurs.fond_image = true, true);
       }}},
      {"--couleur-fond",
       {[&](const std::string& v) {
          // Stored in upper case, so "c0c0c0" and "C0C0C0" give the same colour text in the pages.
          return couleur_valide(v) && (r.couleurs.couleur_fond_html = en_majuscules(v), true);
        },
        k_valeurs_couleur}},
      {"--couleur-texte",
       {[&](const std::string& v) {
          return couleur_valide(v) && (r.couleurs.couleur_texte_html = en_majuscules(v), true);
        },
        k_valeurs_couleur}},
      {"--taille-titre",
       {[&](const std::string& v) {
          return nombre_admis(k_regle_taille_titre, v) && (r.couleurs.taille_titre = v, true);
        },
        valeurs_possibles(k_regle_taille_titre)}},
      {"--lien-original",
       {[&](const std::string& v) { return r.Check5 = true, r.Text1 = v, true; }}},
      {"--lien-resolution",
       {[&](const std::string& v) { return r.Check6 = true, r.Text2 = v, true; }}},
  };
  // Flags that take no value; repeating one changes nothing, and none can be undone by a later
  // option. The file name options clear Check3/Check4 because upper case is the default.
  const std::map<std::string, std::function<void()>> sans_valeur{
      {"--un-seul-cadre", [&] { r.Check7 = true; }},
      {"--diaporama", [&] { r.diaporama = true; }},
      {"--sans-fond-image", [&] { r.couleurs.fond_image = false; }},
      {"--nom-minuscule", [&] { r.Check3 = false; }},
      {"--ext-minuscule", [&] { r.Check4 = false; }},
      {"--sans-retour-index", [&] { r.Check1 = false; }},
      {"--sans-liens-auteur", [&] { r.Check2 = false; }},
      {"--sans-titre", [&] { r.photo_titre = false; }},
      {"--sans-commentaire", [&] { r.photo_commentaire = false; }},
      {"--sans-date", [&] { r.Photo_date = false; }},
      {"--diaporama-noms", [&] { r.titres_diaporama = false; }},
      {"--legendes-xp-seules", [&] { r.legendes_etendues = false; }},
      {"--videos-live", [&] { r.videos_live = true; }},
      {"--remplacer", [&] { accord.remplacer = true; }},
      {"--detail", [&] { detail = true; }},
  };

  // Options come in any order and a later value replaces an earlier one. --help and --version end
  // the program at once with status 0, before the options after them are read.
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Both parts of the help are printed: the generation's and the publishing's.
    if (option == "--help" || option == "-h") {
      std::fputs(aide().c_str(), stdout);
      std::fputs(aide_publication().c_str(), stdout);
      return 0;
    }
    if (option == "--version") {
      std::fputs(k_version, stdout);
      return 0;
    }
    // Flags are looked up first; anything else must be an option that takes a value.
    if (auto it = sans_valeur.find(option); it != sans_valeur.end()) {
      it->second();
      continue;
    }
    auto it = avec_valeur.find(option);
    if (it == avec_valeur.end()) return erreur_usage("option inconnue « " + option + " »");
    // An option that takes a value cannot be the last word of the line.
    if (i + 1 >= argc) return erreur_usage("il manque la valeur de « " + option + " »");
    // The next word is taken as the value even when it starts with "--": "--titre --detail" makes
    // the title "--detail".
    const std::string valeur = argv[++i];
    if (!it->second.action(valeur)) {
      std::string texte = "valeur invalide pour « " + option + " » : « " + valeur + " »";
      // The list of accepted values is added only for options that have one.
      if (!it->second.valeurs.empty()) texte += " (valeurs possibles : " + it->second.valeurs + ")";
      return erreur_usage(texte);
    }
  }
  // With --web and --publier but no --photos, no generation is made: the existing site folder is
  // published and its exit status returned.
  if (r.Dir1.empty() && !r.Dir2.empty() && publication.demandee) {
    return publier_site_cli(r.Dir2, publication);
  }
  if (r.Dir1.empty() || r.Dir2.empty()) {
    return erreur_usage("les options --photos et --web sont obligatoires");
  }
  // The error_code form makes an unreadable or missing path a plain false instead of an exception.
  if (std::error_code ec; !std::filesystem::is_directory(r.Dir1, ec)) {
    return erreur_usage("le dossier des photos « " + r.Dir1 +
                        " » n'existe pas ou n'est pas un dossier");
  }
  // refus_dossier_site gives a message when the site folder cannot be used with this photos
  // folder, such as the photos folder itself or a folder inside it.
  if (const auto refus = refus_dossier_site(r.Dir2, r.Dir1)) return erreur_usage(*refus);
  // Registered only after every option is applied, so the final --son choice and colour settings
  // are the ones enregistrer_son sees.
  if (!fichier_son.empty()) {
    // As the window's chooser: the file goes with the chosen kind, or, with no sound
    // chosen, its extension decides.
    const ResultatSon son = enregistrer_son(r.Option3, fichier_son, r.couleurs);
    if (!son.enregistre) return erreur_usage("type de fichier son inconnu : « " + fichier_son + " »");
    r.Option3 = son.option3;
  }

  // Unlike the checks above, a failure here is not a usage error, so the status is 1.
  const auto programme = dossier_programme();
  if (!programme.ok()) {
    std::fprintf(stderr, "galerion-cli : %s\n", programme.error().c_str());
    return 1;
  }
  // The folders this command creates for the site, deepest first: a run that fails before
  // writing anything takes them away again.
  std::vector<std::filesystem::path> crees;
  // Walks from the site folder up to the first path that exists and records each missing folder on
  // the way: with /a existing and --web /a/b/c, crees becomes /a/b/c then /a/b.
  for (auto p = std::filesystem::absolute(r.Dir2).lexically_normal(); !p.empty();
       p = p.parent_path()) {
    std::error_code ec_existe;
    // A path with a trailing slash, such as /a/b/, has an empty file name; stepping to its parent
    // /a/b tests and records the folder itself.
    if (p.filename().empty()) p = p.parent_path();
    // symlink_status makes a symbolic link count as existing even when it points nowhere, so it is
    // never recorded for removal; reaching the root, whose parent is itself, also ends the walk.
    if (std::filesystem::exists(std::filesystem::symlink_status(p, ec_existe)) ||
        p == p.parent_path()) {
      break;
    }
    crees.push_back(p);
  }
  std::error_code ec;
  // Creates every missing level at once; the error_code form turns a failure into a message and
  // status 1.
  std::filesystem::create_directories(r.Dir2, ec);
  if (ec) {
    std::fprintf(stderr, "galerion-cli : impossible de créer le dossier « %s » : %s\n",
                 r.Dir2.c_str(), raison_systeme(ec).c_str());
    return 1;
  }

  // The progress counts steps, and pas_par_photo gives how many steps make one photo for the
  // chosen format; the redrawn bar is used only when standard error is a terminal.
  ObservateurTerminal observateur(pas_par_photo(r.Option1), detail, stderr, stdout,
                                  isatty(STDERR_FILENO) != 0);
  // How many photos the run takes, on a line of its own before the run's progress. A folder
  // that cannot be read or holds none is the run's own message.
  if (const auto inventaire = inventorier_medias(avec_barre_finale(r.Dir1), r.videos_live);
      inventaire.ok() && !inventaire->noms.empty()) {
    std::fprintf(
        stderr, "%s\n",
        annonce_photos_trouvees(*inventaire, avec_barre_finale(r.Dir1), k_pour_publier_live)
            .c_str());
  }
  // Only when author links are wanted and the format is not the frames one; the note goes through
  // the observer so it does not break the progress line.
  if (r.Check2 && r.Option1 != k_format_cadres && !liens_auteur_disponibles()) {
    observateur.avertissement(
        "Note : cette version du programme n'a pas d'adresses de son auteur : page00.html n'en "
        "contient pas.");
  }
  auto pool = creer_pool_processus(programme.value() + "cresizer");
  GenerationRun run(r, programme.value(), observateur, *pool);
  // The replacement rules must be given before executer, which decides from them whether to stop
  // on files it did not write.
  run.accorder(accord);
  const Bilan bilan = run.executer();
  // The run named the files it would have to replace; this is a usage error (status 2) and returns
  // before the folder cleanup below.
  if (!bilan.a_remplacer.empty()) {
    std::fputs("galerion-cli : ajoutez --remplacer pour remplacer ces fichiers par ceux du site.\n",
               stderr);
    return 2;
  }
  if (!bilan.reussi) {
    // remove() takes only empty folders: what the run wrote stays.
    for (const auto& p : crees) {
      std::error_code ignore;
      if (!std::filesystem::remove(p, ignore)) break;
    }
    return 1;
  }
  // Publishing happens only after a successful run, and its status becomes the program's.
  return publication.demandee ? publier_site_cli(r.Dir2, publication) : 0;
}
