/*
 * Signs the device out and makes sure that a revocation the service did not acknowledge is tried
 * again later. sign_out_device first retries what is owed, then revokes the stored credential or
 * queues it, and deletes it last. The queue is one entry in the credential store, changed only
 * under PendingRevokesLock, which is not held while requests run. The start-up task shares the
 * same retry path.
 */
#include "ai/pro/sign_out.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "ai/parsing/text_rules.h"
#include "ai/pro/pending_revokes_lock.h"
#include "ai/pro/pro_config.h"
#include "ai/pro/sign_in_lock.h"
#include "ai/pro/signed_body.h"
#include "platform/credential_access.h"

namespace qm::pro {

namespace {

constexpr std::chrono::seconds kRevokeTimeLimit{15};

// Adds an owed revocation to the entry; an unreadable entry is replaced.
Status queue_revocation(platform::CredentialStore& store, const DeviceCredential& credential) {
  // Encoding comes before the lock and the read, so a key that can't be encoded leaves the entry
  // untouched.
  auto key_pem = encode_device_key(credential.signing_key);
  if (!key_pem) return fail(key_pem.error());
  // Held over both the read and the write, so that another change to the list in between is not
  // lost.
  PendingRevokesLock lock;
  auto text = credential_entry_get(store, kPendingRevokesEntry);
  if (!text) return fail(text.error());
  std::vector<PendingRevoke> list;
  if (*text) list = parse_pending_revokes(**text).value_or(std::vector<PendingRevoke>());
  list = add_pending_revoke(std::move(list), {credential.credential_id, std::move(*key_pem)});
  return credential_entry_set(store, kPendingRevokesEntry, encode_pending_revokes(list));
}

// Takes the settled entries out of what the entry holds now (a sign-out may have added one
// meanwhile); nothing owed any more removes the entry. Failures leave the entry as it is.
void drop_settled(platform::CredentialStore& store, const std::vector<PendingRevoke>& settled) {
  PendingRevokesLock lock;
  // Read again because the lock was free during the requests. If A, B and C were owed, A and C
  // settled and D was queued meanwhile, B and D are written back.
  auto text = credential_entry_get(store, kPendingRevokesEntry);
  if (!text || !*text) return;
  auto list = parse_pending_revokes(**text);
  if (!list) return;
  std::erase_if(*list, [&](const PendingRevoke& entry) {
    return std::find(settled.begin(), settled.end(), entry) != settled.end();
  });
  if (list->empty()) {
    (void)credential_entry_delete(store, kPendingRevokesEntry);
  } else {
    (void)credential_entry_set(store, kPendingRevokesEntry, encode_pending_revokes(*list));
  }
}

}  // namespace

std::optional<std::string> reply_error_code(const ServiceReply& reply) {
  const auto body = parse_reply_json(reply);
  if (!body || !body->is_object()) return std::nullopt;
  const auto error = body->find("error");
  if (error == body->end()) return std::nullopt;
  if (error->is_string()) return error->get<std::string>();
  if (error->is_object()) {
    const auto code = error->find("code");
    if (code != error->end() && code->is_string()) return code->get<std::string>();
  }
  return std::nullopt;
}

bool revoke_acknowledged(std::uint16_t status, const std::optional<std::string>& error_code) {
  if (status >= 200 && status <= 299) return true;
  if (status == 404 || status == 410) return true;
  // Any other 401, or one without a code, may only mean that this request was refused, so the
  // revocation stays owed.
  if (status == 401) return error_code && ai::ascii_lower(*error_code) == "revoked";
  return false;
}

// A missing configuration, a failed request and a refusal all give false, so the caller treats the
// revocation as still owed.
bool revoke_device(std::string_view credential_id, const DeviceKey& key) {
  auto config = load_pro_config("NOT_CONFIGURED");
  if (!config) return false;
  auto client = hosted_client();
  if (!client) return false;
  const auto body = signed_device_body(key, credential_id, "revoke");
  auto reply = send_functions_request(*client, *config, "desktop-revoke", body, kRevokeTimeLimit,
                                      "revoke the Pro device credential");
  if (!reply) return false;
  return revoke_acknowledged(reply->status, reply_error_code(*reply));
}

void retry_pending_revokes(platform::CredentialStore& store) {
  std::vector<PendingRevoke> owed;
  {
    PendingRevokesLock lock;
    auto text = credential_entry_get(store, kPendingRevokesEntry);
    if (!text || !*text) return;
    auto list = parse_pending_revokes(**text);
    if (!list || list->empty()) return;
    owed = std::move(*list);
  }
  std::vector<PendingRevoke> settled;
  for (const auto& entry : owed) {
    auto key = decode_device_key(entry.keyPem);
    // An entry whose key can't be decoded could never sign a request, so it counts as settled;
    // otherwise it would stay in the list for good.
    if (!key || revoke_device(entry.credentialId, *key)) settled.push_back(entry);
  }
  if (!settled.empty()) drop_settled(store, settled);
}

Status sign_out_device(platform::CredentialStore& store) {
  // Runs before the current credential can be queued, so that one is not sent twice in the same
  // sign-out.
  retry_pending_revokes(store);
  auto loaded = load_credential(store);
  // A credential that can't be loaded is treated like none: there is nothing to revoke with, and
  // the entries are still deleted.
  if (loaded && *loaded) {
    const auto& credential = **loaded;
    if (!revoke_device(credential.credential_id, credential.signing_key)) {
      // Returns before the deletion, so the credential remains in the store and a later sign-out
      // can still revoke it.
      if (auto queued = queue_revocation(store, credential); !queued) return queued;
    }
  }
  return delete_credential_entries(store);
}

Status sign_out_on_request(platform::CredentialStore& store) {
  // sign_out_device does not take this lock itself. Code that already holds a SignInLock must call
  // that function and not this one, which would lock the same mutex twice.
  SignInLock lock;
  return sign_out_device(store);
}

void pending_revoke_task(platform::CredentialStore& store) {
  // Without a usable configuration nothing could be revoked: the store is not even read.
  if (!pro_configured()) return;
  platform::NeverUnlock reads(store);
  retry_pending_revokes(reads);
}

}  // namespace qm::pro
