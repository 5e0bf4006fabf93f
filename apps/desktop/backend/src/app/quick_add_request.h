#pragma once

#include <functional>

#include "platform/app_context.h"

namespace qm {

// Marks a Quick Add as pending, shows the window and tells the page; the page consumes
// the flag, so a request made while it was not listening is still served once.
void request_quick_add(AppContext& app, const std::function<void()>& show_main_window);

// Clears the pending flag and answers whether it was set.
bool consume_quick_add_request(AppContext& app);

}  // namespace qm
