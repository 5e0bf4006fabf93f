/*
 * Builds the content security policy as one string of directives. Both public builders call policy
 * and differ only in the sources they pass.
 */
#include "base/content_policy.h"

#include "base/app_config.h"

namespace qm {

namespace {

std::string policy(std::string_view default_sources, std::string_view connect_sources,
                   std::span<const std::string_view> script_hashes) {
  // Starts from the default sources and appends each hash after a space; with no hashes,
  // script-src equals default-src.
  std::string scripts(default_sources);
  for (const auto hash : script_hashes) {
    scripts += ' ';
    scripts += hash;
  }
  std::string text;
  text += "default-src " + std::string(default_sources);
  text += "; connect-src " + std::string(connect_sources);
  text += "; img-src 'self' blob: data:";
  text += "; style-src 'self' 'unsafe-inline'";
  text += "; base-uri 'none'";
  text += "; form-action 'none'";
  text += "; script-src " + scripts;
  text += "; object-src 'none'";
  return text;
}

}  // namespace

std::string build_content_policy(std::span<const std::string_view> script_hashes) {
  return policy("'self' customprotocol:", "'self'", script_hashes);
}

#ifdef QM_DEV_SERVER
std::string build_dev_content_policy(std::span<const std::string_view> script_hashes) {
  const std::string origin(kDevServerOrigin);
  const std::string ws = "ws://" + origin.substr(std::string_view("http://").size());
  return policy("'self' customprotocol: " + origin, "'self' " + origin + " " + ws, script_hashes);
}
#endif

}  // namespace qm
