/*
 * Saves export text so that the destination is replaced only once the content is completely
 * written and closed. Failures up to that point leave an existing export untouched, and the
 * temporary file is removed if writing, closing or renaming fails.
 */
#include "vault/export_file.h"

#include <unistd.h>

#include "util/utf8.h"
#include "vault/safe_file.h"
#include "vault/temp_names.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// "report.CSV" passes; ".csv" does not, since a leading dot starts a name and not an extension.
bool is_export_extension(const fs::path& destination) {
  const std::string name = destination.filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = name.substr(dot + 1);
  if (!utf8::is_valid(extension)) return false;
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return extension == "csv" || extension == "json";
}

}  // namespace

Status write_export_file(const fs::path& destination, std::string_view content) {
  if (!destination.is_absolute()) return fail("Export path must be absolute.");
  if (!is_export_extension(destination)) return fail(std::string(kExportFormatsText));
  auto created = create_exclusive([&](std::size_t) { return temp_sibling(destination); });
  if (!created) {
    return fail("write " + created.error().path.string() + ": " + created.error().cause);
  }
  const fs::path temp = created->path;
  auto written = write_all(created->fd.get(), content);
  // Closed even after a failed write, to release the descriptor. A close error counts as failure
  // because some file systems report lost writes only then.
  const int closed = created->fd.close_checked();
  if (!written || closed != 0) {
    ::unlink(temp.c_str());
    return fail("write " + temp.string() + ": " + (written ? errno_text(closed) : written.error()));
  }
  if (auto renamed = rename_replace(temp, destination); !renamed) {
    ::unlink(temp.c_str());
    return fail("save " + destination.string() + ": " + renamed.error());
  }
  return ok();
}

}  // namespace qm
