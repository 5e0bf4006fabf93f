#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ai/pro/credential_entries.h"
#include "ai/pro/service_request.h"
#include "platform/credential_store.h"
#include "util/result.h"

namespace qm::pro {

// A reply's error code: `error` when it is a text, else `error.code` when that is a text.
std::optional<std::string> reply_error_code(const ServiceReply& reply);

// 2xx, 404 and 410 acknowledge a revocation; 401 only with the code "REVOKED" (any case).
bool revoke_acknowledged(std::uint16_t status, const std::optional<std::string>& error_code);

// Asks the account service to stop accepting the credential (15 s limit); true when it
// acknowledged. Never fails with a text.
bool revoke_device(std::string_view credential_id, const DeviceKey& key);

// Sends every owed revocation once, one after another, and keeps those not acknowledged.
void retry_pending_revokes(platform::CredentialStore& store);

// Retries what is owed, revokes (or queues the revocation of) the stored sign-in and
// deletes it. Fails only when queuing or deleting fails.
Status sign_out_device(platform::CredentialStore& store);

// ai_pro_sign_out: sign_out_device under the sign-in lock, so that it never falls between
// the sign-out and the save of an enrolment.
Status sign_out_on_request(platform::CredentialStore& store);

// The start-up task: one retry of the owed revocations, only with a usable hosted
// configuration; it never unlocks the keyring (a locked entry ends it as a read failure does).
void pending_revoke_task(platform::CredentialStore& store);

}  // namespace qm::pro
