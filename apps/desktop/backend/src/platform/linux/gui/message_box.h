#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "util/result.h"

namespace qm::platform::gui {

// Shows the page's native message box without blocking the loop; `done` gets the
// label of the pressed button (closing the box counts as the cancelling button), or an
// error for a malformed request.
void show_message_box(GtkWindow* parent, const nlohmann::json& request,
                      std::function<void(Result<std::string>)> done);

}  // namespace qm::platform::gui
