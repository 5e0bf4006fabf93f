#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/secret_transfer_keys.h"
#include "util/result.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GError GError;

namespace qm::platform {

// An encrypted session with the Secret Service on the session bus, spoken to over GDBus with
// as few round trips as the interface allows. Calls may ask the keyring to prompt (a locked
// collection) and then wait for the user. Error texts never hold a secret.
class SecretServiceConnection {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;
  struct Items {
    std::vector<std::string> unlocked;
    std::vector<std::string> locked;
  };

  // Connects and opens a session; a search, when given, travels with the opening.
  static Result<std::pair<std::unique_ptr<SecretServiceConnection>, Items>> open(
      const Attributes* search);
  ~SecretServiceConnection();

  Result<Items> search(const Attributes& attributes);
  // The paths the keyring unlocked (it may ask the user first).
  Result<std::vector<std::string>> unlock(const std::vector<std::string>& paths);
  // nullopt: the item is gone.
  Result<std::optional<std::string>> secret(const std::string& item);
  // Into the default collection, replacing an item with the same attributes.
  Status create_item(const std::string& label, const Attributes& attributes,
                     std::string_view secret);
  Status delete_item(const std::string& item);

  // True once a failure showed the session or the service gone; open a new one.
  bool lost() const { return lost_; }

 private:
  SecretServiceConnection(GDBusConnection* bus, std::string session, TransferCipher cipher);
  // The failure's text; marks the connection lost when the session or service is gone.
  std::string failed(GError* error);
  Result<std::string> create_item_in(const std::string& collection, const std::string& label,
                                     const Attributes& attributes, std::string_view secret);

  GDBusConnection* bus_;
  std::string session_;
  TransferCipher cipher_;
  bool lost_ = false;
};

}  // namespace qm::platform
