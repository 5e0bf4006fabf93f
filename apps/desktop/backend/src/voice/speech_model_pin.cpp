/*
 * Supplies the model's download pin from build settings; with QM_TEST_ENDPOINTS it comes from a
 * replaceable copy guarded by pin_mutex.
 */
#include "voice/speech_model_pin.h"

#include <mutex>

#ifndef QM_SPEECH_MODEL_URL
#error "QM_SPEECH_MODEL_URL is a build setting"
#endif

namespace qm::voice {

namespace {

SpeechModelPin compiled_in() {
  return {QM_SPEECH_MODEL_URL, QM_SPEECH_MODEL_SHA256, QM_SPEECH_MODEL_CDN_SUFFIX,
          SPEECH_MODEL_SIZE};
}

#ifdef QM_TEST_ENDPOINTS
std::mutex pin_mutex;
// Returns a reference into shared state, so callers hold pin_mutex while they use it.
SpeechModelPin& test_pin() {
  static SpeechModelPin pin = compiled_in();
  return pin;
}
#endif

}  // namespace

SpeechModelPin speech_model_pin() {
#ifdef QM_TEST_ENDPOINTS
  std::lock_guard lock(pin_mutex);
  return test_pin();
#else
  return compiled_in();
#endif
}

#ifdef QM_TEST_ENDPOINTS
void set_speech_model_pin_for_tests(SpeechModelPin pin) {
  std::lock_guard lock(pin_mutex);
  test_pin() = std::move(pin);
}

// Takes no lock here: the setter locks pin_mutex, which is not recursive.
void reset_speech_model_pin_for_tests() {
  set_speech_model_pin_for_tests(compiled_in());
}
#endif

}  // namespace qm::voice
