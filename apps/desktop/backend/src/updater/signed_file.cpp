/*
 * Maps an open file read-only into memory and hands its bytes to the minisign check in one piece.
 * The mapping belongs to a local object of the verifying call, so the view it lends ends with that
 * call. A failure to stat or map the file is returned before any signature work starts.
 */
#include "updater/signed_file.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace qm::updater {

namespace {

std::string read_failure(int error) {
  return "check the update signature: read the downloaded file: " +
         std::string(std::strerror(error));
}

// A read-only view of a whole file, unmapped with the object.
class MappedFile {
 public:
  ~MappedFile() {
    if (size_ > 0) ::munmap(data_, size_);
  }
  Status map(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(read_failure(errno));
    const auto size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file stays unmapped and is checked as an empty
    // view.
    if (size == 0) return ok();
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return fail(read_failure(errno));
    ::madvise(data, size, MADV_SEQUENTIAL);
    // Set only once the map has succeeded, so the destructor never unmaps MAP_FAILED.
    data_ = data;
    size_ = size;
    return ok();
  }
  std::string_view bytes() const {
    return size_ == 0 ? std::string_view()
                      : std::string_view(static_cast<const char*>(data_), size_);
  }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace

Status verify_file(const MinisignPublicKey& key, const MinisignSignature& signature, int fd) {
  MappedFile file;
  if (auto mapped = file.map(fd); !mapped) return mapped;
  return verify_bytes(key, signature, file.bytes());
}

}  // namespace qm::updater
