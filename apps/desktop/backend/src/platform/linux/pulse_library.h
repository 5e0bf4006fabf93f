#pragma once

#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

#include <string>

#include "base/shared_library.h"
#include "util/result.h"

namespace qm::platform {

// The PulseAudio client calls the microphone uses, resolved from the client library at run
// time: programs that never record do not load PulseAudio at start.
struct PulseLibrary {
  SharedLibrary library;
  decltype(&::pa_mainloop_new) mainloop_new;
  decltype(&::pa_mainloop_get_api) mainloop_get_api;
  decltype(&::pa_mainloop_iterate) mainloop_iterate;
  decltype(&::pa_mainloop_free) mainloop_free;
  decltype(&::pa_context_new) context_new;
  decltype(&::pa_context_connect) context_connect;
  decltype(&::pa_context_get_state) context_get_state;
  decltype(&::pa_context_get_source_info_by_name) context_get_source_info_by_name;
  decltype(&::pa_context_disconnect) context_disconnect;
  decltype(&::pa_context_unref) context_unref;
  decltype(&::pa_operation_get_state) operation_get_state;
  decltype(&::pa_operation_unref) operation_unref;
  decltype(&::pa_simple_new) simple_new;
  decltype(&::pa_simple_read) simple_read;
  decltype(&::pa_simple_flush) simple_flush;
  decltype(&::pa_simple_free) simple_free;
  decltype(&::pa_strerror) strerror;
  decltype(&::pa_sample_spec_valid) sample_spec_valid;
  decltype(&::pa_sample_format_to_string) sample_format_to_string;
  decltype(&::pa_frame_size) frame_size;
};

// The simple client library, which brings the main one with it.
inline constexpr const char* kPulseSimpleLibrary = "libpulse-simple.so.0";

// Opens `file` and resolves every call; the error says that PulseAudio is needed and why
// the library could not be used.
Result<PulseLibrary> load_pulse_library(const std::string& file);

// The process's copy, loaded on the first call and kept until the process ends (a reader
// thread left in a stuck read may still be inside it). A failed load is tried again.
Result<const PulseLibrary*> pulse_library();

}  // namespace qm::platform
