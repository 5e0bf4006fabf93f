/*
 * Turns loosely typed JSON values from a model's answer into bounded titles, numbers and texts. A
 * caller picks a value out of an entry with `field` and passes it to the reader for that kind of
 * value. Unusable values become an empty optional, except that confidence falls back to a default.
 * Number texts must match as a whole: the decimal grammar is checked by hand before
 * `std::from_chars` converts the text, so that overflow and underflow can then be told apart.
 */
#include "ai/parsing/answer_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "ai/parsing/text_rules.h"

namespace qm::ai {

namespace {

constexpr std::size_t kMaxTitleChars = 220;
constexpr double kDefaultConfidence = 0.7;

struct QuadrantAlias {
  std::string_view text;
  std::uint8_t quadrant;
};

// Compared with trimmed, lowercased text, so an entry added here must itself be lowercase and
// without outer spaces or it can't match.
constexpr std::array<QuadrantAlias, 20> kQuadrantAliases = {{
    {"1", 1},
    {"q1", 1},
    {"do first", 1},
    {"urgent important", 1},
    {"urgent & important", 1},
    {"2", 2},
    {"q2", 2},
    {"schedule", 2},
    {"not urgent important", 2},
    {"not urgent & important", 2},
    {"3", 3},
    {"q3", 3},
    {"delegate", 3},
    {"urgent not important", 3},
    {"urgent & not important", 3},
    {"4", 4},
    {"q4", 4},
    {"eliminate", 4},
    {"not urgent not important", 4},
    {"not urgent & not important", 4},
}};

// `field` returns a reference, so the null it gives for a missing key has to outlive the call.
const nlohmann::json kAbsent = nullptr;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view skip_digits(std::string_view text) {
  while (!text.empty() && is_digit(text.front())) text.remove_prefix(1);
  return text;
}

// Whether a decimal number too large or too small for a double is the large kind: the
// power of ten of its first significant digit, exponent included, is above zero.
bool beyond_largest(std::string_view integer_part, std::string_view fraction_part,
                    std::string_view exponent) {
  const std::string digits = std::string(integer_part) + std::string(fraction_part);
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return false;
  // Gives the power of ten of the first non-zero digit: "1234" has 4 - 1 - 0 = 3, and "0.005",
  // with the digits "0005", has 1 - 1 - 3 = -3.
  long long power = static_cast<long long>(integer_part.size()) - 1 - static_cast<long long>(first);
  bool negative_exponent = false;
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
    negative_exponent = exponent.front() == '-';
    exponent.remove_prefix(1);
  }
  long long shift = 0;
  // The cap keeps a very long exponent from overflowing the integer; at that size the sign of the
  // sum is normally settled.
  for (char c : exponent) shift = std::min(shift * 10 + (c - '0'), 1'000'000'000LL);
  power += negative_exponent ? -shift : shift;
  return power > 0;
}

// A decimal floating-point text as a strict decimal reader takes it: optional sign, digits
// with an optional point (at least one digit), optional exponent; or inf, infinity, nan.
std::optional<double> read_decimal(std::string_view text) {
  bool negative = false;
  // Takes off at most one sign, because `std::from_chars` accepts no "+". A second sign, as in
  // "+-5", leaves no leading digits and is refused below.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::string word = ascii_lower(text);
  if (word == "inf" || word == "infinity") return std::numeric_limits<double>::infinity();
  if (word == "nan") return std::numeric_limits<double>::quiet_NaN();

  // `skip_digits` returns what follows the digits, so the difference in size is the length of the
  // run: "12.5e3" leaves ".5e3", and 6 - 4 = 2 gives "12".
  const std::string_view integer_part = text.substr(0, text.size() - skip_digits(text).size());
  std::string_view rest = text.substr(integer_part.size());
  std::string_view fraction_part;
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    fraction_part = rest.substr(0, rest.size() - skip_digits(rest).size());
    rest.remove_prefix(fraction_part.size());
  }
  if (integer_part.empty() && fraction_part.empty()) return std::nullopt;
  std::string_view exponent;
  if (!rest.empty()) {
    if (rest.front() != 'e' && rest.front() != 'E') return std::nullopt;
    exponent = rest.substr(1);
    std::string_view exponent_digits = exponent;
    if (!exponent_digits.empty() &&
        (exponent_digits.front() == '+' || exponent_digits.front() == '-'))
      exponent_digits.remove_prefix(1);
    // An exponent mark needs digits and nothing after them, so "1e", "1e+" and "1e5x" are all
    // refused.
    if (exponent_digits.empty() || !skip_digits(exponent_digits).empty()) return std::nullopt;
  }

  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // The conversion reports the same error for both directions and leaves `value` untouched, so
    // the side is worked out from the digits: "1e400" becomes infinity and "1e-400" becomes 0.
    value = beyond_largest(integer_part, fraction_part, exponent)
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::string clean_title(std::string_view title) {
  // The two loops run once each, in this order: "-*Pay" loses both marks, but "*-Pay" becomes
  // "-Pay".
  auto text = trim_text(title);
  while (!text.empty() && text.front() == '-') text.remove_prefix(1);
  while (!text.empty() && text.front() == '*') text.remove_prefix(1);
  return std::string(take_chars(trim_text(text), kMaxTitleChars));
}

std::optional<std::uint8_t> read_quadrant(const nlohmann::json& value) {
  // The JSON reader stores non-negative whole numbers as unsigned, so 2 passes, while 2.0 and -1
  // are other kinds and end up as nothing.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number >= 1 && number <= 4) return static_cast<std::uint8_t>(number);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string alias = ascii_lower(trim_text(value.get_ref<const std::string&>()));
  for (const auto& entry : kQuadrantAliases) {
    if (entry.text == alias) return entry.quadrant;
  }
  return std::nullopt;
}

double read_confidence(const nlohmann::json& value) {
  std::optional<double> number;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    number = read_decimal(value.get_ref<const std::string&>());
  }
  // Tested before clamping, so a text like "1e400" gives the default 0.7 and not 1, whereas a
  // finite 7 is clamped to 1.
  if (!number || !std::isfinite(*number)) return kDefaultConfidence;
  return std::clamp(*number, 0.0, 1.0);
}

std::optional<std::uint16_t> read_line_number(const nlohmann::json& value) {
  std::uint64_t number = 0;
  if (value.is_number_unsigned()) {
    number = value.get<std::uint64_t>();
  } else if (value.is_string()) {
    std::string_view text = value.get_ref<const std::string&>();
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Texts are not trimmed here: "+7" and "007" both give 7, but " 7", "-7" and "7.0" are
    // refused.
    if (text.empty() || !skip_digits(text).empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // With digits alone left, this catches a number too large for 64 bits; a smaller one such as
    // 70000 converts and fails the range check below.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (number < 1 || number > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  return static_cast<std::uint16_t>(number);
}

std::optional<std::string> read_bounded_text(const nlohmann::json& value, std::size_t limit) {
  if (!value.is_string()) return std::nullopt;
  const auto text = take_chars(trim_text(value.get_ref<const std::string&>()), limit);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// The result refers into `entry` or to the shared null, so `entry` must outlive it.
const nlohmann::json& field(const nlohmann::json& entry, std::string_view key,
                            std::string_view fallback_key) {
  // An entry that is not an object, such as a bare number in the list, reads as if each key were
  // absent.
  if (!entry.is_object()) return kAbsent;
  if (const auto found = entry.find(key); found != entry.end()) return *found;
  if (fallback_key.empty()) return kAbsent;
  if (const auto found = entry.find(fallback_key); found != entry.end()) return *found;
  return kAbsent;
}

}  // namespace qm::ai
