#pragma once

#include <openssl/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace qm {

// SHA-256 fed piece by piece; `finish` gives 64 lower-case hexadecimal digits.
class ContentHasher {
 public:
  ContentHasher();
  void update(std::string_view bytes);
  std::string finish();

 private:
  struct Free {
    void operator()(EVP_MD_CTX* context) const;
  };

  std::unique_ptr<EVP_MD_CTX, Free> context_;
};

}  // namespace qm
