// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "generator/pages_miniatures.h"

namespace galerion {
namespace {

// Checks that the footer parts carry the author's e-mail and site links, and that the first page
// includes them only while Check2 is set.
TEST(PiedAuteur, UneConstructionAvecSesAdressesLesEcrit) {
  ASSERT_TRUE(liens_auteur_disponibles());
  const PageTemplates& t = page_templates();
  RunContext c;
  c.rep_web = "/site/";
  c.photos = {"a.jpg"};
  const std::string pied = t.pied_email + t.pied_site + t.pied_portail;
  EXPECT_NE(pied.find("mailto:album@exemple.fr\">album@exemple.fr</a>"), std::string::npos);
  EXPECT_NE(pied.find("http://www.exemple.fr/index.html\">mon site web</a>"), std::string::npos);
  // With Check2 set, the three footer parts must appear joined in this order, right before
  // fin_page_pied.
  c.reglages.Check2 = true;
  EXPECT_NE(page_debut(c).texte.find(pied + t.fin_page_pied), std::string::npos);
  c.reglages.Check2 = false;
  // With Check2 cleared, no mailto link at all may remain in the page.
  EXPECT_EQ(page_debut(c).texte.find("mailto:"), std::string::npos);
}

}  // namespace
}  // namespace galerion
