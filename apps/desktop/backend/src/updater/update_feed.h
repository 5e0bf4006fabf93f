#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::updater {

// One downloadable release file and its minisign signature as the feed gives it.
struct FeedDownload {
  std::string platform_key;
  std::string url;
  std::string signature;
};

// The feed document: the announced version, its notes, and the downloads either per
// platform target (`platforms`) or one for every platform (top-level `url`/`signature`).
struct UpdateFeed {
  std::string version;
  std::string notes;
  nlohmann::json platforms;   // an object, or null
  nlohmann::json everywhere;  // the document itself when it has a top-level `url`
};

Result<UpdateFeed> parse_update_feed(std::string_view text);

// The download for the first of `platform_keys` the feed has. Every download must be an
// https address and must carry a signature: an unsigned entry is refused, never installed.
Result<FeedDownload> download_for(const UpdateFeed& feed,
                                  std::span<const std::string_view> platform_keys);

}  // namespace qm::updater
