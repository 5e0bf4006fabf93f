#pragma once

#include <filesystem>
#include <vector>

namespace qm {

// One debounced batch of changed paths; `overflowed` when the kernel dropped events,
// so that anything may have changed.
struct ChangeBatch {
  std::vector<std::filesystem::path> paths;
  bool overflowed = false;
};

// A changed path matters to the page when it ends in ".md" (any letter case), is not
// a conflict copy (".conflict-" in its name) and has no ".quillmark" component.
bool counts_as_task_change(const std::filesystem::path& path);

// Whether a batch should produce one `vault-changed` event.
bool batch_counts_as_change(const ChangeBatch& batch, const std::filesystem::path& root);

}  // namespace qm
