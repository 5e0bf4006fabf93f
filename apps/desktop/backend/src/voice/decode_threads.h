#pragma once

#include <optional>
#include <string_view>

namespace qm::voice {

// The most decoding threads a transcription uses.
inline constexpr int kMaxDecodeThreads = 8;

// How many processors other work keeps busy, read from the text of /proc/loadavg: the larger
// of the one-minute load and the tasks running right now less the reader itself. None when the
// text is not of that form.
std::optional<double> busy_processors(std::string_view loadavg);

// Decoding threads for a program that may use `allowed` of the `online` processors while
// `busy` of them run other work: one per idle processor, at least 1 and at most 8. The
// library's threads wait for each other by spinning, so a thread more than there are idle
// processors slows every step down instead of speeding it up.
int decode_threads_for(int allowed, int online, double busy);

// Decoding threads on this machine now: the processors this program may use that are idle;
// 4 when the usable processors cannot be had.
int whisper_thread_count();

}  // namespace qm::voice
