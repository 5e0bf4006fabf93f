/*
 * Finds LM Studio's command-line program and runs it as a child process with a time limit. run_lms
 * looks the program up anew for each run and turns a failure to run into an error text, while a
 * non-zero exit code is still a result. run_lms_checked builds on it for callers that need
 * success, and makes the tool's own output the error message.
 */
#include "ai/local_runtime/lms_tool.h"

#include <cstdlib>
#include <system_error>

#include "ai/parsing/text_rules.h"
#include "util/utf8_lossy.h"

namespace qm::ai {

namespace {

constexpr std::string_view kNotFoundText =
    "LM Studio CLI (`lms`) was not found. Install LM Studio and open it once to initialize the "
    "CLI, then retry Local AI.";

constexpr std::size_t kDetailChars = 260;

// The error_code overload keeps a missing or unreadable path from throwing; it just counts as no
// file.
bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

LmsTool lms_tool(platform::ChildProcesses& processes) {
  LmsTool tool;
  // Only the address is kept, so the ChildProcesses object must outlive the returned tool.
  tool.processes = &processes;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') tool.home = std::filesystem::path(home);
  return tool;
}

std::string find_lms(const std::optional<std::filesystem::path>& home) {
  if (home) {
    for (const auto& candidate :
         {*home / ".lmstudio" / "bin" / "lms", *home / ".cache" / "lm-studio" / "bin" / "lms"})
      if (is_file(candidate)) return candidate.string();
  }
  return "lms";
}

Result<LmsOutput> run_lms(const LmsTool& tool, const std::vector<std::string>& args,
                          std::chrono::seconds limit) {
  if (tool.processes == nullptr)
    return fail("run LM Studio CLI: child processes are not available");
  platform::ChildRun run{find_lms(tool.home), args, limit, tool.output_wait};
  auto exit = tool.processes->run(run);
  if (!exit) {
    switch (exit.error().kind) {
      case platform::ChildFailure::NotFound:
        return fail(std::string(kNotFoundText));
      case platform::ChildFailure::TimedOut:
        // Names only the first argument: a status probe stopped after 30 seconds is reported as
        // "lms server", without its flags.
        return fail(
            "LM Studio CLI (`lms " + (args.empty() ? std::string() : args.front()) +
            "`) did not finish within " + std::to_string(limit.count()) +
            " seconds, so it was stopped. Open LM Studio to check it, then retry Local AI.");
      case platform::ChildFailure::Failed:
        break;
    }
    return fail("run LM Studio CLI: " + exit.error().detail);
  }
  return LmsOutput{exit->exit_code, std::move(exit->out), std::move(exit->err)};
}

Result<std::string> run_lms_checked(const LmsTool& tool, const std::vector<std::string>& args,
                                    std::chrono::seconds limit) {
  auto output = run_lms(tool, args, limit);
  if (!output) return fail(output.error());
  if (output->exit_code == 0) return utf8::to_valid(output->out);
  // Standard error is preferred; standard output is used only when that is blank. The bytes are
  // made valid UTF-8 first, so trimming and the cut to 260 characters work on well-formed text.
  std::string detail(trim_text(utf8::to_valid(output->err)));
  if (detail.empty()) detail = trim_text(utf8::to_valid(output->out));
  if (detail.empty()) return fail("LM Studio CLI command failed.");
  return fail("LM Studio CLI command failed: " + std::string(take_chars(detail, kDetailChars)));
}

}  // namespace qm::ai
