#pragma once

#include <functional>

namespace qm {

// The points between the steps that replace or remove a task file where another program
// may act.
enum class FileStep {
  TemporaryWritten,     // the new text is flushed to its temporary sibling
  TargetSwapped,        // the new text stands at the target; the old one is not yet judged
  BeforePreviousMoved,  // the old file of a move is about to be moved aside
  PreviousMoved,        // the old file of a move was moved aside and is not yet judged
  TrashCopied,          // a copy of a deleted task is in the trash; the file is still in place
};

// Seams of the guarded write and the trash. The defaults are what the app uses; tests act
// between the steps, or stand in a file system that refuses to exchange two names, or a
// trash that lies on another file system.
struct FileSteps {
  std::function<void(FileStep)> between;
  bool exchange_refused = false;
  bool trash_elsewhere = false;

  void reach(FileStep step) const {
    if (between) between(step);
  }
};

}  // namespace qm
