#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace qm::voice {

// A redirect target may be followed when it is https and its host is the model
// address's own host or ends in the delivery suffix.
bool is_allowed_model_host(std::string_view target, std::string_view model_url,
                           std::string_view cdn_suffix);

// Asked for each redirect with the addresses visited so far (the first request's and every
// earlier target): at most two are followed, and only to allowed hosts.
Status model_download_redirect_policy(const std::vector<std::string>& visited,
                                      std::string_view target, std::string_view model_url,
                                      std::string_view cdn_suffix);

// A Location header's address, read relative to the address that answered it.
Result<std::string> resolve_location(std::string_view base, std::string_view location);

}  // namespace qm::voice
