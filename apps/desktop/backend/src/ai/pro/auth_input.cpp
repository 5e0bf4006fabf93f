#include "ai/pro/auth_input.h"

#include <algorithm>

#include "ai/parsing/text_rules.h"
#include "util/scalars.h"

namespace qm::pro {

namespace {

constexpr std::size_t kMaxEmailBytes = 320;
constexpr std::size_t kMinDomainBytes = 4;

bool has_white_space(std::string_view text) {
  const auto scalars = utf8::to_scalars(text);
  return std::ranges::any_of(scalars, utf8::is_white_space);
}

}  // namespace

Result<std::string> check_email(std::string_view email) {
  const auto trimmed = ai::trim_text(email);
  const auto first_at = trimmed.find('@');
  const auto last_at = trimmed.rfind('@');
  const bool valid = first_at != std::string_view::npos && first_at != 0 &&
                     trimmed.size() - last_at - 1 >= kMinDomainBytes &&
                     trimmed.substr(last_at + 1).contains('.') &&
                     trimmed.size() <= kMaxEmailBytes && !has_white_space(trimmed);
  if (!valid) return fail("Enter a valid email address.");
  return std::string(trimmed);
}

Result<CheckedLogin> check_password(std::string_view email, std::string_view password) {
  auto checked = check_email(email);
  if (!checked) return fail(checked.error());
  if (password.empty()) return fail("Enter your password.");
  return CheckedLogin{std::move(*checked), std::string(password)};
}

Result<std::string> normalize_email_code(std::string_view code) {
  std::string digits;
  for (char32_t c : utf8::to_scalars(code)) {
    if (utf8::is_white_space(c) || c == U'-') continue;
    if (c < U'0' || c > U'9') return fail("Enter the code from the email.");
    digits += static_cast<char>(c);
  }
  if (digits.size() < 6 || digits.size() > 10) return fail("Enter the code from the email.");
  return digits;
}

}  // namespace qm::pro
