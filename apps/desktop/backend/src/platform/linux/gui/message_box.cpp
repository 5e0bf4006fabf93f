/*
 * Turns a JSON request into a modal GTK dialog and reports the answer through a callback.
 * show_message_box checks the request, puts the button labels and the callback into a Pending on
 * the heap, and returns once the dialog is presented. on_response later picks the label, frees the
 * Pending and destroys the dialog. The two halves agree on one rule: a button's response id is its
 * index in choices. A malformed request calls back before show_message_box returns, with no dialog
 * made.
 */
#include "platform/linux/gui/message_box.h"

#include <vector>

namespace qm::platform::gui {

namespace {

struct Choice {
  std::string label;
};

struct Pending {
  std::vector<Choice> choices;  // response id = index
  std::string dismissed;        // the answer when the box is closed
  std::function<void(Result<std::string>)> done;
};

// The tests run in this order because a const json must not be indexed with a missing key. A value
// that is not a string counts as missing, so callers fall back to their default or reject the
// request.
std::optional<std::string> text_field(const nlohmann::json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
  return object[key].get<std::string>();
}

void on_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  std::string answer = pending->dismissed;
  // Closing the window gives a negative GTK id, which keeps the dismissal answer. With Yes, No and
  // Cancel, response 1 gives "No".
  if (response >= 0 && static_cast<std::size_t>(response) < pending->choices.size()) {
    answer = pending->choices[static_cast<std::size_t>(response)].label;
  }
  // The callback is moved out before its holder is deleted and called last, when the dialog is
  // already destroyed.
  auto done = std::move(pending->done);
  delete pending;
  gtk_widget_destroy(GTK_WIDGET(dialog));
  done(std::move(answer));
}

}  // namespace

void show_message_box(GtkWindow* parent, const nlohmann::json& request,
                      std::function<void(Result<std::string>)> done) {
  const auto message = text_field(request, "message");
  const auto title = text_field(request, "title");
  const auto level = text_field(request, "level").value_or("info");
  const nlohmann::json buttons =
      request.is_object() && request.contains("buttons") ? request["buttons"] : nlohmann::json();
  const auto kind = text_field(buttons, "kind");
  if (!message || !title || !kind) {
    done(fail("invalid message box request: message, title and buttons are required"));
    return;
  }
  auto pending = new Pending{{}, {}, std::move(done)};
  auto label = [&](const char* key, const char* fallback) {
    return text_field(buttons, key).value_or(fallback);
  };
  if (*kind == "yesNo") {
    // Fixed labels: the other kinds take theirs from the request. The answer is the label itself,
    // so an "ok" button labelled "Delete" answers "Delete".
    pending->choices = {{"Yes"}, {"No"}};
    pending->dismissed = "No";
  } else if (*kind == "ok") {
    pending->choices = {{label("ok", "OK")}};
    pending->dismissed = pending->choices[0].label;
  } else if (*kind == "okCancel") {
    pending->choices = {{label("ok", "OK")}, {label("cancel", "Cancel")}};
    pending->dismissed = pending->choices[1].label;
  } else if (*kind == "yesNoCancel") {
    pending->choices = {{label("yes", "Yes")}, {label("no", "No")}, {label("cancel", "Cancel")}};
    pending->dismissed = pending->choices[2].label;
  } else {
    auto failed = std::move(pending->done);
    delete pending;
    failed(fail("invalid message box request: unknown buttons " + *kind));
    return;
  }

  const GtkMessageType type = level == "warning" ? GTK_MESSAGE_WARNING
                              : level == "error" ? GTK_MESSAGE_ERROR
                                                 : GTK_MESSAGE_INFO;
  // The message goes through "%s" so that a percent sign in it is not read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      GTK_BUTTONS_NONE, "%s", message->c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
  // Buttons read right to left from the default one, as GTK lays them out.
  for (std::size_t i = pending->choices.size(); i-- > 0;) {
    // Three choices are added with ids 2, 1, 0. The loop tests the unsigned index before lowering
    // it, so the body runs for index 0 and then stops.
    GtkWidget* button = gtk_button_new_with_label(pending->choices[i].label.c_str());
    gtk_widget_show(button);
    gtk_dialog_add_action_widget(GTK_DIALOG(dialog), button, static_cast<gint>(i));
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
  if (GtkWidget* first = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 0)) {
    gtk_widget_grab_focus(first);
  }
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace qm::platform::gui
