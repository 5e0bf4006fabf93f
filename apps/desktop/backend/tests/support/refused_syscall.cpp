/*
 * Assembles a small seccomp filter that checks the processor architecture, the call number and
 * optionally one argument's bits, then installs it with prctl. A call that fails one of these
 * checks is allowed; one that passes them all gets the chosen error without being carried out.
 */
#include "support/refused_syscall.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

namespace qm::test {

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
// Zero marks a processor with no value here, and refuse_syscall() then answers with a reason
// before it installs anything.
constexpr std::uint32_t kArch = 0;
#endif

// BPF_STMT expands to a braced initializer; returning it from a function gives push_back a typed
// value.
sock_filter statement(std::uint16_t code, std::uint32_t k) {
  return BPF_STMT(code, k);
}

sock_filter jump(std::uint16_t code, std::uint32_t k, std::uint8_t yes, std::uint8_t no) {
  return BPF_JUMP(code, k, yes, no);
}

}  // namespace

std::string refuse_syscall(long number, int error, unsigned flags_arg, std::uint32_t flags_mask) {
  if (kArch == 0) return "seccomp filters are not set up for this processor";
  // The errno travels in the low 16 bits of the filter's return value.
  const std::uint32_t refuse = SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & 0xffff);
  // The low half of the argument on a little-endian processor.
  const auto argument = static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * flags_arg);
  // Jump counts are relative: on a match, `1, 0` skips the next instruction, the ALLOW, and
  // otherwise falls into it. The architecture comes first because call numbers differ between
  // architectures.
  std::vector<sock_filter> program = {
      statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      jump(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 1, 0),
      statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  if (flags_mask != 0) {
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argument));
    // Comparing the masked value with the mask asks for all its bits. With mask 6, an argument of
    // 7 gives 6 and is refused, while 4 gives 4 and is allowed.
    program.push_back(statement(BPF_ALU | BPF_AND | BPF_K, flags_mask));
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, flags_mask, 1, 0));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  }
  program.push_back(statement(BPF_RET | BPF_K, refuse));
  sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  // Without no_new_privs, an unprivileged process may not install a filter.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
    return std::string("install a seccomp filter: ") + std::strerror(errno);
  }
  return {};
}

}  // namespace qm::test
