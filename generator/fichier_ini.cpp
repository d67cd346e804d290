// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/fichier_ini.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"
#include "commun/texte.h"

namespace galerion {
namespace {

constexpr std::string_view k_fin_ligne = "\r\n";

// One line of the text, with its line ending apart so that kept lines stay byte for byte.
struct Ligne {
  std::string_view contenu;
  std::string_view fin;  // "\r\n", "\n" or "" for a last line without one
};

// "a\r\nb" gives {"a","\r\n"} and {"b",""}. An empty text gives no lines, and a text ending in
// "\n" gives no empty last line.
std::vector<Ligne> decouper(std::string_view texte) {
  std::vector<Ligne> lignes;
  std::size_t debut = 0;
  while (debut < texte.size()) {
    const std::size_t nl = texte.find('\n', debut);
    if (nl == std::string_view::npos) {
      lignes.push_back({texte.substr(debut), {}});
      break;
    }
    std::size_t fin_contenu = nl;
    // A "\r" counts as part of the line ending only when it sits directly before "\n". The
    // fin_contenu > debut test stops a bare "\n" line from looking back at the previous line's
    // last byte.
    if (fin_contenu > debut && texte[fin_contenu - 1] == '\r') --fin_contenu;
    lignes.push_back({texte.substr(debut, fin_contenu - debut),
                      texte.substr(fin_contenu, nl + 1 - fin_contenu)});
    debut = nl + 1;
  }
  return lignes;
}

std::string_view sans_blancs_vue(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool memes_noms(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded (adding 32 turns 'A' into 'a'). Every other byte, UTF-8
    // included, must match exactly.
    auto minuscule = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (minuscule(a[i]) != minuscule(b[i])) return false;
  }
  return true;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> nom_section(std::string_view contenu) {
  const std::string_view s = sans_blancs_vue(contenu);
  if (s.empty() || s.front() != '[') return std::nullopt;
  const std::size_t fermeture = s.find(']');
  if (fermeture == std::string_view::npos) return std::nullopt;
  // Blanks inside the brackets are dropped and anything after "]" is ignored, so "[ album ] ;x"
  // names "album".
  return sans_blancs_vue(s.substr(1, fermeture - 1));
}

struct CleValeur {
  std::string_view cle;
  std::string_view valeur;
};

std::optional<CleValeur> cle_valeur(std::string_view contenu) {
  const std::string_view s = sans_blancs_vue(contenu);
  if (s.empty() || s.front() == ';') return std::nullopt;
  // The split is at the first "=", so "a=b=c" gives key "a" and value "b=c". A line without "=" is
  // not a key line.
  const std::size_t egal = s.find('=');
  if (egal == std::string_view::npos) return std::nullopt;
  return CleValeur{sans_blancs_vue(s.substr(0, egal)), sans_blancs_vue(s.substr(egal + 1))};
}

// Where a key stands in the text: the line of the section header and of the key, and the
// last key line of the section (where a new key goes).
struct Position {
  std::optional<std::size_t> entete;
  std::optional<std::size_t> ligne_cle;
  // derniere_ligne starts at the header, so in a section with no keys a new key goes right after
  // the header.
  std::size_t derniere_ligne = 0;
};

Position chercher(const std::vector<Ligne>& lignes, std::string_view section,
                  std::string_view cle) {
  Position p;
  bool dedans = false;
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    if (const auto nom = nom_section(lignes[i].contenu)) {
      // Only the first section of that name counts, as for the key.
      if (p.entete) break;
      dedans = memes_noms(*nom, section);
      if (dedans) p.entete = p.derniere_ligne = i;
      continue;
    }
    if (!dedans) continue;
    if (const auto cv = cle_valeur(lignes[i].contenu)) {
      p.derniere_ligne = i;
      if (memes_noms(cv->cle, cle)) {
        p.ligne_cle = i;
        // The first matching key wins, even if the same key appears again later in the section.
        return p;
      }
    }
  }
  return p;
}

Result<std::string> lire_fichier(const std::string& fichier) {
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return echec("Impossible de lire " + fichier + " : " + raison_systeme(errno));
  std::string texte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // bad() reports a failure partway through reading; reaching the end of the file only sets eof,
  // which is expected here.
  if (in.bad()) return echec("Impossible de lire " + fichier + " : " + raison_systeme(errno));
  return texte;
}

}  // namespace

std::optional<std::string> valeur_ini(std::string_view texte, std::string_view section,
                                      std::string_view cle) {
  const std::vector<Ligne> lignes = decouper(texte);
  const Position p = chercher(lignes, section, cle);
  if (!p.ligne_cle) return std::nullopt;
  // cle_valeur cannot fail here, because chercher only records a line it has already parsed as
  // key=value.
  return std::string(cle_valeur(lignes[*p.ligne_cle].contenu)->valeur);
}

std::string avec_valeur_ini(std::string_view texte, std::string_view section, std::string_view cle,
                            std::string_view valeur) {
  const std::vector<Ligne> lignes = decouper(texte);
  const Position p = chercher(lignes, section, cle);
  const std::string nouvelle = std::string(cle) + "=" + std::string(valeur);

  std::string resultat;
  // The reserve is only an estimate that leaves room for a new key line and a possible new header;
  // the string still grows if it falls short.
  resultat.reserve(texte.size() + nouvelle.size() + section.size() + 8);
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    const Ligne& l = lignes[i];
    if (p.ligne_cle && i == *p.ligne_cle) {
      resultat += nouvelle;
      // The replaced line keeps its own original ending, so a "\n" line stays "\n".
      resultat += l.fin;
      continue;
    }
    resultat += l.contenu;
    resultat += l.fin;
    if (!p.ligne_cle && p.entete && i == p.derniere_ligne) {
      // If the section's last key is the file's last line and has no ending, one is added first so
      // the new key starts its own line.
      if (l.fin.empty()) resultat += k_fin_ligne;
      resultat += nouvelle;
      resultat += k_fin_ligne;
    }
  }
  if (!p.entete) {
    // A text that does not end in "\n" gets a line end first, so the new header does not join its
    // last line.
    if (!resultat.empty() && resultat.back() != '\n') resultat += k_fin_ligne;
    resultat += "[";
    resultat += section;
    resultat += "]";
    resultat += k_fin_ligne;
    resultat += nouvelle;
    resultat += k_fin_ligne;
  }
  return resultat;
}

std::vector<std::pair<std::string, std::string>> valeurs_section_ini(std::string_view texte,
                                                                     std::string_view section) {
  std::vector<std::pair<std::string, std::string>> valeurs;
  bool dedans = false;
  bool vue = false;
  for (const Ligne& l : decouper(texte)) {
    if (const auto nom = nom_section(l.contenu)) {
      // Only the first section of that name counts, as for a single key.
      if (vue) break;
      dedans = vue = memes_noms(*nom, section);
      continue;
    }
    if (!dedans) continue;
    if (const auto cv = cle_valeur(l.contenu)) {
      // A key repeated in the section, even in another letter case, keeps only its first value, as
      // in valeur_ini.
      const bool deja = std::any_of(valeurs.begin(), valeurs.end(),
                                    [&](const auto& v) { return memes_noms(v.first, cv->cle); });
      if (!deja) valeurs.emplace_back(std::string(cv->cle), std::string(cv->valeur));
    }
  }
  return valeurs;
}

std::optional<std::string> lire_texte_ini(const std::string& fichier) {
  Result<std::string> texte = lire_fichier(fichier);
  if (!texte) return std::nullopt;
  // Valid UTF-8 is returned as it is, and only other text is converted from Windows-1252. A
  // Windows-1252 text whose bytes happen to form valid UTF-8 is therefore read as UTF-8.
  if (est_utf8(*texte)) return std::move(texte).value();
  return depuis_cp1252(*texte);
}

std::string lire_ini(const std::string& fichier, std::string_view section, std::string_view cle,
                     const std::string& defaut) {
  const std::optional<std::string> texte = lire_texte_ini(fichier);
  if (!texte) return defaut;
  std::optional<std::string> valeur = valeur_ini(*texte, section, cle);
  return valeur ? std::move(*valeur) : defaut;
}

Status ecrire_ini(const std::string& fichier, std::string_view section,
                  const std::vector<EntreeIni>& entrees) {
  // Every entry is checked before the file is touched, so one bad entry leaves the file unchanged.
  // Keys also refuse "=", which would move the split point, and "[", which could make the line
  // read as a header.
  for (const EntreeIni& e : entrees) {
    if (e.valeur.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos ||
        e.cle.find_first_of(std::string_view("\r\n\0=[", 5)) != std::string::npos) {
      return echec("Valeur impossible à enregistrer dans " + fichier + " (clé " + e.cle +
                   ") : elle contient un saut de ligne");
    }
  }

  namespace fs = std::filesystem;
  std::error_code ec;
  const bool existe = fs::exists(fichier, ec);
  std::string texte;
  if (existe) {
    // An existing file that cannot be read is left alone: rewriting it would lose its other
    // sections.
    Result<std::string> ancien = lire_fichier(fichier);
    if (!ancien) return echec(ancien.error());
    texte = std::move(ancien).value();
    // An older Windows-1252 file becomes UTF-8 whole, so the file never mixes the two.
    if (!est_utf8(texte)) texte = depuis_cp1252(texte);
  }
  // Each entry is applied to the text left by the ones before it, so a key added by an earlier
  // entry is found and updated by a later entry with the same key.
  for (const EntreeIni& e : entrees) texte = avec_valeur_ini(texte, section, e.cle, e.valeur);

  // The one writer of the program: a unique temporary file renamed over the settings file.
  return ecrire_fichier(fichier, texte);
}

}  // namespace galerion
