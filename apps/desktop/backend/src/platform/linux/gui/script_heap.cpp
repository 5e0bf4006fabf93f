#include "platform/linux/gui/script_heap.h"

#include "platform/linux/engine_environment.h"

namespace qm::platform::gui {

void choose_whole_heap_collection() {
  // A large task folder keeps tens of MB of tasks alive for the program's life. Collecting the
  // young objects only, the engine moves each action's short-lived lists into the old
  // generation, where they stay until a rare whole collection: ~100 MB more in the web process
  // at 10,000 tasks, and more after every action until then. A whole collection of this heap
  // takes a few milliseconds, mostly beside the page's thread.
  choose_engine_variable("JSC_useGenerationalGC", "0");
}

}  // namespace qm::platform::gui
