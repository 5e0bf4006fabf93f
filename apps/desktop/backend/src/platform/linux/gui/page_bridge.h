#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/desktop_shell.h"
#include "platform/linux/gui/held_answers.h"

namespace qm::platform::gui {

// The command channel between the page and the program: the injected bridge script,
// the "ipc" message handler with replies, and events sent into the page.
class PageBridge {
 public:
  using CommandHandler = decltype(ShellHandlers::on_command);

  // Large answers wait in `answers` for the page to fetch them.
  PageBridge(WebKitUserContentManager* content, CommandHandler on_command,
             std::shared_ptr<HeldAnswers> answers);
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  void attach(WebKitWebView* view) { view_ = view; }
  void set_window(GtkWindow* window) { window_ = window; }

  // Hands an event to every listener of the page (UI thread).
  void emit(std::string_view event, const nlohmann::json& payload);

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  void handle(JSCValue* value, WebKitScriptMessageReply* reply);
  bool from_our_page() const;
  bool shows_assets() const;

  CommandHandler on_command_;
  std::shared_ptr<HeldAnswers> answers_;
  WebKitWebView* view_ = nullptr;
  GtkWindow* window_ = nullptr;
};

}  // namespace qm::platform::gui
