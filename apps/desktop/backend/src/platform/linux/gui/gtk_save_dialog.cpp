/*
 * Asks the user where to save a file and returns the path to a waiting worker thread.
 * choose_save_path queues a heap request on the GTK main loop and blocks on its future;
 * show_dialog builds the dialog there, and on_response sets the answer and frees the request. A
 * cancelled dialog gives an empty optional, not an error.
 */
#include "platform/linux/gui/gtk_save_dialog.h"

#include <gtk/gtk.h>

#include <future>
#include <memory>

namespace qm::platform::gui {

namespace {

using Answer = Result<std::optional<std::filesystem::path>>;

struct Pending {
  SaveDialogRequest request;
  std::function<GtkWindow*()> parent;
  std::promise<Answer> answer;
};

// "*.[zZ][iI][pP]": the filter matches the extension in any letter case.
std::string any_case_pattern(const std::string& extension) {
  // The extension comes without its leading dot, which is added here. Digits and signs are copied
  // as they are, so "7z" gives "*.7[zZ]".
  std::string pattern = "*.";
  for (char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  Answer answer = std::optional<std::filesystem::path>();
  if (response == GTK_RESPONSE_ACCEPT) {
    GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
    // Null when the chosen entry has no local path, as with some network locations. The string is
    // ours and is copied into the answer before g_free.
    gchar* path = file != nullptr ? g_file_get_path(file) : nullptr;
    if (path != nullptr) {
      answer = std::optional<std::filesystem::path>(path);
    } else {
      answer = fail("read the chosen file: the chosen entry is not a file on this computer");
    }
    g_free(path);
    if (file != nullptr) g_object_unref(file);
  }
  pending->answer.set_value(std::move(answer));
  gtk_native_dialog_destroy(dialog);
  // The native chooser is not a widget owned by GTK's window list, so destroying it hides it but
  // this last reference must still be dropped.
  g_object_unref(dialog);
}

gboolean show_dialog(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  const SaveDialogRequest& request = pending->request;
  GtkWindow* parent = pending->parent ? pending->parent() : nullptr;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      request.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // GTK asks before accepting the name of an existing file, so the caller is not told here whether
  // the path was already taken.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_name(chooser, request.default_name.c_str());
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, request.filter_name.c_str());
  gtk_file_filter_add_pattern(filter, any_case_pattern(request.extension).c_str());
  gtk_file_chooser_add_filter(chooser, filter);  // the chooser takes the filter
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), parent != nullptr);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return G_SOURCE_REMOVE;
}

}  // namespace

Answer GtkSaveDialog::choose_save_path(const SaveDialogRequest& request) {
  // Waiting on the UI thread for a dialog that the UI thread must show would never end.
  if (g_main_context_is_owner(g_main_context_default())) {
    return fail("show the save dialog: it cannot be shown from the UI thread");
  }
  auto* pending = new Pending{request, parent_, {}};
  // Taken before queuing, because on_response may delete the request as soon as the loop can run
  // it.
  std::future<Answer> answer = pending->answer.get_future();
  g_idle_add(show_dialog, pending);  // on the UI loop; owned by on_response from there
  return answer.get();
}

}  // namespace qm::platform::gui
