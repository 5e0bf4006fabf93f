#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qm {

// The page's content security policy. Scripts get their own directive: the default
// sources plus the build's script hashes (hashes alone would refuse the page's own
// module). No scheme that serves files from disk is admitted.
std::string build_content_policy(std::span<const std::string_view> script_hashes);

#ifdef QM_DEV_SERVER
// The same with the development server's origins admitted (development builds only).
std::string build_dev_content_policy(std::span<const std::string_view> script_hashes);
#endif

}  // namespace qm
