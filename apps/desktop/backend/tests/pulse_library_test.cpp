// The PulseAudio client library is loaded at run time, on the first microphone use.
#include <gtest/gtest.h>

#include "platform/linux/pulse_library.h"

namespace qm::platform {
namespace {

// Each refusal starts with this text; the tests check that with rfind(kNeeds, 0), which looks at
// position 0 only.
constexpr const char* kNeeds = "Voice input needs the PulseAudio client library";

TEST(PulseLibrary, AMissingLibraryGivesAClearTextNamingIt) {
  auto pulse = load_pulse_library("libqm-no-such-pulse.so.0");
  ASSERT_FALSE(pulse);
  EXPECT_EQ(pulse.error().rfind(kNeeds, 0), 0u) << pulse.error();
  EXPECT_NE(pulse.error().find("libqm-no-such-pulse.so.0"), std::string::npos) << pulse.error();
}

TEST(PulseLibrary, ALibraryWithoutTheCallsIsRefusedNamingTheFirstMissingOne) {
  // zlib loads without trouble but has no PulseAudio calls, so this gets past loading and fails at
  // the lookup of the first call.
  auto pulse = load_pulse_library("libz.so.1");
  ASSERT_FALSE(pulse);
  EXPECT_EQ(pulse.error().rfind(kNeeds, 0), 0u) << pulse.error();
  EXPECT_NE(pulse.error().find("pa_mainloop_new is missing from libz.so.1"), std::string::npos)
      << pulse.error();
}

// Needs the real client library on the machine that runs the test.
TEST(PulseLibrary, TheClientLibraryResolvesEveryCallOnceForTheProcess) {
  auto first = pulse_library();
  ASSERT_TRUE(first) << first.error();
  const PulseLibrary& pa = **first;
  EXPECT_NE(pa.mainloop_new, nullptr);
  EXPECT_NE(pa.simple_new, nullptr);
  EXPECT_NE(pa.frame_size, nullptr);
  EXPECT_STREQ(pa.strerror(PA_ERR_ACCESS), "Access denied");
  pa_sample_spec spec{PA_SAMPLE_S16LE, 48'000, 2};
  EXPECT_TRUE(pa.sample_spec_valid(&spec));
  // One frame is one sample for each channel: 2 bytes of S16LE times 2 channels is 4.
  EXPECT_EQ(pa.frame_size(&spec), 4u);
  auto second = pulse_library();
  ASSERT_TRUE(second);
  // Compares the pointers: both calls must give the same table.
  EXPECT_EQ(*second, *first);
}

}  // namespace
}  // namespace qm::platform
