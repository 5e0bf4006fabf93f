#pragma once

#include "updater/minisign.h"
#include "util/result.h"

namespace qm::updater {

// Checks the bytes of an open file (read from its start, the descriptor's offset
// untouched) against a minisign signature: a prehashed signature streams the file, a
// legacy one maps it.
Status verify_file(const MinisignPublicKey& key, const MinisignSignature& signature, int fd);

}  // namespace qm::updater
