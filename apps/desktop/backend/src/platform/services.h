#pragma once

#include <memory>

#include "platform/audio_source.h"
#include "platform/child_process.h"
#include "platform/credential_store.h"
#include "platform/folder_picker.h"
#include "platform/global_shortcut.h"
#include "platform/loopback_listener.h"
#include "platform/main_window.h"
#include "platform/notifier.h"
#include "platform/opener.h"
#include "platform/processor_features.h"
#include "platform/save_dialog.h"
#include "platform/tray.h"
#include "platform/window_focus.h"

namespace qm::platform {

// Every platform service the back end uses; Linux implementations in linux/,
// doubles in fake/.
struct Services {
  std::shared_ptr<Opener> opener;
  std::shared_ptr<FolderPicker> folder_picker;
  std::shared_ptr<Notifier> notifier;
  // Only the desktop program has these; null in the headless harness.
  std::shared_ptr<GlobalShortcut> global_shortcut;
  std::shared_ptr<Tray> tray;  // set once the tray is built
  // The desktop program's builders for the two above, used by the setup hook.
  GlobalShortcutFactory make_global_shortcut;
  TrayFactory make_tray;
  // The program's window; null when there is none (headless, or before it is created).
  std::shared_ptr<MainWindow> main_window;
  std::shared_ptr<SaveDialog> save_dialog;
  std::shared_ptr<ProcessorFeatures> processor_features;
  std::shared_ptr<AudioSource> audio_source;
  // Whether the main window is the active one; never active without a window.
  std::shared_ptr<WindowFocus> window_focus;
  std::shared_ptr<ChildProcesses> child_processes;
  // The system credential store (provider keys, account secrets).
  std::shared_ptr<CredentialStore> credentials;
  // Listeners on 127.0.0.1 (the browser sign-in's callback).
  std::shared_ptr<LoopbackListeners> loopback_listeners;
};

// Services that work without a window (used by the headless harness and the program).
Services make_linux_services();

}  // namespace qm::platform
