#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::pro {

inline constexpr std::string_view kPageCloseWindow = "You can close this window.";
inline constexpr std::string_view kPageNotCompleted =
    "That sign-in did not complete. Return to Quillmark AI.";
inline constexpr std::string_view kPageSignedIn =
    "Signed in. You can close this window and return to Quillmark AI.";

// What a request to "/callback?..." carried.
struct CallbackQuery {
  std::optional<std::string> code;   // the last `code`
  std::optional<std::string> state;  // the last `state`
  bool error = false;                // any `error` or `error_description`
};

// "+" as a blank and "%XX" as its byte; any other "%" stays. Invalid UTF-8 becomes U+FFFD.
std::string form_decode(std::string_view text);

// The query of a request line whose target is exactly "/callback?..."; nothing otherwise.
std::optional<CallbackQuery> parse_callback_request(std::string_view request_line);

struct CallbackOutcome {
  enum class Kind { KeepWaiting, NotCompleted, Code } kind;
  std::string code;
};

// A foreign state is ignored; without a state the code and error decide alone (the PKCE
// verifier still guards the exchange).
CallbackOutcome callback_outcome(const CallbackQuery& query, std::string_view expected_state);

// The whole HTTP answer with the message on its page.
std::string callback_page(std::string_view message);

}  // namespace qm::pro
