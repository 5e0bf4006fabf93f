/*
 * Shows a folder chooser on the UI thread and hands the answer to the worker thread that asked.
 * pick_folder queues a heap job on the GTK main loop and blocks on its future; show_picker builds
 * the dialog there, and on_response fulfils the promise and frees the job. The job travels between
 * the three as a raw pointer, so on_response is what ends both the job and the wait.
 */
#include "platform/linux/gui/gtk_folder_picker.h"

#include <gtk/gtk.h>

#include <future>
#include <memory>

namespace qm::platform::gui {

namespace {

using Answer = Result<std::optional<std::filesystem::path>>;

struct PickJob {
  FolderPickerRequest request;
  std::function<GtkWindow*()> owner;
  std::promise<Answer> answer;
  GtkFileChooserNative* dialog = nullptr;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PickJob> job(static_cast<PickJob*>(data));
  // Closing or cancelling counts as success with an empty optional; only an accepted entry without
  // a local path is an error.
  Answer answer = std::optional<std::filesystem::path>();
  if (response == GTK_RESPONSE_ACCEPT) {
    GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
    gchar* path = file != nullptr ? g_file_get_path(file) : nullptr;
    if (path != nullptr) {
      answer = std::optional<std::filesystem::path>(std::filesystem::path(path));
    } else {
      answer = fail("read the chosen folder: it is not a folder on this computer");
    }
    g_free(path);
    if (file != nullptr) g_object_unref(file);
  }
  g_object_unref(job->dialog);
  job->answer.set_value(std::move(answer));
}

gboolean show_picker(gpointer data) {
  auto* job = static_cast<PickJob*>(data);
  GtkWindow* owner = job->owner ? job->owner() : nullptr;
  job->dialog = gtk_file_chooser_native_new(
      job->request.title.c_str(), owner, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(job->dialog), owner != nullptr);
  if (job->request.start_folder) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(job->dialog),
                                        job->request.start_folder->c_str());
  }
  g_signal_connect(job->dialog, "response", G_CALLBACK(on_response), job);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(job->dialog));
  return G_SOURCE_REMOVE;
}

}  // namespace

Answer GtkFolderPicker::pick_folder(const FolderPickerRequest& request) {
  // Waiting on the UI thread for a dialog that the UI thread must show would never end.
  if (g_main_context_is_owner(g_main_context_default())) {
    return fail("show the folder picker: it cannot be shown from the UI thread");
  }
  auto* job = new PickJob{request, owner_, {}, nullptr};
  // The future must be taken before the job is queued: from then on the UI thread may answer and
  // delete the job.
  std::future<Answer> answer = job->answer.get_future();
  g_idle_add(show_picker, job);  // always on the UI loop, never on this thread
  return answer.get();
}

}  // namespace qm::platform::gui
