#include "vault/vault_path.h"

#include <limits.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "util/unicode_text.h"
#include "util/utf8.h"
#include "util/utf8_lossy.h"
#include "vault/store_texts.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

std::vector<std::string_view> split_parts(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '/' || text[i] == '\\') {
      const std::string_view part = text.substr(start, i - start);
      if (!part.empty() && part != ".") parts.push_back(part);
      start = i + 1;
    }
  }
  return parts;
}

bool equals_ascii_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool is_reserved_device_name(std::string_view base) {
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (auto name : kPlain) {
    if (equals_ascii_ignoring_case(base, name)) return true;
  }
  if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
    const std::string_view stem = base.substr(0, 3);
    return equals_ascii_ignoring_case(stem, "COM") || equals_ascii_ignoring_case(stem, "LPT");
  }
  return false;
}

// Names that another system cannot hold or that mean a device there, so a synced folder
// stays portable; also any name carrying U+0000, which would cut the path at the system call,
// and any name longer than a file name may be.
bool is_unsafe_name(std::string_view raw) {
  if (raw == "..") return true;
  if (raw.size() > NAME_MAX) return true;
  if (raw.find('\0') != std::string_view::npos) return true;
  const std::string name = utf8::to_valid(raw);
  if (name.find(':') != std::string::npos) return true;
  if (name.back() == ' ' || name.back() == '.') return true;
  const std::string_view base = unicode::trim_end(std::string_view(name).substr(0, name.find('.')));
  return is_reserved_device_name(base);
}

// Whether `path` lies at or below `root`, component by component.
bool starts_with_components(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

std::optional<fs::path> real_path(const fs::path& path, int& error) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    error = errno;
    return std::nullopt;
  }
  fs::path result(resolved);
  std::free(resolved);
  return result;
}

bool is_link(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Whether an entry on the way from the root to the joined path is a link (or cannot be
// examined, which the full test then settles). Stops at the first missing entry.
bool has_link_below(const fs::path& root, const std::vector<std::string_view>& parts) {
  std::string path = root.native();
  for (auto part : parts) {
    if (!path.ends_with('/')) path += '/';
    path.append(part);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno != ENOENT && errno != ENOTDIR;
    if (S_ISLNK(info.st_mode)) return true;
  }
  return false;
}

}  // namespace

Result<fs::path> vault_join(const fs::path& root, std::string_view relative) {
  if (!relative.empty() && relative.front() == '/') {
    return fail(path_must_be_relative_text(relative));
  }
  const auto parts = split_parts(relative);
  const bool leading_separator = !relative.empty() && relative.front() == '\\';
  const bool drive_prefix =
      relative.size() >= 2 && relative[1] == ':' &&
      ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z'));
  if (leading_separator || drive_prefix) return fail(unsafe_component_text(relative));
  fs::path joined = root;
  for (auto part : parts) {
    if (is_unsafe_name(part)) return fail(unsafe_component_text(relative));
    joined /= fs::path(std::string(part));
  }

  // Fast path: when no existing entry below the root is a link, the path cannot leave it.
  if (!has_link_below(root, parts)) return joined;

  int error = 0;
  const auto real_root = real_path(root, error);
  if (!real_root) return joined;
  fs::path probe = joined;
  for (;;) {
    if (const auto resolved = real_path(probe, error)) {
      if (!starts_with_components(*resolved, *real_root)) {
        return fail(leaves_through_link_text(joined.string()));
      }
      return joined;
    }
    // A dangling link says nothing about where a write through it would land.
    if (is_link(probe)) return fail(leaves_through_link_text(joined.string()));
    const fs::path parent = probe.parent_path();
    if (parent.empty() || parent == probe) return joined;
    probe = parent;
  }
}

bool is_task_file_path(std::string_view relative) {
  const auto parts = split_parts(relative);
  if (parts.size() < 2) return false;
  if (!equals_ascii_ignoring_case(parts.front(), "Tasks") &&
      !equals_ascii_ignoring_case(parts.front(), "Archive")) {
    return false;
  }
  const std::string_view last = parts.back();
  // Hidden names are never listed, so a task written there could not be seen again.
  if (last.starts_with('.')) return false;
  const std::size_t characters =
      utf8::is_valid(last) ? utf8::scalar_count(last) : utf8::scalar_count(utf8::to_valid(last));
  return characters > 3 && equals_ascii_ignoring_case(last.substr(last.size() - 3), ".md");
}

std::string vault_path_key(std::string_view relative) {
  std::string text(relative);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  std::string_view rest = text;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  return unicode::to_lower(utf8::to_valid(rest));
}

bool same_vault_path(std::string_view a, std::string_view b) {
  return vault_path_key(a) == vault_path_key(b);
}

std::string vault_relative_bytes(const fs::path& folder, const fs::path& path) {
  fs::path rest = path;
  if (starts_with_components(path, folder)) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f) {
      if (!f->empty()) ++p;
    }
    rest.clear();
    for (; p != path.end(); ++p) rest /= *p;
  }
  std::string out;
  for (const auto& part : rest) {
    const std::string name = part.string();
    if (name.empty() || name == "/" || name == "." || name == "..") continue;
    if (!out.empty()) out += '/';
    out += name;
  }
  return out;
}

std::string vault_relative_path(const fs::path& folder, const fs::path& path) {
  return utf8::to_valid(vault_relative_bytes(folder, path));
}

Result<fs::path> require_vault_folder(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder;
  return fail(folder_gone_text(folder.string()));
}

}  // namespace qm
