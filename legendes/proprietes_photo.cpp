#include "legendes/proprietes_photo.h"

#include <exception>

#include "legendes/choix_legendes.h"
#include "legendes/depot_xmp.h"

namespace galerion {

ProprietesPhoto proprietes_photo(const std::string& chemin, bool legendes_etendues) {
  if (!legendes_etendues) return ex_if(chemin);
  // As for ex_if: a photo never stops the run for its captions, even if memory runs out.
  try {
    const LegendesPhoto l = choisir_legendes(lire_sources(chemin, depot_xmp_exempi(), true));
    return {l.titre.texte, l.commentaire.texte, l.date.texte};
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace galerion
