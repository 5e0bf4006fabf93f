/*
 * Turns the feed's JSON text into an UpdateFeed and picks one download from it. Parsing checks the
 * version, the notes and the outer shape but keeps the download entries as raw JSON. An entry's
 * address and signature are checked once it is chosen, so a faulty entry for another platform does
 * not block this one.
 */
#include "updater/update_feed.h"

namespace qm::updater {

using nlohmann::json;

namespace {

std::string feed_error(std::string_view cause) {
  return "read the update feed: " + std::string(cause);
}

// A text member, absent or null as empty; anything else is an error.
Result<std::string> optional_text(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::string();
  if (!it->is_string()) return fail(feed_error(std::string("`") + key + "` is not a text"));
  return it->get<std::string>();
}

Result<FeedDownload> read_download(const json& entry, std::string_view key) {
  const std::string where = "the download for " + std::string(key);
  if (!entry.is_object()) return fail(feed_error(where + " is not an object"));
  auto url = optional_text(entry, "url");
  if (!url) return fail(url.error());
  if (url->empty()) return fail(feed_error(where + " has no address"));
  if (!url->starts_with("https://")) return fail(feed_error(where + " is not an https address"));
  auto signature = optional_text(entry, "signature");
  if (!signature) return fail(signature.error());
  if (signature->empty()) return fail(feed_error(where + " is not signed"));
  return FeedDownload{std::string(key), std::move(*url), std::move(*signature)};
}

}  // namespace

Result<UpdateFeed> parse_update_feed(std::string_view text) {
  // The false argument turns exceptions off: a syntax error gives a discarded value, which the
  // next test catches.
  const auto document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    return fail(feed_error("it is not a JSON object"));
  }
  UpdateFeed feed;
  auto version = optional_text(document, "version");
  if (!version) return fail(version.error());
  // `name` is consulted only when `version` is absent, null or empty; a `version` of another type,
  // such as the number 2, has already failed above.
  if (version->empty()) {
    version = optional_text(document, "name");
    if (!version) return fail(version.error());
  }
  if (version->empty()) return fail(feed_error("it names no version"));
  feed.version = std::move(*version);
  auto notes = optional_text(document, "notes");
  if (!notes) return fail(notes.error());
  feed.notes = std::move(*notes);
  if (const auto it = document.find("platforms"); it != document.end() && !it->is_null()) {
    if (!it->is_object()) return fail(feed_error("`platforms` is not an object"));
    feed.platforms = *it;
  }
  // Presence alone counts: a null `url` still sets this, and is refused in read_download as having
  // no address.
  if (document.contains("url")) feed.everywhere = document;
  if (feed.platforms.is_null() && feed.everywhere.is_null()) {
    return fail(feed_error("it has no downloads"));
  }
  return feed;
}

Result<FeedDownload> download_for(const UpdateFeed& feed,
                                  std::span<const std::string_view> platform_keys) {
  if (feed.platforms.is_object()) {
    for (auto key : platform_keys) {
      const auto it = feed.platforms.find(std::string(key));
      // The first key found decides. If its entry is faulty, that error is returned and neither
      // the later keys nor the top-level download is tried.
      if (it != feed.platforms.end()) return read_download(*it, key);
    }
  }
  // Reached when no platform entry matched; the shared download is then recorded under the
  // caller's first key.
  if (!feed.everywhere.is_null() && !platform_keys.empty()) {
    return read_download(feed.everywhere, platform_keys.front());
  }
  const std::string wanted =
      platform_keys.empty() ? std::string("this platform") : std::string(platform_keys.front());
  return fail(feed_error("it has no download for " + wanted));
}

}  // namespace qm::updater
