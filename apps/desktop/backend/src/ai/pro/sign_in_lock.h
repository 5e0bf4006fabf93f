#pragma once

namespace qm::pro {

// Held from the sign-out that starts an enrolment until the new sign-in is saved, and through
// every sign-out of its own: sign-ins sent at once then enrol one after another, each one
// revoking the device of the one before, so this computer never leaves a device enrolled
// that its credential store no longer holds. Process-wide; held across the requests.
class SignInLock {
 public:
  SignInLock();
  ~SignInLock();
  SignInLock(const SignInLock&) = delete;
  SignInLock& operator=(const SignInLock&) = delete;
};

}  // namespace qm::pro
