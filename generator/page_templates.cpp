// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/page_templates.h"

#ifndef GALERION_AUTEUR_EMAIL
#define GALERION_AUTEUR_EMAIL ""
#endif
#ifndef GALERION_AUTEUR_SITE
#define GALERION_AUTEUR_SITE ""
#endif

namespace galerion {

const char* const k_auteur_email = GALERION_AUTEUR_EMAIL;
const char* const k_auteur_site = GALERION_AUTEUR_SITE;

// True when at least one address was set at build time; an empty string starts with its
// terminator.
bool liens_auteur_disponibles() { return k_auteur_email[0] != '\0' || k_auteur_site[0] != '\0'; }

const PageTemplates& page_templates() {
  // A function-local static is built on the first call, with thread-safe initialisation, and
  // shared afterwards.
  static const PageTemplates fragments;
  return fragments;
}

}  // namespace galerion
