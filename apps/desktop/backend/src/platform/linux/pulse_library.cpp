/*
 * Opens the PulseAudio client library at run time and fills a table of function pointers from it.
 * load_pulse_library() returns a table only when the listed symbols were all found, and otherwise
 * one message with the first reason. pulse_library() keeps a single table for the process, and its
 * callers may hold on to the pointer.
 */
#include "platform/linux/pulse_library.h"

#include <mutex>

namespace qm::platform {

Result<PulseLibrary> load_pulse_library(const std::string& file) {
  auto unusable = [](const std::string& why) {
    return fail("Voice input needs the PulseAudio client library, which could not be loaded (" +
                why + ").");
  };
  auto opened = SharedLibrary::open(file);
  if (!opened) return unusable(opened.error());
  PulseLibrary pulse{std::move(*opened)};
  const SharedLibrary& lib = pulse.library;
  // The list is built first, so the lookups have all run before the loop looks at the first
  // result. A pointer added to PulseLibrary needs an entry here, or it stays null and nothing
  // reports it.
  for (const Status& step : {
           lib.resolve("pa_mainloop_new", pulse.mainloop_new),
           lib.resolve("pa_mainloop_get_api", pulse.mainloop_get_api),
           lib.resolve("pa_mainloop_iterate", pulse.mainloop_iterate),
           lib.resolve("pa_mainloop_free", pulse.mainloop_free),
           lib.resolve("pa_context_new", pulse.context_new),
           lib.resolve("pa_context_connect", pulse.context_connect),
           lib.resolve("pa_context_get_state", pulse.context_get_state),
           lib.resolve("pa_context_get_source_info_by_name", pulse.context_get_source_info_by_name),
           lib.resolve("pa_context_disconnect", pulse.context_disconnect),
           lib.resolve("pa_context_unref", pulse.context_unref),
           lib.resolve("pa_operation_get_state", pulse.operation_get_state),
           lib.resolve("pa_operation_unref", pulse.operation_unref),
           lib.resolve("pa_simple_new", pulse.simple_new),
           lib.resolve("pa_simple_read", pulse.simple_read),
           lib.resolve("pa_simple_flush", pulse.simple_flush),
           lib.resolve("pa_simple_free", pulse.simple_free),
           lib.resolve("pa_strerror", pulse.strerror),
           lib.resolve("pa_sample_spec_valid", pulse.sample_spec_valid),
           lib.resolve("pa_sample_format_to_string", pulse.sample_format_to_string),
           lib.resolve("pa_frame_size", pulse.frame_size),
       }) {
    if (!step) return unusable(step.error());
  }
  return pulse;
}

Result<const PulseLibrary*> pulse_library() {
  static std::mutex mutex;
  static const PulseLibrary* loaded = nullptr;
  // Held through the load, so a second caller waits and gets the same table instead of loading
  // another.
  std::lock_guard lock(mutex);
  if (loaded == nullptr) {
    auto pulse = load_pulse_library(kPulseSimpleLibrary);
    if (!pulse) return fail(pulse.error());
    loaded = new PulseLibrary(std::move(*pulse));  // never unloaded, see the header
  }
  return loaded;
}

}  // namespace qm::platform
