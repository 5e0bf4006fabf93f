/*
 * Holds the naming and rotation rules of backups as computations on text, without touching the
 * disk. Daily names have a fixed width with the year first, so comparing them as strings compares
 * their dates, and the rotation plan rests on that. Shape and calendar checks are separate: a new
 * name must pass both, while names found in a folder need only the shape.
 */
#include "vault/backup_names.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "util/quoted_input.h"
#include "util/utf8.h"
#include "util/utf8_lossy.h"

namespace qm {

namespace {

constexpr std::size_t kSlugLength = 40;

// Unicode letter-or-digit test from the C library's UTF-8 tables.
bool is_letter_or_digit(char32_t c) {
  // Setting bit 0x20 folds ASCII capitals onto small letters: 'Q' 0x51 becomes 'q' 0x71.
  if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  // Created once and kept for the life of the process, so the answer does not depend on the
  // process locale. If it cannot be created, every non-ASCII character counts as neither letter
  // nor digit.
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return false;
  return ::iswalnum_l(static_cast<wint_t>(c), utf8) != 0;
}

// Decodes valid UTF-8 one scalar value at a time.
char32_t next_scalar(std::string_view text, std::size_t& i) {
  // There are no bounds or validity checks here: i must stand on the first byte of a sequence in
  // valid text, or the loop could read past the end. The caller runs to_valid first.
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  char32_t value = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
  for (std::size_t k = 1; k < length; ++k) {
    value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  i += length;
  return value;
}

// Whether a name of the daily shape carries a real calendar date (month 1 to 12, a day
// that month has, 29 February only in leap years).
bool is_calendar_date(std::string_view name) {
  // Digits are converted unchecked, so is_daily_backup_name must have accepted the name before.
  auto number = [&](std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (name[i] - '0');
    return value;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 2000 is a leap year by the 400 rule, 1900 is not.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

std::string backup_folder_slug(std::string_view last_component) {
  const std::string text = utf8::to_valid(last_component);
  std::string slug;
  std::size_t taken = 0;
  // The limit counts scalar values, not bytes, and applies before the dashes are trimmed. The
  // result can thus be longer than 40 bytes or shorter than 40 characters.
  for (std::size_t i = 0; i < text.size() && taken < kSlugLength; ++taken) {
    const std::size_t start = i;
    const char32_t c = next_scalar(text, i);
    if (is_letter_or_digit(c)) {
      slug.append(text, start, i - start);
    } else {
      slug += '-';
    }
  }
  const auto first = slug.find_first_not_of('-');
  // A name with no letter or digit leaves only dashes, or nothing, and gives an empty slug.
  if (first == std::string::npos) return "";
  const auto last = slug.find_last_not_of('-');
  return slug.substr(first, last - first + 1);
}

bool is_daily_backup_name(std::string_view name) {
  if (name.size() != 14 || !name.ends_with(".zip")) return false;
  for (std::size_t i = 0; i < 10; ++i) {
    const char c = name[i];
    if (i == 4 || i == 7) {
      if (c != '-') return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

Result<std::string> daily_backup_name(std::string_view today) {
  std::string name = std::string(today) + ".zip";
  if (!is_daily_backup_name(name) || !is_calendar_date(name)) {
    return fail(quoted_input(today) + " is not a date.");
  }
  return name;
}

DailyRotation plan_daily_rotation(std::vector<std::string> names, std::string_view today_name,
                                  std::size_t keep) {
  std::erase_if(names, [](const std::string& name) { return !is_daily_backup_name(name); });
  // Newest first, so the loop below spends its room on the latest dates.
  std::sort(names.begin(), names.end(), std::greater<>());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  DailyRotation plan;
  if (!names.empty()) plan.latest = names.front().substr(0, 10);
  const bool has_today = std::find(names.begin(), names.end(), today_name) != names.end();
  // One place is set aside for today's archive: with keep 7 there is room for six others.
  std::size_t room = has_today && keep > 0 ? keep - 1 : keep;
  for (const auto& name : names) {
    // Later-dated archives use up room as well. With keep 2, today the 5th and archives of the
    // 7th, 6th, 5th and 4th, the 7th takes the one free place, the 5th stays, and the 6th and 4th
    // are removed.
    if (name > today_name) plan.future.push_back(name);
    if (name == today_name) continue;
    if (room > 0) {
      --room;
    } else {
      plan.remove.push_back(name);
    }
  }
  return plan;
}

}  // namespace qm
