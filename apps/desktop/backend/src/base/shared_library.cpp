/*
 * Loads a library with dlopen and looks up symbols in it, turning failures into error text. The
 * object owns the handle, so addresses from symbol() must not be used after the library is closed.
 */
#include "base/shared_library.h"

#include <dlfcn.h>

namespace qm {

void SharedLibrary::Closer::operator()(void* handle) const {
  ::dlclose(handle);
}

Result<SharedLibrary> SharedLibrary::open(const std::string& file) {
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = ::dlerror();
    return fail(error != nullptr ? std::string(error) : file + ": could not be loaded");
  }
  return SharedLibrary(file, handle);
}

Result<void*> SharedLibrary::symbol(const char* name) const {
  ::dlerror();
  void* address = ::dlsym(handle_.get(), name);
  if (address == nullptr) return fail(std::string(name) + " is missing from " + file_);
  return address;
}

}  // namespace qm
