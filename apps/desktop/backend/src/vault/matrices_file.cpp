/*
 * Reads the matrix list as raw text after checking its kind, size and encoding; only a missing
 * entry counts as having no list, and other obstacles are errors.
 */
#include "vault/matrices_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "util/utf8.h"
#include "vault/safe_file.h"
#include "vault/store_texts.h"
#include "vault/vault_path.h"

namespace qm {

Result<std::optional<std::string>> read_matrices_file(const std::filesystem::path& root) {
  if (auto folder = require_vault_folder(root); !folder) return fail(folder.error());
  auto path = vault_join(root, kMatrixListPath);
  if (!path) return fail(path.error());
  const std::string prefix = std::string(kMatrixListPath) + ": ";
  struct stat info {};
  // lstat does not follow links, so a link at this name is refused below even when it points to a
  // good file.
  if (::lstat(path->c_str(), &info) != 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return fail(prefix + errno_text(errno));
  }
  // Checked before reading: 262144 bytes still pass, 262145 do not.
  if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > kMatrixListLimit) {
    return fail(not_matrix_list_text());
  }
  auto fd = open_regular_for_read(*path);
  if (!fd) return fail(prefix + fd.error());
  auto bytes = read_up_to(fd->get(), kMatrixListLimit);
  if (!bytes) return fail(prefix + bytes.error());
  // It grew between the look and the read.
  if (bytes->size() > kMatrixListLimit) return fail(not_matrix_list_text());
  if (!utf8::is_valid(*bytes)) return fail(prefix + not_utf8_message());
  return std::optional<std::string>(std::move(*bytes));
}

}  // namespace qm
