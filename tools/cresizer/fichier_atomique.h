// Writes an output so that it is never seen half-made: the bytes go to a hidden temporary
// file in the destination's own folder (same file system, so the rename is atomic) and the
// file is renamed over the destination only once complete. A failure leaves any previous
// copy untouched, and an interrupting signal removes the temporary file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "generator/result.h"

namespace cresizer {

// Installs the handlers that remove the temporary file on SIGINT, SIGTERM and SIGHUP.
void installer_nettoyage_signaux();

galerion::Status ecrire_atomiquement(const std::string& destination,
                                     std::span<const std::uint8_t> octets);

}  // namespace cresizer
