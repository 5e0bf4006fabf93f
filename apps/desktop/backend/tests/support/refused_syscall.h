#pragma once

#include <cstdint>
#include <string>

namespace qm::test {

// Makes one system call fail with `error` in this process and the children it starts from
// now on (a seccomp filter; it cannot be lifted). With a non-zero `flags_mask`, only calls
// whose argument `flags_arg` holds every bit of the mask fail. Use it in a forked child.
// Answers an empty text, or why the filter could not be installed (the test then skips).
std::string refuse_syscall(long number, int error, unsigned flags_arg = 0,
                           std::uint32_t flags_mask = 0);

}  // namespace qm::test
