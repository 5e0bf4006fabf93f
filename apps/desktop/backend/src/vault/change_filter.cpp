/*
 * Decides whether changes on disk deserve a `vault-changed` event. One qualifying path is enough
 * for a whole batch, and an overflowed batch passes without its paths being looked at, unless the
 * root itself lies inside ".quillmark".
 */
#include "vault/change_filter.h"

#include <algorithm>
#include <string_view>

#include "util/utf8.h"

namespace qm {

namespace {

// The size test comes first because the three-iterator `std::equal` would otherwise read past the
// end of a shorter `b`.
bool ascii_iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

bool has_quillmark_component(const std::filesystem::path& path) {
  return std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) {
    return ascii_iequals(part.native(), ".quillmark");
  });
}

}  // namespace

bool counts_as_task_change(const std::filesystem::path& path) {
  const std::string name = path.filename().native();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;  // no extension; ".md" is a name
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  if (!ascii_iequals(extension, "md")) return false;
  // A name that is not valid UTF-8 skips the conflict test, so it still counts even with
  // ".conflict-" in it.
  if (utf8::is_valid(name) && name.find(".conflict-") != std::string::npos) return false;
  return !has_quillmark_component(path);
}

bool batch_counts_as_change(const ChangeBatch& batch, const std::filesystem::path& root) {
  // After an overflow the paths are unknown; only a root inside ".quillmark" stays silent.
  if (batch.overflowed && !has_quillmark_component(root)) return true;
  return std::any_of(batch.paths.begin(), batch.paths.end(), counts_as_task_change);
}

}  // namespace qm
