#pragma once

#include <functional>

namespace qm {

// The points between the steps of a guarded write where another program may act.
enum class WriteStep {
  TemporaryWritten,     // the new text is flushed to its temporary sibling
  TargetSwapped,        // the new text stands at the target; the old one is not yet judged
  BeforePreviousMoved,  // the old file of a move is about to be moved aside
  PreviousMoved,        // the old file of a move was moved aside and is not yet judged
};

// Seams of a guarded write. The defaults are what the app uses; tests act between the
// steps, or stand in a file system that refuses to exchange two names.
struct WriteSteps {
  std::function<void(WriteStep)> between;
  bool exchange_refused = false;

  void reach(WriteStep step) const {
    if (between) between(step);
  }
};

}  // namespace qm
