#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::pro {

// The address trimmed, case kept: an "@" after the first character, a domain part after the
// last "@" of at least 4 bytes holding a ".", at most 320 bytes, no white space inside.
// Error: "Enter a valid email address."
Result<std::string> check_email(std::string_view email);

struct CheckedLogin {
  std::string email;
  std::string password;  // as typed
};

// The address first, then a password of at least one byte ("Enter your password.").
Result<CheckedLogin> check_password(std::string_view email, std::string_view password);

// White space and "-" dropped; 6 to 10 ASCII digits must remain.
// Error: "Enter the code from the email."
Result<std::string> normalize_email_code(std::string_view code);

}  // namespace qm::pro
