/*
 * Decides whether a feed offers something newer than the running program, and whether a signature
 * was made for the announced version. The first decision parses the feed, compares the versions
 * and only then looks up a download; the second compares the version stated in the trusted comment
 * with the announced one. An unusable feed is an error, while a feed with nothing newer is a
 * successful, empty result.
 */
#include "updater/update_decision.h"

#include "updater/minisign.h"
#include "updater/semantic_version.h"
#include "util/quoted_input.h"

namespace qm::updater {

Result<std::optional<FoundUpdate>> update_in_feed(std::string_view feed_text,
                                                  std::string_view current,
                                                  std::span<const std::string_view> platform_keys) {
  auto feed = parse_update_feed(feed_text);
  if (!feed) return fail(feed.error());
  const auto announced = parse_version(feed->version);
  if (!announced) {
    return fail("read the update feed: its version \"" + quoted_input(feed->version) +
                "\" is not a semantic version");
  }
  const auto running = parse_version(current);
  if (!running) return fail("compare versions: this program's version is not a semantic version");
  // Ends before the download is looked up, so when 1.2.0 is both announced and running, a feed
  // without an entry for this platform is no error.
  if (compare_versions(*announced, *running) <= 0) return std::optional<FoundUpdate>();
  auto download = download_for(*feed, platform_keys);
  if (!download) return fail(download.error());
  return std::optional<FoundUpdate>(
      FoundUpdate{announced->text(), std::move(feed->notes), std::move(*download)});
}

Status check_signed_version(std::string_view trusted_comment, std::string_view announced) {
  const auto statement = signed_version(trusted_comment);
  if (statement.empty()) {
    return fail(
        "The update signature does not specify the version it was signed for, which "
        "`requireSignedVersion` requires. Re-sign and re-publish this release, or disable "
        "`requireSignedVersion`.");
  }
  const auto signed_for = parse_version(statement);
  const auto expected = parse_version(announced);
  // A version that does not parse, on either side, counts as a mismatch.
  if (!signed_for || !expected || !same_release(*signed_for, *expected)) {
    return fail("The update was signed for version " + quoted_input(statement) +
                " but the update endpoint announced version " + quoted_input(announced) +
                ". The endpoint response may have been tampered with to force installing a "
                "different release.");
  }
  return ok();
}

}  // namespace qm::updater
