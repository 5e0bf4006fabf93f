/*
 * Decides which addresses a model download may be redirected to, and turns a Location header into
 * a full address. A relative location has to be resolved first, since the host rule needs a scheme
 * and a host.
 */
#include "voice/model_host_rule.h"

#include "base/url.h"

namespace qm::voice {

bool is_allowed_model_host(std::string_view target, std::string_view model_url,
                           std::string_view cdn_suffix) {
  const auto to = parse_url(target);
  if (!to || to->scheme != "https" || !to->host) return false;
  const auto model = parse_url(model_url);
  if (model && model->host == to->host) return true;
  // Every host ends with an empty suffix, so that one is ruled out, and the host must be longer
  // than the suffix.
  return !cdn_suffix.empty() && to->host->size() > cdn_suffix.size() &&
         to->host->ends_with(cdn_suffix);
}

Status model_download_redirect_policy(const std::vector<std::string>& visited,
                                      std::string_view target, std::string_view model_url,
                                      std::string_view cdn_suffix) {
  // The first address counts too: sizes 1 and 2 pass, and a third redirect arrives with size 3.
  if (visited.size() > 2) return fail("too many redirects");
  if (!is_allowed_model_host(target, model_url, cdn_suffix))
    return fail("the download redirected to an unexpected host");
  return ok();
}

Result<std::string> resolve_location(std::string_view base, std::string_view location) {
  auto resolved = resolve_url(base, location);
  if (!resolved) return fail("the redirect address is not valid");
  return resolved;
}

}  // namespace qm::voice
