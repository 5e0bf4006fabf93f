#pragma once

#include <memory>
#include <string>

#include "util/result.h"

namespace qm {

// A shared library opened at run time; closed when the last owner lets go.
class SharedLibrary {
 public:
  // Opens `file` (a soname or a path) with its symbols kept local to it.
  static Result<SharedLibrary> open(const std::string& file);

  // The address of `name`, or an error that names both the symbol and the library.
  Result<void*> symbol(const char* name) const;

  // Sets `function` to the address of `name`.
  template <class Function>
  Status resolve(const char* name, Function& function) const {
    auto address = symbol(name);
    if (!address) return fail(address.error());
    function = reinterpret_cast<Function>(*address);
    return ok();
  }

  const std::string& file() const { return file_; }

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  SharedLibrary(std::string file, void* handle) : file_(std::move(file)), handle_(handle) {}

  std::string file_;
  std::unique_ptr<void, Closer> handle_;
};

}  // namespace qm
