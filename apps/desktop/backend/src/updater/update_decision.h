#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "updater/update_feed.h"
#include "util/result.h"

namespace qm::updater {

// A newer release the feed offers for this program.
struct FoundUpdate {
  std::string version;  // the announced version, without a leading "v"
  std::string notes;
  FeedDownload download;
};

// What a feed document offers: nothing when its version is not newer than `current`.
Result<std::optional<FoundUpdate>> update_in_feed(std::string_view feed_text,
                                                  std::string_view current,
                                                  std::span<const std::string_view> platform_keys);

// The trusted comment of a verified signature must state the version it was signed for,
// and that version must be the announced one.
Status check_signed_version(std::string_view trusted_comment, std::string_view announced);

}  // namespace qm::updater
