/*
 * Picks the size limit by path, one for the matrix list and one for everything else, and refuses
 * larger texts.
 */
#include "vault/write_limits.h"

#include "util/quoted_input.h"
#include "vault/matrices_file.h"
#include "vault/store_texts.h"
#include "vault/task_listing.h"
#include "vault/vault_path.h"

namespace qm {

Status check_write_size(std::string_view relative, std::string_view content) {
  if (same_vault_path(relative, kMatrixListPath)) {
    // Limits count bytes, not characters, and are inclusive: 262,144 bytes pass, 262,145 fail.
    if (content.size() <= kMatrixListLimit) return ok();
    return fail(std::string(kMatrixListPath) +
                " is larger than 256 KB, so the app leaves it unchanged.");
  }
  if (content.size() <= kTaskFileLimit) return ok();
  return fail(file_error_line(quoted_input(relative), too_large_message()));
}

}  // namespace qm
