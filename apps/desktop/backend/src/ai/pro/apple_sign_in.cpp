#include "ai/pro/apple_sign_in.h"

#include <openssl/rand.h>
#include <pthread.h>

#include <exception>
#include <future>
#include <thread>

#include "ai/pro/account_status.h"
#include "ai/pro/auth_request.h"
#include "ai/pro/pro_json.h"

namespace qm::pro {

namespace {

using nlohmann::json;

constexpr std::size_t kSecretBytes = 32;

Result<std::string> random_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(size)) != 1)
    return fail("draw random bytes: the system's random source failed");
  return bytes;
}

// The wait runs on a thread of its own so its sleeps and reads hold up no command worker; a
// wait that does not end normally counts as a sign-in that did not complete.
Result<std::string> wait_on_own_thread(const BrowserSignIn& sign_in, CancelFlag flag,
                                       const CallbackWaitLimits& limits) {
  std::packaged_task<Result<std::string>()> task([&sign_in, flag, &limits] {
    pthread_setname_np(pthread_self(), "pro-sign-in");
    return wait_for_sign_in_callback(sign_in, *flag, limits);
  });
  auto result = task.get_future();
  try {
    std::thread(std::move(task)).join();
    return result.get();
  } catch (const std::exception&) {
    return fail(std::string(kNoMatch));
  }
}

}  // namespace

Result<AccountSummary> sign_in_with_apple(const BrowserSignInServices& services,
                                          const CallbackWaitLimits& limits) {
  auto config = load_pro_config("PRO_NOT_CONFIGURED");
  if (!config) return fail(config.error());
  auto verifier_bytes = random_bytes(kSecretBytes);
  if (!verifier_bytes) return fail(verifier_bytes.error());
  auto state_bytes = random_bytes(kSecretBytes);
  if (!state_bytes) return fail(state_bytes.error());

  auto sign_in = prepare_browser_sign_in(services.listeners, config->supabaseUrl, "apple",
                                         *verifier_bytes, *state_bytes);
  if (!sign_in) return fail(sign_in.error());
  if (auto opened = services.opener.open_url(sign_in->authorize_url); !opened)
    return fail("open the system browser: " + opened.error());

  auto code = wait_on_own_thread(*sign_in, begin_browser_sign_in(), limits);
  const std::string verifier = std::move(sign_in->code_verifier);
  sign_in->listener.reset();
  if (!code) return fail(code.error());

  auto client = hosted_client();
  if (!client) return fail(client.error());
  auto reply = post_auth_request(*config, *client, "token?grant_type=pkce",
                                 json{{"auth_code", *code}, {"code_verifier", verifier}});
  if (!reply) return fail(reply.error());
  auto access_token = access_token_of(*reply, kNoMatch);
  if (!access_token) return fail(access_token.error());
  std::string email;
  if (reply->is_object() && reply->contains("user"))
    email = json_string_field((*reply)["user"], "email").value_or("");
  return enroll_device(services.store, *access_token, email, *config, *client);
}

}  // namespace qm::pro
