#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace qm {

// The readable part of a task folder's backup folder name: the first 40 characters of
// the folder's name, every character that is not a letter or digit turned into "-",
// leading and trailing "-" removed.
std::string backup_folder_slug(std::string_view last_component);

// "YYYY-MM-DD.zip" by shape only (digits and dashes; ranges are not checked).
bool is_daily_backup_name(std::string_view name);

// "{today}.zip", or "{today} is not a date." when it has not that shape or names no real
// calendar day (2025-02-30, 9999-99-99).
Result<std::string> daily_backup_name(std::string_view today);

struct DailyRotation {
  std::string latest;               // newest date, "" when there is none
  std::vector<std::string> remove;  // archives to delete, oldest last
  std::vector<std::string> future;  // archives dated after today
};

// Keeps the newest `keep` daily archives. Today's archive is always among them, also
// when archives carry later dates (a clock that once ran ahead); only the others are pruned.
// Names that are not daily archive names are ignored.
DailyRotation plan_daily_rotation(std::vector<std::string> names, std::string_view today_name,
                                  std::size_t keep = 7);

}  // namespace qm
