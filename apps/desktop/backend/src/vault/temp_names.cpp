/*
 * Builds names for temporary files beside their target, telling processes apart by pid and calls
 * apart by an atomic counter.
 */
#include "vault/temp_names.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace qm {

namespace {

std::atomic<std::uint64_t> g_temp_counter{0};

}  // namespace

std::uint64_t next_temp_counter() {
  return g_temp_counter.fetch_add(1);
}

std::filesystem::path temp_sibling(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(next_temp_counter());
  name += ".tmp";
  // Staying in the target's folder keeps a later link or rename on one file system.
  return target.parent_path() / name;
}

}  // namespace qm
