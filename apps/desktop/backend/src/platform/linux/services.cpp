#include "platform/services.h"
#include "platform/linux/cpuid_processor_features.h"
#include "platform/linux/gdbus_notifier.h"
#include "platform/linux/gio_opener.h"
#include "platform/linux/headless_folder_picker.h"
#include "platform/linux/headless_save_dialog.h"
#include "platform/linux/posix_child_process.h"
#include "platform/linux/pulse_audio_source.h"
#include "platform/linux/secret_credential_store.h"
#include "platform/linux/tcp_loopback_listener.h"

namespace qm::platform {

Services make_linux_services() {
  Services services;
  services.opener = std::make_shared<GioOpener>();
  // The GUI program puts its window's picker in place of this one.
  services.folder_picker = std::make_shared<HeadlessFolderPicker>();
  services.notifier = std::make_shared<GDBusNotifier>();
  services.save_dialog = std::make_shared<HeadlessSaveDialog>();
  services.processor_features = std::make_shared<CpuidProcessorFeatures>();
  services.audio_source = std::make_shared<PulseAudioSource>();
  // The GUI program puts its window's focus state in place of this one.
  services.window_focus = std::make_shared<WindowFocusFlag>(false);
  services.credentials = std::make_shared<SecretCredentialStore>();
  services.child_processes = std::make_shared<PosixChildProcesses>();
  services.loopback_listeners = std::make_shared<TcpLoopbackListeners>();
  return services;
}

}  // namespace qm::platform
