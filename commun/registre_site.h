// SPDX-License-Identifier: GPL-3.0-or-later
// The name of the site's record of the files the program wrote there (kept at the top of the
// site folder): the run writes and reads it, the publisher leaves it home.
#pragma once

namespace galerion {

inline constexpr const char* k_registre_site = ".galerion-fichiers";

}  // namespace galerion
