#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm {

inline constexpr std::uintmax_t kLogSizeLimit = 1'048'576;
inline constexpr std::size_t kRendererReportLimit = 8'000;

// Writes one entry: echo to stderr, then append to app.log when logging is on.
// Never fails and never throws.
void append_log_line(std::string_view level, std::string_view text);

// Starts logging in `app_log_dir()`; when the folder cannot be found or made, logging stays off.
void init_logging();

// Starts logging in the given folder (used by init_logging and by tests).
void init_logging_in(const std::filesystem::path& folder);

// Turns logging off again (tests only).
void stop_logging_for_tests();

std::optional<std::filesystem::path> current_log_folder();

// Line breaks become " | ", control characters blanks.
std::string clean_log_text(std::string_view text);

// YYYY-MM-DDThh:mm:ssZ in UTC; times before 1970 read as the epoch.
std::string format_log_timestamp(std::time_t seconds);

// Body of app_log_renderer_error: the first 8,000 scalar values at level RENDERER.
void log_renderer_error(std::string_view report);

}  // namespace qm
