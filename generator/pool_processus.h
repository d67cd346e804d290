// SPDX-License-Identifier: GPL-3.0-or-later
// The resizer pool on POSIX: each job starts the resizer program through the process starter
// (commun/processus.h: never through a shell, so no file name can change what runs), its
// standard error captured for the report.
#pragma once

#include <memory>
#include <string>

#include "generator/pool_redimensionneur.h"

namespace galerion {

// programme: full path of the resizer; max_simultanes: 0 means one per processor core.
std::unique_ptr<ResizerPool> creer_pool_processus(std::string programme,
                                                  unsigned max_simultanes = 0);

}  // namespace galerion
