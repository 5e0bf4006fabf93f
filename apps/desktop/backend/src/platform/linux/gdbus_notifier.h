/*
 * Declares a notifier that holds no state of its own; each call blocks until the service answers
 * or the call fails.
 */
#pragma once

#include "platform/notifier.h"

namespace qm::platform {

// org.freedesktop.Notifications on the session bus.
class GDBusNotifier : public Notifier {
 public:
  NotifierResult<bool> body_markup(Deadline deadline) override;
  NotifierResult<void> show(const std::string& summary, const std::string& body,
                            Deadline deadline) override;
};

}  // namespace qm::platform
