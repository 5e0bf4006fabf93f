/*
 * Walks a whisper model file from front to back and refuses it at the first value that does not
 * fit. The file is opened once and read through a reader that knows its size, in the order magic,
 * hyper-parameters, mel filters, vocabulary, tensors, because each section starts where the
 * lengths read before it end. The hyper-parameters are range-checked first, since the table of
 * expected tensors is built from them. Filter values, token text and tensor data are skipped by
 * length, not read.
 */
#include "voice/model_file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "util/quoted_input.h"
#include "util/utf8_lossy.h"

namespace qm::voice {

namespace {

constexpr std::uint32_t kMagic = 0x67676d6c;  // "ggml"
constexpr std::int32_t kMelFft = 201;

// `bytes` bytes hold `block` consecutive elements: 64 elements of q5_0 take 64 / 32 * 22 = 44
// bytes.
struct TypeInfo {
  std::int64_t block;
  std::int64_t bytes;
};

// The tensor types whisper models store, by ggml type id.
std::optional<TypeInfo> type_info(std::int32_t type) {
  // An id outside this list gives nothing, which check_tensors reports as a wrong type.
  switch (type) {
    case 0:
      return TypeInfo{1, 4};  // f32
    case 1:
      return TypeInfo{1, 2};  // f16
    case 2:
      return TypeInfo{32, 18};  // q4_0
    case 3:
      return TypeInfo{32, 20};  // q4_1
    case 6:
      return TypeInfo{32, 22};  // q5_0
    case 7:
      return TypeInfo{32, 24};  // q5_1
    case 8:
      return TypeInfo{32, 34};  // q8_0
    default:
      return std::nullopt;
  }
}

// The weight type of a file type (the quantisation version divided off).
std::optional<std::int32_t> weight_type(std::int32_t ftype) {
  // File types and tensor types are numbered separately: they agree from 0 to 3, then file type 7
  // means tensor type 8, 8 means 6 and 9 means 7. Whatever is returned here must also be known to
  // type_info, whose result check_tensors uses without a test.
  switch (ftype) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 3;
    case 7:
      return 8;
    case 8:
      return 6;
    case 9:
      return 7;
    default:
      return std::nullopt;
  }
}

// Dimensions a tensor does not use are 1, so two shapes compare as whole arrays.
struct Expected {
  std::int32_t type;
  std::array<std::int64_t, 4> ne;
};

// Filled by a single read of 11 * 4 = 44 bytes, so the order and width of these fields are the
// file's layout and must not change.
struct HyperParams {
  std::int32_t n_vocab, n_audio_ctx, n_audio_state, n_audio_head, n_audio_layer, n_text_ctx,
      n_text_state, n_text_head, n_text_layer, n_mels, ftype;
};

// Builds every tensor the file must hold, by name. An encoder layer adds 15 and a decoder layer
// 24, beside 7 and 4 outside the layers: 4 layers of each give 7 + 60 + 4 + 96 = 167.
std::map<std::string, Expected> expected_tensors(const HyperParams& hp, std::int32_t wtype) {
  const std::int32_t f32 = 0;
  // Convolution weights stay f32 or f16 even in a quantised model: their first dimension is 3,
  // which cannot fill a block of 32.
  const std::int32_t conv = wtype == 0 ? 0 : 1;
  const std::int64_t s = hp.n_audio_state;
  std::map<std::string, Expected> t;
  auto put = [&t](std::string name, std::int32_t type, std::int64_t a, std::int64_t b = 1,
                  std::int64_t c = 1) {
    t[std::move(name)] = Expected{type, {a, b, c, 1}};
  };
  put("encoder.positional_embedding", f32, s, hp.n_audio_ctx);
  put("encoder.conv1.weight", conv, 3, hp.n_mels, s);
  put("encoder.conv1.bias", f32, 1, s);
  put("encoder.conv2.weight", conv, 3, s, s);
  put("encoder.conv2.bias", f32, 1, s);
  put("encoder.ln_post.weight", f32, s);
  put("encoder.ln_post.bias", f32, s);
  auto block = [&](const std::string& p) {
    put(p + "mlp_ln.weight", f32, s);
    put(p + "mlp_ln.bias", f32, s);
    put(p + "mlp.0.weight", wtype, s, 4 * s);
    put(p + "mlp.0.bias", f32, 4 * s);
    put(p + "mlp.2.weight", wtype, 4 * s, s);
    put(p + "mlp.2.bias", f32, s);
  };
  auto attention = [&](const std::string& p) {
    put(p + "_ln.weight", f32, s);
    put(p + "_ln.bias", f32, s);
    put(p + ".query.weight", wtype, s, s);
    put(p + ".query.bias", f32, s);
    // The key projection has a weight but no bias, unlike query, value and out.
    put(p + ".key.weight", wtype, s, s);
    put(p + ".value.weight", wtype, s, s);
    put(p + ".value.bias", f32, s);
    put(p + ".out.weight", wtype, s, s);
    put(p + ".out.bias", f32, s);
  };
  for (int i = 0; i < hp.n_audio_layer; ++i) {
    const std::string p = "encoder.blocks." + std::to_string(i) + ".";
    block(p);
    attention(p + "attn");
  }
  put("decoder.positional_embedding", f32, s, hp.n_text_ctx);
  put("decoder.token_embedding.weight", wtype, s, hp.n_vocab);
  put("decoder.ln.weight", f32, s);
  put("decoder.ln.bias", f32, s);
  for (int i = 0; i < hp.n_text_layer; ++i) {
    const std::string p = "decoder.blocks." + std::to_string(i) + ".";
    block(p);
    attention(p + "attn");
    attention(p + "cross_attn");
  }
  return t;
}

struct FileHandle {
  int fd;
  explicit FileHandle(int f) : fd(f) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

// Keeps pos_ at or below size_, so left() cannot wrap around. It borrows the descriptor, which has
// to stay open while the reader is in use.
class FileReader {
 public:
  explicit FileReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  std::uint64_t left() const { return size_ - pos_; }
  std::uint64_t pos() const { return pos_; }

  bool read(void* out, std::size_t n) {
    // Comparing with what is left, instead of adding n to the position, cannot overflow.
    if (n > left()) return false;
    auto* dst = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd_, dst + done, n - done, static_cast<off_t>(pos_ + done));
      if (got < 0 && errno == EINTR) continue;
      // Zero means the file became shorter after its size was taken.
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    pos_ += n;
    return true;
  }
  // Copies raw bytes in the machine's own byte order, so T must be a plain type without padding.
  template <class T>
  bool read(T& value) {
    return read(&value, sizeof value);
  }
  // Touches no data: the bound alone shows that the skipped bytes lie within the file.
  bool skip(std::uint64_t n) {
    if (n > left()) return false;
    pos_ += n;
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_;
  std::uint64_t pos_ = 0;
};

std::string shape_text(const std::array<std::int64_t, 4>& ne) {
  std::string text = "[";
  for (std::size_t i = 0; i < ne.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(ne[i]);
  }
  return text + "]";
}

// The cut at 80 bytes can split a multi-byte character, so it comes before the conversion to valid
// UTF-8.
std::string shown_name(std::string_view name) {
  std::string text = "\"";
  text += quoted_input(utf8::to_valid(name.substr(0, 80)));
  return text + "\"";
}

// These limits also bound the work that follows: 64 layers of each kind give at most 2507 expected
// tensors, and the element counts stay far inside 64 bits.
Status check_hyper_params(const HyperParams& hp) {
  auto bad = [](std::string_view what, std::int32_t value) {
    return fail("the " + std::string(what) + " of " + std::to_string(value) + " is out of range");
  };
  // The vocabulary sizes of the English-only, multilingual and large-v3 vocabularies.
  if (hp.n_vocab < 51864 || hp.n_vocab > 51866) return bad("vocabulary size", hp.n_vocab);
  if (hp.n_audio_ctx != 1500) return bad("audio context", hp.n_audio_ctx);
  if (hp.n_text_ctx != 448) return bad("text context", hp.n_text_ctx);
  // Quantised rows are this width or four times it, and must fill whole blocks of 32 elements.
  if (hp.n_audio_state < 32 || hp.n_audio_state > 4096 || hp.n_audio_state % 32 != 0)
    return bad("audio width", hp.n_audio_state);
  if (hp.n_text_state != hp.n_audio_state)
    return fail("the text width " + std::to_string(hp.n_text_state) +
                " differs from the audio width " + std::to_string(hp.n_audio_state));
  for (auto [what, heads] : {std::pair{"audio head count", hp.n_audio_head},
                             std::pair{"text head count", hp.n_text_head}})
    if (heads < 1 || heads > 64 || hp.n_audio_state % heads != 0) return bad(what, heads);
  if (hp.n_audio_layer < 1 || hp.n_audio_layer > 64)
    return bad("audio layer count", hp.n_audio_layer);
  if (hp.n_text_layer < 1 || hp.n_text_layer > 64) return bad("text layer count", hp.n_text_layer);
  if (hp.n_mels != 80 && hp.n_mels != 128) return bad("mel band count", hp.n_mels);
  // An ftype of 2008 is version 2 of file type 8, which stands for tensor type 6. Negative values
  // are refused first, as their remainder would be negative too.
  if (hp.ftype < 0 || hp.ftype / 1000 > 16 || !weight_type(hp.ftype % 1000))
    return bad("weight type", hp.ftype);
  return ok();
}

Status check_tensors(FileReader& in, const HyperParams& hp) {
  // Has a value, because check_hyper_params refused every ftype without one.
  const std::int32_t wtype = *weight_type(hp.ftype % 1000);
  auto expected = expected_tensors(hp, wtype);
  const std::size_t total = expected.size();
  std::set<std::string> seen;
  std::size_t found = 0;
  // Ends only when the last tensor's data meets the end of the file; stray bytes after it are
  // taken for another header and refused.
  while (in.left() > 0) {
    std::int32_t n_dims = 0, length = 0, ttype = 0;
    if (!in.read(n_dims) || !in.read(length) || !in.read(ttype))
      return fail("the file ends inside a tensor header");
    if (n_dims < 1 || n_dims > 4)
      return fail("a tensor has " + std::to_string(n_dims) + " dimensions");
    std::array<std::int64_t, 4> ne{1, 1, 1, 1};
    for (int i = 0; i < n_dims; ++i) {
      std::int32_t v = 0;
      if (!in.read(v)) return fail("the file ends inside a tensor header");
      ne[i] = v;
    }
    // Checked before the string is allocated, since the length comes straight from the file.
    if (length < 1 || length > 256)
      return fail("a tensor name is " + std::to_string(length) + " bytes long");
    std::string name(static_cast<std::size_t>(length), '\0');
    if (!in.read(name.data(), name.size())) return fail("the file ends inside a tensor header");
    auto it = expected.find(name);
    if (it == expected.end()) return fail("the file holds the unknown tensor " + shown_name(name));
    if (!seen.insert(name).second)
      return fail("the file holds the tensor " + shown_name(name) + " twice");
    const Expected want = it->second;
    // Must come before the multiplication below: once the shape equals the expected one, no
    // dimension is negative or large enough to overflow it.
    if (ne != want.ne)
      return fail("the tensor " + shown_name(name) + " has the shape " + shape_text(ne) +
                  ", expected " + shape_text(want.ne));
    const TypeInfo wt = *type_info(want.type);
    const auto file_type = type_info(ttype);
    if (ne[0] % wt.block != 0)
      return fail("the tensor " + shown_name(name) + " does not fill whole blocks");
    const std::int64_t elements = ne[0] * ne[1] * ne[2] * ne[3];
    // A q5_0 weight of 384 x 1536 has 589824 elements, so 18432 blocks and 405504 bytes.
    const std::int64_t bytes = elements / wt.block * wt.bytes;
    // No two types in type_info share a byte count, so the sizes agree only when the file's type
    // is the expected one.
    if (!file_type || elements * file_type->bytes / wt.block != bytes)
      return fail("the tensor " + shown_name(name) + " has the type " + std::to_string(ttype) +
                  ", expected " + std::to_string(want.type));
    if (!in.skip(static_cast<std::uint64_t>(bytes)))
      return fail("the file ends inside the data of the tensor " + shown_name(name));
    ++found;
  }
  // Unknown and repeated names were refused above, so an equal count means that no tensor is
  // absent.
  if (found != total)
    return fail("the file holds " + std::to_string(found) + " of " + std::to_string(total) +
                " tensors");
  return ok();
}

Status check_open_file(FileReader& in) {
  std::uint32_t magic = 0;
  if (!in.read(magic) || magic != kMagic) return fail("the file is not a whisper model");
  HyperParams hp{};
  if (!in.read(hp)) return fail("the file ends inside the hyper-parameters");
  if (auto checked = check_hyper_params(hp); !checked) return checked;

  std::int32_t n_mel = 0, n_fft = 0;
  if (!in.read(n_mel) || !in.read(n_fft)) return fail("the file ends inside the mel filters");
  if (n_mel != hp.n_mels || n_fft != kMelFft)
    return fail("the mel filters are " + std::to_string(n_mel) + " x " + std::to_string(n_fft) +
                ", expected " + std::to_string(hp.n_mels) + " x " + std::to_string(kMelFft));
  // n_mel is 80 or 128 by now, so the size is small: 80 * 201 * 4 = 64320 bytes.
  if (!in.skip(static_cast<std::uint64_t>(n_mel) * n_fft * sizeof(float)))
    return fail("the file ends inside the mel filters");

  std::int32_t n_tokens = 0;
  if (!in.read(n_tokens)) return fail("the file ends before the vocabulary");
  // Fewer tokens than the vocabulary size are accepted.
  if (n_tokens < 0 || n_tokens > hp.n_vocab)
    return fail("the vocabulary holds " + std::to_string(n_tokens) + " tokens, more than the " +
                std::to_string(hp.n_vocab) + " allowed");
  for (std::int32_t i = 0; i < n_tokens; ++i) {
    std::uint32_t len = 0;
    if (!in.read(len) || !in.skip(len))
      return fail("the file ends inside the vocabulary, at token " + std::to_string(i));
  }
  return check_tensors(in, hp);
}

}  // namespace

Status check_speech_model_file(const std::filesystem::path& path) {
  const FileHandle file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return fail(std::string("open the model file: ") + std::strerror(errno));
  // Asks the open descriptor, not the path, so the size belongs to the very file that is read.
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
    return fail("the model is not a regular file");
  FileReader in(file.fd, static_cast<std::uint64_t>(st.st_size));
  return check_open_file(in);
}

}  // namespace qm::voice
