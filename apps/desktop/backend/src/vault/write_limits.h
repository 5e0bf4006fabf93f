#pragma once

#include <string_view>

#include "util/result.h"

namespace qm {

// Refuses a text that no read would take back: a task file larger than the listing reads
// (1 MiB), the matrix list larger than its reader takes (256 KiB). Nothing is touched.
Status check_write_size(std::string_view relative, std::string_view content);

}  // namespace qm
