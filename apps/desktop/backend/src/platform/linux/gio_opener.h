#pragma once

#include "platform/opener.h"

namespace qm::platform {

// Opens through GIO's default handlers: argv only, never a shell.
class GioOpener final : public Opener {
 public:
  Status open_folder(const std::filesystem::path& folder) override;
  Status reveal_file(const std::filesystem::path& file) override;
  Status open_text_file(const std::filesystem::path& file) override;
  Status open_url(const std::string& url) override;
};

}  // namespace qm::platform
