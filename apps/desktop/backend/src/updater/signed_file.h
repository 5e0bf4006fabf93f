#pragma once

#include "updater/minisign.h"
#include "util/result.h"

namespace qm::updater {

// Checks the whole of an open file (the descriptor's offset untouched) against a minisign
// signature; the file is mapped, not copied.
Status verify_file(const MinisignPublicKey& key, const MinisignSignature& signature, int fd);

}  // namespace qm::updater
