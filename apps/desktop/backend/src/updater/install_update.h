#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "updater/install_target.h"
#include "updater/minisign.h"
#include "updater/relaunch.h"
#include "updater/update_decision.h"
#include "util/result.h"

namespace qm::updater {

inline constexpr std::uint64_t kMaxReleaseBytes = 512ull * 1024 * 1024;

// The answer to an install asked for while another one is at work.
inline constexpr char kInstallUnderWay[] = "An update is already being installed.";

struct InstallSteps {
  std::function<void(const std::string&)> log;  // one INFO line
  // Starts the installed version in place of this process; returns only on failure.
  std::function<Status(const NewVersion&)> relaunch;
  std::uint64_t max_bytes = kMaxReleaseBytes;
};

// Checks the signature's key and signed version, downloads the release into a private
// folder (0700) beside the target, checks those very bytes against the signature, keeps
// the current program beside the target, renames the release over the target and starts
// it. Until the rename the target is untouched; when the new version cannot be started,
// the previous one is put back at once, and when it starts but does not come up, the
// rollback watcher puts it back (see relaunch_program). One install runs at a time; another
// asked for meanwhile fails with kInstallUnderWay.
Status install_update(const FoundUpdate& update, const MinisignPublicKey& key,
                      const InstallTarget& target, const InstallSteps& steps);

}  // namespace qm::updater
