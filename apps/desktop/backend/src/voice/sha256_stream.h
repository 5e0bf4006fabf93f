#pragma once

#include <openssl/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace qm::voice {

// SHA-256 fed piece by piece; `hex` gives 64 lower-case hexadecimal digits.
class Sha256Stream {
 public:
  Sha256Stream();
  void update(std::string_view bytes);
  std::string hex();

 private:
  struct Free {
    void operator()(EVP_MD_CTX* context) const;
  };
  std::unique_ptr<EVP_MD_CTX, Free> context_;
};

}  // namespace qm::voice
