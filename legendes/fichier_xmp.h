// SPDX-License-Identifier: GPL-3.0-or-later
// The sidecar file of a photo: "NAME.ext.xmp" beside it (the name darktable and digiKam use),
// else "NAME.xmp". The caption window writes only "NAME.ext.xmp" and never the photo itself.
#pragma once

#include <optional>
#include <string>

#include "commun/resultat.h"
#include "legendes/depot_xmp.h"

namespace galerion {

// "NAME.ext.xmp": the sidecar the window writes.
std::string fichier_xmp_de(const std::string& photo);

// The sidecar that exists for the photo ("NAME.ext.xmp", else "NAME.xmp"); nullopt when none.
std::optional<std::string> fichier_xmp_present(const std::string& photo);

// The bytes of a sidecar, or a French message naming it.
Result<std::string> lire_fichier_xmp(const std::string& chemin);

// Sets the photo's title and comment (dc:title and dc:description, x-default) in its sidecar
// "NAME.ext.xmp": nullopt leaves a text as it is, an empty text removes it. The sidecar is made
// when absent, from "NAME.xmp" when that one exists; every other property is kept. The message
// of a failure names the sidecar.
Status ecrire_legendes_xmp(const std::string& photo, const std::optional<std::string>& titre,
                           const std::optional<std::string>& commentaire, const DepotXmp& depot);

}  // namespace galerion
