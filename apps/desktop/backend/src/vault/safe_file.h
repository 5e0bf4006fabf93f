#pragma once

#include <sys/types.h>

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "util/result.h"
#include "util/unique_fd.h"

namespace qm {

// A failed file step: the path it concerned and the system's cause.
struct FileError {
  std::filesystem::path path;
  std::string cause;
};
template <class T>
using FileResult = std::expected<T, FileError>;

// Opens an existing regular file for reading. A link at the name is not followed, a FIFO
// or device never blocks the caller, and anything but a regular file is refused.
// The error is the cause text.
Result<UniqueFd> open_regular_for_read(const std::filesystem::path& path);

// Reads until end of file, or until more than `limit` bytes came in (then limit + 1 bytes).
Result<std::string> read_up_to(int fd, std::size_t limit);

// A file made by create_exclusive, open for writing.
struct CreatedFile {
  UniqueFd fd;
  std::filesystem::path path;
};

// Creates a new file at name_for(0), name_for(1), ... with O_CREAT|O_EXCL|O_NOFOLLOW, taking
// the next name whenever one is taken (a planted link counts as taken). `mode` is applied
// exactly (not narrowed by the umask) when given; otherwise 0666 under the umask.
FileResult<CreatedFile> create_exclusive(
    const std::function<std::filesystem::path(std::size_t)>& name_for,
    std::optional<mode_t> mode = std::nullopt);

// The permission bits of an existing entry (links followed), or nothing.
std::optional<mode_t> existing_mode(const std::filesystem::path& path);

// Renames `from` over `to` in one step. A refused permission or a busy target is tried
// again (5 attempts, 40 ms times the attempt number between them); the error is the cause.
Status rename_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a regular file (not through a link) to a new file made by create_exclusive with
// the source's mode, flushed to the disk with its folder. Answers the copy's path.
FileResult<std::filesystem::path> copy_to_new_file(
    const std::filesystem::path& source,
    const std::function<std::filesystem::path(std::size_t)>& name_for);

// Writes `bytes` to a new temporary sibling of `target` (temp_sibling) with the target's
// mode, flushed to the disk and closed; answers its path. Failure: "write {temporary file}:
// {cause}", the temporary file deleted.
Result<std::filesystem::path> write_temp_sibling(const std::filesystem::path& target,
                                                 std::string_view bytes);

// Replaces `target` with `bytes` through a temporary sibling (temp_sibling) that gets the
// target's mode, is flushed, renamed over the target, and the folder flushed after.
// Failures: "write {temporary file}: {cause}" (the temporary file is deleted) and
// "replace {target}: {cause}" (the target is left untouched, the temporary file deleted).
Status write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace qm
