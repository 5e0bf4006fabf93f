#pragma once

#include "platform/app_context.h"
#include "util/result.h"

namespace qm {

// The setup hook: runs once on the UI thread after the main window exists. The first
// step that fails ends it with that step's error text.
Status setup_app(AppContext& app);

}  // namespace qm
