#pragma once

namespace qm::platform::gui {

// The page's script engine collects its whole heap every time, unless the user's environment
// already says how. WebKit reads the choice once, in each web process it starts, so this runs
// first in main(), before any thread exists.
void choose_whole_heap_collection();

}  // namespace qm::platform::gui
