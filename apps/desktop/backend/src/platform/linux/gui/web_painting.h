#pragma once

#include <webkit2/webkit2.h>

namespace qm::platform::gui {

// The web view paints its layers on the CPU unless the user's environment already says how.
// WebKit reads the choice once, in each web process it starts, so this runs first in main(),
// before any thread exists.
void choose_cpu_painting();

// Scrolled lists are painted with the page instead of each becoming its own compositing layer
// (and pulling the rows and buttons drawn over them into layers too).
void paint_scrolled_areas_with_page(WebKitSettings* settings);

}  // namespace qm::platform::gui
