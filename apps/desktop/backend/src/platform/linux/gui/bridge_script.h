#pragma once

#include <string_view>

namespace qm::platform::gui {

// The page-side bridge, injected into the main frame before any page script runs.
std::string_view bridge_script();

// The script that hands one event to the page's listeners; `payload` is JSON text.
std::string event_script(std::string_view event_json, std::string_view payload_json);

}  // namespace qm::platform::gui
