#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "updater/install_target.h"
#include "updater/minisign.h"
#include "updater/update_decision.h"
#include "util/result.h"

namespace qm::updater {

inline constexpr std::uint64_t kMaxReleaseBytes = 512ull * 1024 * 1024;

struct InstallSteps {
  std::function<void(const std::string&)> log;  // one INFO line
  // Starts the installed version in place of this process; returns only on failure.
  std::function<Status(const std::filesystem::path&)> relaunch;
  std::uint64_t max_bytes = kMaxReleaseBytes;
};

// Downloads the release into a private folder (0700) beside the target, checks those very
// bytes against the signature and its signed version, renames them over the target and
// starts them. Until the rename the target is untouched; when the new version cannot be
// started, the previous one is put back.
Status install_update(const FoundUpdate& update, const MinisignPublicKey& key,
                      const InstallTarget& target, const InstallSteps& steps);

}  // namespace qm::updater
