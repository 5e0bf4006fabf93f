#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ai/pro/service_request.h"
#include "platform/credential_store.h"
#include "util/result.h"

namespace qm::pro {

// What the gateway answered: its whole reply body (parsed by the caller) and the model.
struct HostedAnswer {
  std::string body;
  std::string model;
};

// The code a gateway reply that is not 200 ends a classification with: PRO_INVALID_REQUEST,
// PRO_UNAUTHENTICATED, PRO_HOST_BUSY (":{seconds}" when Retry-After gave a value) or
// PRO_HOST_UNAVAILABLE.
std::string hosted_error_code(const ServiceReply& reply);

// The reply's model, or "quillmark" when it names none.
std::string default_model(const std::optional<std::string>& model);

// Sorts a whole capture on the hosted gateway: a one-time challenge for this computer's key,
// then the payload signed with the device key. Refuses anything but a whole capture before
// the configuration or the sign-in is read. `store` may be null (no credential store).
Result<HostedAnswer> classify_with_hosted_service(platform::CredentialStore* store,
                                                  std::string_view capture, bool whole_capture,
                                                  const std::optional<std::string>& locale,
                                                  const std::optional<std::string>& time_zone);

}  // namespace qm::pro
