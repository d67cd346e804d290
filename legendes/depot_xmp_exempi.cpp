// SPDX-License-Identifier: GPL-3.0-or-later
// The XMP store on Exempi. The toolkit under Exempi keeps global state (namespace registry,
// error slot), so every call goes through one lock.
#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

#include <iostream>
#include <memory>
#include <mutex>

#include "legendes/depot_xmp.h"

namespace galerion {
namespace {

struct LibererXmp {
  void operator()(XmpPtr x) const { xmp_free(x); }
};
struct LibererChaine {
  void operator()(XmpStringPtr s) const { xmp_string_free(s); }
};
using Xmp = std::unique_ptr<std::remove_pointer_t<XmpPtr>, LibererXmp>;
using Chaine = std::unique_ptr<std::remove_pointer_t<XmpStringPtr>, LibererChaine>;

std::mutex& verrou() {
  static std::mutex m;
  return m;
}

// Called with the lock held; the library stays initialised for the program's life.
bool initialiser() {
  static const bool pret = xmp_init();
  return pret;
}

// Exempi prints the toolkit's errors (in English: "Duplicate property or field node") on
// std::cerr, which nothing else of the program uses; the program says in its own words what
// it could not read. Held with the lock, like every call into the library.
class CerrMuet {
 public:
  CerrMuet() : avant_(std::cerr.rdbuf(nullptr)) {}
  ~CerrMuet() { std::cerr.rdbuf(avant_); }
  CerrMuet(const CerrMuet&) = delete;
  CerrMuet& operator=(const CerrMuet&) = delete;

 private:
  std::streambuf* avant_;
};

Chaine nouvelle_chaine() { return Chaine(xmp_string_new()); }

// A text that may be localised: the x-default entry, else the first one; a simple property
// (some writers forget the rdf:Alt) as it is.
std::string texte_localise(XmpPtr xmp, const char* schema, const char* nom) {
  Chaine langue = nouvelle_chaine(), valeur = nouvelle_chaine();
  if (xmp_get_localized_text(xmp, schema, nom, "", "x-default", langue.get(), valeur.get(),
                             nullptr)) {
    return xmp_string_cstr(valeur.get());
  }
  uint32_t options = 0;
  if (xmp_get_property(xmp, schema, nom, valeur.get(), &options) && XMP_IS_PROP_SIMPLE(options)) {
    return xmp_string_cstr(valeur.get());
  }
  return {};
}

std::string propriete(XmpPtr xmp, const char* schema, const char* nom) {
  Chaine valeur = nouvelle_chaine();
  uint32_t options = 0;
  if (xmp_get_property(xmp, schema, nom, valeur.get(), &options) && XMP_IS_PROP_SIMPLE(options)) {
    return xmp_string_cstr(valeur.get());
  }
  return {};
}

Xmp analyser(std::string_view paquet) {
  Xmp xmp(xmp_new_empty());
  if (!xmp) return nullptr;
  if (!paquet.empty() && !xmp_parse(xmp.get(), paquet.data(), paquet.size())) return nullptr;
  return xmp;
}

// Only the x-default entry is touched: the toolkit's SetLocalizedText would also rewrite the
// entry of another language when it is the only one, and that text belongs to someone else.
bool regler(XmpPtr xmp, const char* nom, const std::optional<std::string>& texte) {
  if (!texte) return true;
  const std::string entree = std::string(nom) + "[?xml:lang=\"x-default\"]";
  const bool present = xmp_get_property(xmp, NS_DC, entree.c_str(), nullptr, nullptr);
  if (texte->empty()) {
    if (!present) return true;
    if (!xmp_delete_property(xmp, NS_DC, entree.c_str())) return false;
    // An alternative left with no entry at all goes too.
    const std::string premiere = std::string(nom) + "[1]";
    if (!xmp_get_property(xmp, NS_DC, premiere.c_str(), nullptr, nullptr)) {
      xmp_delete_property(xmp, NS_DC, nom);
    }
    return true;
  }
  if (present) return xmp_set_property(xmp, NS_DC, entree.c_str(), texte->c_str(), 0);
  return xmp_set_localized_text(xmp, NS_DC, nom, "", "x-default", texte->c_str(), 0);
}

class DepotExempi final : public DepotXmp {
 public:
  std::optional<LegendesXmp> lire(std::string_view paquet) const override {
    const std::lock_guard<std::mutex> garde(verrou());
    const CerrMuet muet;
    if (!initialiser() || paquet.empty()) return std::nullopt;
    const Xmp xmp = analyser(paquet);
    if (!xmp) return std::nullopt;
    LegendesXmp l;
    l.titre = texte_localise(xmp.get(), NS_DC, "title");
    l.description = texte_localise(xmp.get(), NS_DC, "description");
    l.date_prise = propriete(xmp.get(), NS_EXIF, "DateTimeOriginal");
    l.date_creation = propriete(xmp.get(), NS_PHOTOSHOP, "DateCreated");
    return l;
  }

  Result<std::string> modifier(std::string_view existant, const std::optional<std::string>& titre,
                               const std::optional<std::string>& description) const override {
    const std::lock_guard<std::mutex> garde(verrou());
    const CerrMuet muet;
    if (!initialiser()) return echec("La bibliothèque XMP (Exempi) ne démarre pas");
    const Xmp xmp = analyser(existant);
    if (!xmp) return echec("son contenu n'est pas du XMP lisible");
    if (!regler(xmp.get(), "title", titre) || !regler(xmp.get(), "description", description)) {
      return echec("la bibliothèque XMP refuse le texte (erreur " +
                   std::to_string(xmp_get_error()) + ")");
    }
    Chaine sortie = nouvelle_chaine();
    if (!xmp_serialize(xmp.get(), sortie.get(), XMP_SERIAL_OMITPACKETWRAPPER, 0)) {
      return echec("la bibliothèque XMP ne peut pas l'écrire (erreur " +
                   std::to_string(xmp_get_error()) + ")");
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           std::string(xmp_string_cstr(sortie.get()), xmp_string_len(sortie.get()));
  }
};

}  // namespace

const DepotXmp& depot_xmp_exempi() {
  static const DepotExempi depot;
  return depot;
}

}  // namespace galerion
