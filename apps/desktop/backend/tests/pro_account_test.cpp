#include <gtest/gtest.h>

#include <httplib.h>
#include <condition_variable>
#include <future>
#include <nlohmann/json.hpp>

#include "ai/pro/account_status.h"
#include "ai/pro/credential_entries.h"
#include "ai/pro/pending_revokes_lock.h"
#include "ai/pro/pro_commands.h"
#include "ai/pro/sign_out.h"
#include "base/log.h"
#include "platform/app_context.h"
#include "platform/fake/memory_credential_store.h"
#include "support/fake_account_service.h"
#include "support/temp_dir.h"

namespace qm::pro {
namespace {

using test::FakeAccountService;
constexpr const char* kToken = FakeAccountService::kAccessToken;

class ProAccount : public ::testing::Test {
 protected:
  std::optional<std::string> entry(std::string_view account) {
    return store.entry(kProCredentialService, account);
  }
  void put(std::string_view account, std::string text) {
    ASSERT_TRUE(store.write(kProCredentialService, account, text));
  }
  Result<AccountSummary> enrol(std::string email = "me@example.com") {
    auto config = load_pro_config("PRO_NOT_CONFIGURED");
    EXPECT_TRUE(config);
    return enroll_device(store, kToken, email, *config, *hosted_client());
  }
  std::string stored_id() {
    return parse_credential_record(*entry(kCredentialEntry))->credentialId;
  }
  std::vector<std::string> owed_ids() {
    std::vector<std::string> ids;
    if (auto text = entry(kPendingRevokesEntry)) {
      const auto list = parse_pending_revokes(*text);
      EXPECT_TRUE(list) << *text;
      if (list) {
        for (const auto& owed : *list) ids.push_back(owed.credentialId);
      }
    }
    return ids;
  }

  FakeAccountService fake;
  platform::MemoryCredentialStore store;
};

TEST_F(ProAccount, EnrolmentRegistersTheKeyAndReadsTheStatus) {
  auto summary = enrol();
  ASSERT_TRUE(summary) << summary.error();
  const auto record = parse_credential_record(*entry(kCredentialEntry));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->accountId, "acct-1");
  EXPECT_EQ(record->email, "me@example.com");
  EXPECT_EQ(record->credentialId.size(), 22u);
  EXPECT_EQ(fake.public_key_of(record->credentialId),
            *encode_device_public_key(*decode_device_key(record->deviceKeyPem)));
  const auto enrolment = fake.requests_to("desktop-enroll").at(0).body;
  EXPECT_TRUE(enrolment.starts_with(std::string(R"({"accessToken":")") + kToken +
                                    R"(","credentialId":")" + record->credentialId +
                                    R"(","publicKeySpkiPem":"-----BEGIN PUBLIC KEY-----\n)"))
      << enrolment;
  EXPECT_EQ(nlohmann::json(to_json(*summary)),
            nlohmann::json::parse(R"({"signedIn":true,"accountId":"acct-1","email":"me@example.com",
              "emailIsPrivateRelay":false,"configured":true,"error":null,
              "devices":[{"credentialId":")" +
                                  record->credentialId +
                                  R"(","createdAt":"2024-01-01T00:00:00Z","lastUsedAt":null}]})"));
  ASSERT_EQ(fake.requests_to("account-status").size(), 1u);
  EXPECT_TRUE(fake.requests_to("account-status")[0].signature_ok);
}

TEST_F(ProAccount, ReplyCredentialIdReplacesTheGeneratedOne) {
  fake.enroll_reply = R"({"accountId":"acct-2","credentialId":" server-id "})";
  ASSERT_TRUE(enrol());
  EXPECT_EQ(stored_id(), "server-id");
  EXPECT_TRUE(fake.requests_to("account-status").at(0).signature_ok);

  fake.enroll_reply = R"({"accountId":"acct-2","credentialId":"  "})";
  ASSERT_TRUE(enrol());
  EXPECT_EQ(stored_id(), fake.requests_to("desktop-enroll").back().credential_id);
}

TEST_F(ProAccount, RefusedEnrolmentsStoreNothing) {
  const std::string not_registered = "Signed in, but this computer could not be registered.";
  const std::vector<std::tuple<int, std::optional<std::string>, std::string>> cases = {
      {201, R"({"accountId":"a"})", not_registered},
      {401, std::nullopt, "Check your inbox and confirm your email address, then sign in."},
      {409, std::nullopt,
       "This account already has three signed-in computers. Sign out on one of them first."},
      {429, std::nullopt,
       "Too many computers were signed in to this account today. Try again tomorrow."},
      {500, std::nullopt, not_registered},
      {0, R"({"credentialId":"x"})", not_registered},
      {0, R"({"accountId":"   "})", not_registered},
      {0, "not json", not_registered},
  };
  for (const auto& [status, reply, text] : cases) {
    fake.enroll_status = status;
    fake.enroll_reply = reply;
    auto summary = enrol();
    ASSERT_FALSE(summary) << status;
    EXPECT_EQ(summary.error(), text);
    EXPECT_FALSE(entry(kCredentialEntry)) << status;
  }
  fake.enroll_status = 0;
  fake.enroll_reply.reset();
  fake.set_offline(true);
  EXPECT_EQ(enrol().error(), "Could not reach the account service. Check your connection.");
  EXPECT_FALSE(entry(kCredentialEntry));
}

TEST_F(ProAccount, StatusCodes) {
  auto signed_out = read_account_status(store);
  ASSERT_TRUE(signed_out);
  EXPECT_FALSE(signed_out->signedIn);
  EXPECT_TRUE(signed_out->configured);
  EXPECT_TRUE(fake.requests().empty());

  ASSERT_TRUE(enrol(""));
  const auto error_of = [&] { return read_account_status(store)->error.value_or("none"); };
  fake.status_status = 403;
  EXPECT_EQ(error_of(), "UNAUTHENTICATED");
  EXPECT_EQ(error_of(), "UNAUTHENTICATED");  // the sign-in stays
  EXPECT_TRUE(entry(kCredentialEntry));
  fake.status_status = 500;
  EXPECT_EQ(error_of(), "NETWORK");
  fake.status_status = 200;
  fake.status_reply = "not json";
  EXPECT_EQ(error_of(), "NETWORK");
  fake.status_reply = "42";
  EXPECT_EQ(error_of(), "none");
  fake.set_offline(true);
  auto offline = read_account_status(store);
  EXPECT_EQ(offline->error, "NETWORK");
  EXPECT_TRUE(offline->configured);
  EXPECT_EQ(offline->email, "");
  set_pro_config_document_for_tests(
      R"({"gatewayBaseUrl":"","functionsBaseUrl":"","supabaseUrl":"","supabaseAnonKey":"","providerId":""})");
  auto unconfigured = read_account_status(store);
  EXPECT_EQ(unconfigured->error, "NOT_CONFIGURED");
  EXPECT_FALSE(unconfigured->configured);
  EXPECT_TRUE(unconfigured->signedIn);
  store.write(kProCredentialService, kCredentialEntry, "{broken");
  EXPECT_EQ(read_account_status(store).error(),
            "read Pro credential: the stored sign-in is unreadable");
}

TEST_F(ProAccount, SignOutRevokesAndDeletes) {
  ASSERT_TRUE(enrol());
  const auto id = stored_id();
  ASSERT_TRUE(sign_out_device(store));
  EXPECT_TRUE(fake.revoked(id));
  EXPECT_TRUE(fake.requests_to("desktop-revoke").at(0).signature_ok);
  EXPECT_FALSE(entry(kCredentialEntry));
  EXPECT_FALSE(entry(kPendingRevokesEntry));
}

TEST_F(ProAccount, OfflineSignOutIsRevokedOnceAtTheNextStart) {
  ASSERT_TRUE(enrol());
  const auto id = stored_id();
  fake.set_offline(true);
  ASSERT_TRUE(sign_out_device(store));
  EXPECT_FALSE(entry(kCredentialEntry));
  EXPECT_EQ(owed_ids(), std::vector<std::string>{id});

  fake.set_offline(false);
  pending_revoke_task(store);
  EXPECT_TRUE(fake.revoked(id));
  EXPECT_FALSE(entry(kPendingRevokesEntry));
  pending_revoke_task(store);
  EXPECT_EQ(fake.requests_to("desktop-revoke").size(), 1u);
}

// Revocations stay owed: the service refuses them while enrolments still work.
TEST_F(ProAccount, FourOfflineSignOutsKeepTheLastThree) {
  std::vector<std::string> ids;
  for (int i = 0; i < 4; ++i) {
    fake.set_offline(false);
    ASSERT_TRUE(enrol());
    ids.push_back(stored_id());
    fake.refuse_revoke.insert(ids.back());
    fake.set_offline(true);
    ASSERT_TRUE(sign_out_device(store));
  }
  EXPECT_EQ(owed_ids(), std::vector<std::string>(ids.begin() + 1, ids.end()));
}

TEST_F(ProAccount, RetryDropsUndecodableKeysAndKeepsRefusedOnes) {
  ASSERT_TRUE(enrol());
  const auto refused = stored_id();
  fake.refuse_revoke.insert(refused);
  ASSERT_TRUE(sign_out_device(store));
  ASSERT_TRUE(enrol());
  const auto second = stored_id();
  fake.set_offline(true);
  ASSERT_TRUE(sign_out_device(store));
  fake.set_offline(false);
  auto list = *parse_pending_revokes(*entry(kPendingRevokesEntry));
  list.insert(list.begin(),
              {"bad-key", "-----BEGIN PRIVATE KEY-----\nQUJD\n-----END PRIVATE KEY-----\n"});
  put(kPendingRevokesEntry, encode_pending_revokes(list));
  const auto before = fake.requests_to("desktop-revoke").size();
  retry_pending_revokes(store);
  EXPECT_EQ(fake.requests_to("desktop-revoke").size(), before + 2);  // none for the bad key
  EXPECT_TRUE(fake.revoked(second));
  EXPECT_EQ(owed_ids(), std::vector<std::string>{refused});
}

TEST_F(ProAccount, UnreadableOrEmptyQueues) {
  put(kPendingRevokesEntry, "[]");
  retry_pending_revokes(store);
  EXPECT_EQ(entry(kPendingRevokesEntry), "[]");
  put(kPendingRevokesEntry, "not json");
  retry_pending_revokes(store);
  EXPECT_EQ(entry(kPendingRevokesEntry), "not json");
  ASSERT_TRUE(enrol());  // its sign-out's retry leaves the text alone too
  EXPECT_EQ(entry(kPendingRevokesEntry), "not json");
  const auto id = stored_id();
  fake.set_offline(true);
  ASSERT_TRUE(sign_out_device(store));
  EXPECT_EQ(owed_ids(), std::vector<std::string>{id});
}

TEST_F(ProAccount, FailedQueueKeepsTheSignIn) {
  ASSERT_TRUE(enrol());
  fake.set_offline(true);
  store.set_failure(platform::MemoryCredentialStore::Op::Write, "store locked");
  EXPECT_EQ(sign_out_device(store).error(),
            "save Pro credential (pro_pending_revokes): store locked");
  EXPECT_TRUE(entry(kCredentialEntry));
}

TEST_F(ProAccount, DeletionTriesAllEntriesAndReportsTheFirstFailure) {
  for (auto account : {kCredentialEntry, kOldDeviceKeyEntry, kOldCredentialIdEntry,
                       kOldAccountIdEntry, kOldEmailEntry})
    put(account, "x");
  store.set_failure(platform::MemoryCredentialStore::Op::Remove, "gone wrong");
  EXPECT_EQ(delete_credential_entries(store).error(),
            "delete Pro credential (pro_credential): gone wrong");
  // The first deletion succeeds, the rest fail: the first failure is the device key's.
  store.set_failure(platform::MemoryCredentialStore::Op::Remove, "late", 1);
  EXPECT_EQ(delete_credential_entries(store).error(),
            "delete Pro credential (pro_device_key): late");
  EXPECT_FALSE(entry(kCredentialEntry));
  store.set_failure(platform::MemoryCredentialStore::Op::Remove, std::nullopt);
  EXPECT_TRUE(delete_credential_entries(store));
  EXPECT_FALSE(entry(kOldEmailEntry));
}

TEST_F(ProAccount, OlderLayoutIsMigratedOnce) {
  const auto key = new_device_key();
  put(kOldCredentialIdEntry, "old-id");
  put(kOldDeviceKeyEntry, *encode_device_key(key));
  auto loaded = load_credential(store);
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ((*loaded)->credential_id, "old-id");
  EXPECT_FALSE((*loaded)->account_id);
  EXPECT_EQ(*entry(kCredentialEntry), encode_credential_record({*encode_device_key(key), "old-id",
                                                                std::nullopt, std::nullopt}));
  for (auto account :
       {kOldDeviceKeyEntry, kOldCredentialIdEntry, kOldAccountIdEntry, kOldEmailEntry})
    EXPECT_FALSE(entry(account)) << account;

  platform::MemoryCredentialStore half;
  ASSERT_TRUE(half.write(kProCredentialService, kOldCredentialIdEntry, "only-id"));
  auto none = load_credential(half);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  EXPECT_EQ(half.entry(kProCredentialService, kOldCredentialIdEntry), "only-id");
  EXPECT_FALSE(half.entry(kProCredentialService, kCredentialEntry));
}

TEST_F(ProAccount, StoredRecordEdgeCases) {
  put(kCredentialEntry, R"({"deviceKeyPem":"","credentialId":"c"})");
  auto none = load_credential(store);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  EXPECT_TRUE(entry(kCredentialEntry));
  put(kCredentialEntry, "");
  EXPECT_FALSE(*load_credential(store));
  put(kCredentialEntry, R"({"deviceKeyPem":"junk","credentialId":"c"})");
  EXPECT_TRUE(load_credential(store).error().starts_with("decode Pro device key: "));
  put(kCredentialEntry, "no json");
  put(kOldCredentialIdEntry, "old");
  put(kOldDeviceKeyEntry, *encode_device_key(new_device_key()));
  EXPECT_EQ(load_credential(store).error(),
            "read Pro credential: the stored sign-in is unreadable");
}

// Pauses the start-up retry's final write of the queue until the test lets it go.
class PausingStore final : public platform::CredentialStore {
 public:
  explicit PausingStore(platform::CredentialStore& inner) : inner_(inner) {}
  platform::CredentialResult<std::optional<std::string>> read(std::string_view s,
                                                              std::string_view a,
                                                              platform::Unlock unlock) override {
    return inner_.read(s, a, unlock);
  }
  platform::CredentialResult<void> write(std::string_view s, std::string_view a,
                                         std::string_view text) override {
    pause_if_held(a);
    return inner_.write(s, a, text);
  }
  platform::CredentialResult<void> remove(std::string_view s, std::string_view a) override {
    pause_if_held(a);
    return inner_.remove(s, a);
  }
  void hold(std::thread::id thread) {
    std::lock_guard lock(mutex_);
    held_ = thread;
  }
  void wait_paused() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return paused_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  void pause_if_held(std::string_view account) {
    std::unique_lock lock(mutex_);
    if (account != kPendingRevokesEntry || std::this_thread::get_id() != held_) return;
    paused_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
  }
  platform::CredentialStore& inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread::id held_;
  bool paused_ = false;
  bool released_ = false;
};

TEST_F(ProAccount, SignOutDuringTheStartUpRetryLosesNoEntry) {
  // Owed: A (the service acknowledges it) and C (refused). Signed in: B (refused).
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(enrol());
    ids.push_back(stored_id());
    fake.refuse_revoke.insert(ids.back());
    if (i < 2) {
      ASSERT_TRUE(sign_out_device(store));
    }
  }
  fake.refuse_revoke = {ids[1], ids[2]};
  ASSERT_EQ(owed_ids(), (std::vector<std::string>{ids[0], ids[1]}));

  PausingStore pausing(store);
  std::promise<std::thread::id> startup_thread;
  std::thread startup([&] {
    pausing.hold(std::this_thread::get_id());
    startup_thread.set_value(std::this_thread::get_id());
    pending_revoke_task(pausing);
  });
  startup_thread.get_future().wait();
  pausing.wait_paused();  // the retry settled A and is about to write back [C]

  auto sign_out = std::async(std::launch::async, [&] { return sign_out_device(pausing); });
  // Either the sign-out waits for the retry's write, or (unserialised) it finishes first.
  while (pending_revokes_lock_waiters() == 0 &&
         sign_out.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
  }
  pausing.release();
  startup.join();
  ASSERT_TRUE(sign_out.get());
  EXPECT_TRUE(fake.revoked(ids[0]));
  EXPECT_EQ(owed_ids(), (std::vector<std::string>{ids[1], ids[2]}));
}

class ProCommands : public ProAccount {
 protected:
  ProCommands() {
    app.services.credentials = std::shared_ptr<platform::CredentialStore>(&store, [](auto*) {});
    add_ai_pro_commands(table);
    init_logging_in(logs.path());
  }
  Result<nlohmann::json> call(const std::string& name) {
    return table.find(name)->body(app, Args{});
  }
  test::TempDir logs;
  AppContext app;
  CommandTable table;
};

TEST_F(ProCommands, SignOutAnswersNullAlsoForNothingOrAnUnreadableSignIn) {
  EXPECT_EQ(*call("ai_pro_sign_out"), nullptr);
  EXPECT_TRUE(fake.requests().empty());
  put(kCredentialEntry, "{broken");
  EXPECT_EQ(*call("ai_pro_sign_out"), nullptr);
  EXPECT_FALSE(entry(kCredentialEntry));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(ProCommands, SecretsReachNoAnswerAndNoLogLine) {
  ASSERT_TRUE(enrol());
  const auto record = *parse_credential_record(*entry(kCredentialEntry));
  std::vector<std::string> outputs;
  outputs.push_back(call("ai_pro_account_status")->dump());
  fake.status_status = 403;
  outputs.push_back(call("ai_pro_account_status")->dump());
  fake.set_offline(true);
  outputs.push_back(call("ai_pro_sign_out")->dump());
  store.set_failure(platform::MemoryCredentialStore::Op::Read, "locked");
  outputs.push_back(call("ai_pro_account_status").error());
  store.set_failure(platform::MemoryCredentialStore::Op::Read, std::nullopt);
  put(kCredentialEntry,
      R"({"deviceKeyPem":")" + record.deviceKeyPem.substr(0, 60) + R"(","credentialId":"c"})");
  outputs.push_back(call("ai_pro_account_status").error());
  outputs.push_back(test::read_file(logs.path() / "app.log"));
  // The key's base64 body, in pieces, and the access token appear nowhere.
  const auto body_line =
      record.deviceKeyPem.substr(std::string("-----BEGIN PRIVATE KEY-----\n").size(), 40);
  const auto pending = *parse_pending_revokes(*entry(kPendingRevokesEntry));
  for (const auto& text : outputs) {
    EXPECT_EQ(text.find(body_line), std::string::npos) << text;
    EXPECT_EQ(text.find(pending.at(0).keyPem.substr(30, 40)), std::string::npos) << text;
    EXPECT_EQ(text.find(kToken), std::string::npos) << text;
    EXPECT_EQ(text.find("PRIVATE KEY"), std::string::npos) << text;
  }
}

// With the keyring locked, nothing that runs by itself asks for its password: the start-up
// retry ends as on a read failure and the status read fails with a clear text. A sign-out
// asks once; dismissed, it fails and keeps the sign-in.
TEST_F(ProCommands, ALockedKeyringIsUnlockedOnlyByAnActionAndOnlyOnce) {
  ASSERT_TRUE(enrol());
  fake.refuse_revoke.insert(stored_id());
  ASSERT_TRUE(sign_out_device(store));  // one revocation owed
  ASSERT_TRUE(enrol());
  const auto owed = owed_ids();
  ASSERT_EQ(owed.size(), 1u);
  const auto revokes = fake.requests_to("desktop-revoke").size();
  store.lock(false);

  pending_revoke_task(store);
  EXPECT_EQ(store.prompts(), 0);
  EXPECT_EQ(fake.requests_to("desktop-revoke").size(), revokes);
  EXPECT_EQ(owed_ids(), owed);

  auto status = call("ai_pro_account_status");
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "read Pro credential (pro_credential): the test keyring is locked");
  EXPECT_EQ(store.prompts(), 0);

  auto signed_out = call("ai_pro_sign_out");
  ASSERT_FALSE(signed_out);
  EXPECT_EQ(signed_out.error(),
            "delete Pro credential (pro_credential): the test keyring is locked");
  EXPECT_EQ(store.prompts(), 1);
  EXPECT_TRUE(entry(kCredentialEntry));
  EXPECT_EQ(owed_ids(), owed);

  // Unlocked at the prompt: the sign-out goes through with that one prompt.
  store.lock(true);
  EXPECT_EQ(*call("ai_pro_sign_out"), nullptr);
  EXPECT_EQ(store.prompts(), 2);
  EXPECT_FALSE(entry(kCredentialEntry));
}

TEST_F(ProAccount, StartUpRetryWithoutAUsableConfigurationReadsNothing) {
  ASSERT_TRUE(enrol());
  fake.set_offline(true);
  ASSERT_TRUE(sign_out_device(store));
  const auto reads = store.reads();
  set_pro_config_document_for_tests(
      R"({"gatewayBaseUrl":"","functionsBaseUrl":"","supabaseUrl":"","supabaseAnonKey":"","providerId":""})");
  pending_revoke_task(store);
  EXPECT_EQ(store.reads(), reads);
  EXPECT_EQ(owed_ids().size(), 1u);
}

// The reply reader against a plain loopback server: size cap, redirects, any status.
TEST(ProServiceReply, CapsRedirectsAndStatuses) {
  httplib::Server server;
  server.Post("/functions/v1/exact", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(kMaxServiceReplyBytes, 'a'), "text/plain");
  });
  server.Post("/functions/v1/over", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
      const std::string piece(kMaxServiceReplyBytes / 4 + 1, 'a');
      for (int i = 0; i < 4; ++i) sink.write(piece.data(), piece.size());
      sink.done();
      return true;
    });
  });
  server.Post("/functions/v1/lying", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kMaxServiceReplyBytes + 1, "text/plain",
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
  });
  server.Post("/functions/v1/moved", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/functions/v1/exact", 302);
  });
  server.Post("/functions/v1/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_header("Retry-After", "120");
    res.set_content(R"({"error":"x"})", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ProConfig config{"http://127.0.0.1:" + std::to_string(port),
                   "http://127.0.0.1:" + std::to_string(port) + "/functions/v1", "http://localhost",
                   "k", "quillmark"};
  const auto send = [&](const char* name) {
    return send_functions_request(*hosted_client(), config, name, nlohmann::json::object(),
                                  std::chrono::seconds(15), "what");
  };
  EXPECT_EQ(send("exact")->body.size(), kMaxServiceReplyBytes);
  EXPECT_EQ(send("over").error(), "what: the reply was larger than any valid answer.");
  EXPECT_EQ(send("lying").error(), "what: the reply was larger than any valid answer.");
  auto moved = send("moved");
  EXPECT_EQ(moved->status, 302);
  EXPECT_TRUE(moved->body.empty() || moved->body.size() < 100);
  auto broken = send("broken");
  EXPECT_EQ(broken->status, 500);
  EXPECT_EQ(broken->retry_after_seconds, 120u);
  server.stop();
  thread.join();
}

}  // namespace
}  // namespace qm::pro
