/*
 * Drives LM Studio through its command-line tool so that a chat request finds a running server and
 * a loaded model. ensure_lmstudio_ready works in steps that build on each other: probe the server,
 * start it if needed, look the model up among the installed ones, then load it unless it is loaded
 * already. The ownership flag links it to stop_local_runtime_if_owned, which leaves a server alone
 * when the flag is not set.
 */
#include "ai/local_runtime/lmstudio_runtime.h"

#include <nlohmann/json.hpp>

#include "ai/local_runtime/model_keys.h"
#include "ai/local_runtime/runtime_owner.h"
#include "ai/parsing/text_rules.h"
#include "base/url.h"
#include "util/utf8_lossy.h"

namespace qm::ai {

namespace {

using nlohmann::json;
using State = LocalRuntimeStatus::State;

// Plain http on loopback port 1234 qualifies; https on that port, or http on port 8080, does not,
// and then no tool command is run.
bool is_managed_url(std::string_view base_url) {
  const auto url = parse_url(base_url);
  return url && url->scheme == "http" && is_loopback_host(*url) &&
         url->port == std::to_string(kManagedLocalPort);
}

// LM Studio's listings; text that is not JSON lists nothing.
json parse_or_null(std::string_view text) {
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) return nullptr;
  return value;
}

}  // namespace

Result<LocalRuntimeStatus> lmstudio_server_status(const LmsTool& tool) {
  auto output = run_lms(tool, {"server", "status", "--json", "--quiet"}, tool.limits.status);
  if (!output) return fail(output.error());
  // An unusable answer becomes Unknown rather than an error: the caller can still try a start, but
  // does not claim the server as its own.
  if (output->exit_code != 0) return LocalRuntimeStatus{};
  const json status = json::parse(trim_text(utf8::to_valid(output->out)), nullptr, false);
  if (!status.is_object()) return LocalRuntimeStatus{};
  const auto running = status.find("running");
  if (running == status.end() || !running->is_boolean()) return LocalRuntimeStatus{};
  if (!running->get<bool>()) return LocalRuntimeStatus{State::Stopped, 0};
  // A running server with a missing or unusable port is taken to be on 1234. A listed 70000 fails
  // the range check and leaves 1234, where a bare cast would give 4464.
  std::uint16_t port = kManagedLocalPort;
  const auto listed = status.find("port");
  // The JSON reader keeps non-negative integers unsigned.
  if (listed != status.end() && listed->is_number_unsigned() &&
      listed->get<std::uint64_t>() < 65536)
    port = static_cast<std::uint16_t>(listed->get<std::uint64_t>());
  return LocalRuntimeStatus{State::Running, port};
}

Status ensure_lmstudio_ready(const LmsTool& tool, std::string_view base_url,
                             std::string_view model) {
  if (!is_managed_url(base_url)) return ok();
  auto status = lmstudio_server_status(tool);
  if (!status) return fail(status.error());
  if (status->state == State::Running && status->port != kManagedLocalPort)
    return fail("LM Studio is already running on port " + std::to_string(status->port) +
                ", but Quillmark AI is configured for port 1234.");
  if (status->state != State::Running) {
    auto started = run_lms_checked(
        tool, {"server", "start", "--port", std::to_string(kManagedLocalPort)}, tool.limits.start);
    if (!started) return fail(started.error());
    // Set before the model checks, so a server started here can still be stopped later if the
    // model turns out to be missing. After Unknown the server may have been running already, so
    // ownership is not claimed.
    if (status->state == State::Stopped) set_local_runtime_owned(true);
  }

  auto installed_listing = run_lms_checked(tool, {"ls", "--json"}, tool.limits.list);
  if (!installed_listing) return fail(installed_listing.error());
  const auto installed = find_installed_model(parse_or_null(*installed_listing), model);
  if (!installed) {
    const std::string name(model);
    return fail("The selected local model '" + name +
                "' is not installed in LM Studio. Install it in LM Studio or run `lms get " + name +
                "`, then retry. Quillmark AI will not download models automatically.");
  }

  auto loaded_listing = run_lms_checked(tool, {"ps", "--json"}, tool.limits.list);
  if (!loaded_listing) return fail(loaded_listing.error());
  // An unreadable listing counts as not loaded and leads to a load, whereas an unreadable listing
  // of installed models ends in the "not installed" error.
  if (is_model_loaded(parse_or_null(*loaded_listing), *installed)) return ok();

  auto loaded =
      run_lms_checked(tool, {"load", "--identifier", *installed, "-y", "--ttl", "300", *installed},
                      tool.limits.load);
  if (!loaded) return fail(loaded.error());
  return ok();
}

Result<bool> stop_local_runtime_if_owned(const LmsTool& tool) {
  if (!local_runtime_owned()) return false;
  bool stopped = false;
  const auto status = lmstudio_server_status(tool);
  if (status && status->state == State::Running && status->port == kManagedLocalPort) {
    auto result = run_lms_checked(tool, {"server", "stop"}, tool.limits.stop);
    // Returning here keeps the flag set, so a later call can try the stop again. A probe that
    // fails or finds no server on 1234 skips the stop and gives up ownership.
    if (!result) return fail(result.error());
    stopped = true;
  }
  set_local_runtime_owned(false);
  return stopped;
}

}  // namespace qm::ai
