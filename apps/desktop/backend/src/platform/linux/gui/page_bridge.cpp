#include "platform/linux/gui/page_bridge.h"

#include <malloc.h>

#include <memory>

#include "base/app_config.h"
#include "platform/linux/gui/bridge_script.h"
#include "platform/linux/gui/gobject_ptr.h"
#include "platform/linux/gui/message_box.h"
#include "util/json_text.h"
#include "util/message_bounds.h"
#include "util/quoted_input.h"

namespace qm::platform::gui {

namespace {

using nlohmann::json;

// An answer this long (a whole task folder) leaves megabytes of freed pages in the malloc
// arenas of the threads that built it; glibc keeps them unless asked to give them back.
constexpr std::size_t kLargeAnswerBytes = 1024 * 1024;

template <class Json>
std::string dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Frees an answer's text; after a large one the arenas give their free pages back.
template <class Text>
void release_text(gpointer data) {
  auto* text = static_cast<Text*>(data);
  const bool large = text->size() >= kLargeAnswerBytes;
  delete text;
  if (large) ::malloc_trim(0);
}

// The answer's JSON text, handed over without a copy: a prewritten text as it is, any other
// value written now.
GBytes* answer_bytes(nlohmann::ordered_json value) {
  if (prewritten_text(value)) {
    auto* text = new JsonBytes(std::move(value.get_binary()));
    return g_bytes_new_with_free_func(text->data(), text->size(), release_text<JsonBytes>, text);
  }
  auto* text = new std::string(json_text(value));
  return g_bytes_new_with_free_func(text->data(), text->size(), release_text<std::string>, text);
}

// From this size on an answer is fetched by the page as bytes instead of handed over as a
// string (which the program's own JavaScript engine would keep until it collects).
constexpr std::size_t kHeldAnswerBytes = 256 * 1024;

// Answers one message exactly once, with JSON text or an error text; a large answer with
// [the address to fetch it from], when there is one.
class PendingReply {
 public:
  PendingReply(JSCValue* value, WebKitScriptMessageReply* reply,
               std::shared_ptr<HeldAnswers> answers)
      : context_(JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)))),
        reply_(webkit_script_message_reply_ref(reply)),
        answers_(std::move(answers)) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void answer(Result<nlohmann::ordered_json> result) {
    if (result) {
      GBytes* bytes = answer_bytes(std::move(*result));
      result = nlohmann::ordered_json();
      const std::string held = answers_ != nullptr && g_bytes_get_size(bytes) >= kHeldAnswerBytes
                                   ? answers_->hold(bytes)
                                   : std::string();
      if (!held.empty()) {
        g_bytes_unref(bytes);
        const std::string address = std::string(kAssetOrigin) + held;
        GObjectPtr<JSCValue> value(
            jsc_value_new_array(context_, G_TYPE_STRING, address.c_str(), G_TYPE_NONE));
        webkit_script_message_reply_return_value(reply_, value.get());
      } else {
        // From counted bytes: an ASCII text becomes a string in one copy, none of it widened.
        GObjectPtr<JSCValue> value(jsc_value_new_string_from_bytes(context_, bytes));
        g_bytes_unref(bytes);
        webkit_script_message_reply_return_value(reply_, value.get());
      }
    } else {
      // The error text crosses as a C string: a NUL in it would end the text there.
      const std::string text = result.error().find('\0') == std::string::npos
                                   ? result.error()
                                   : quoted_input(result.error());
      webkit_script_message_reply_return_error_message(reply_, text.c_str());
    }
  }

 private:
  JSCContext* context_;
  WebKitScriptMessageReply* reply_;
  std::shared_ptr<HeldAnswers> answers_;  // null: every answer as a string
};

}  // namespace

PageBridge::PageBridge(WebKitUserContentManager* content, CommandHandler on_command,
                       std::shared_ptr<HeldAnswers> answers)
    : on_command_(std::move(on_command)), answers_(std::move(answers)) {
  const std::string script(bridge_script());
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "ipc", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::ipc", G_CALLBACK(on_message),
                   this);
}

gboolean PageBridge::on_message(WebKitUserContentManager*, JSCValue* value,
                                WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<PageBridge*>(self)->handle(value, reply);
  return TRUE;
}

// Shows the compiled-in page itself (not a development server), which can fetch held answers.
bool PageBridge::shows_assets() const {
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  return uri != nullptr && std::string_view(uri).starts_with(std::string(kAssetOrigin) + "/");
}

// Messages count only while the view shows our own page; the navigation guard and the
// page's policy keep every frame on that origin.
bool PageBridge::from_our_page() const {
#ifdef QM_DEV_SERVER
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  if (uri != nullptr && std::string_view(uri).starts_with(kDevServerUrl)) return true;
#endif
  return shows_assets();
}

void PageBridge::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(value, reply, shows_assets() ? answers_ : nullptr);
  if (!from_our_page()) {
    pending->answer(fail("refused: the message does not come from the program's page"));
    return;
  }
  json message;
  if (jsc_value_is_string(value)) {
    GCharPtr text(jsc_value_to_string(value));
    if (auto bounded = check_message_bounds(text.get()); !bounded) {
      pending->answer(fail(bounded.error()));
      return;
    }
    message = json::parse(text.get(), nullptr, false);
  }
  if (!message.is_object() || !message.contains("kind") || !message["kind"].is_string()) {
    pending->answer(fail("invalid message: expected {kind, ...}"));
    return;
  }
  const std::string kind = message["kind"];
  if (kind == "invoke") {
    if (!message.contains("cmd") || !message["cmd"].is_string()) {
      pending->answer(fail("invalid message: a command name is required"));
      return;
    }
    const json args = message.contains("args") ? message["args"] : json::object();
    on_command_(
        message["cmd"].get<std::string>(), args,
        [pending](Result<nlohmann::ordered_json> answer) { pending->answer(std::move(answer)); });
    return;
  }
  if (kind == "messageBox") {
    const json request = message.contains("request") ? message["request"] : json();
    show_message_box(window_, request, [pending](Result<std::string> answer) {
      if (answer) {
        pending->answer(nlohmann::ordered_json(*answer));
      } else {
        pending->answer(fail(answer.error()));
      }
    });
    return;
  }
  pending->answer(fail("invalid message: unknown kind " + kind));
}

void PageBridge::emit(std::string_view event, const nlohmann::json& payload) {
  if (view_ == nullptr) return;
  const std::string script = event_script(dump(json(std::string(event))), dump(payload));
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

}  // namespace qm::platform::gui
