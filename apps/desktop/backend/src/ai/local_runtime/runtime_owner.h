#pragma once

namespace qm::ai {

// Whether this process started LM Studio's server (after a probe that said it was
// stopped) and has not stopped it since. Process-wide, in memory only; the lock is held
// only to read or write the flag.
bool local_runtime_owned();
void set_local_runtime_owned(bool owned);

}  // namespace qm::ai
