/*
 * Builds a whisper model file in memory, from the magic number to the last tensor, with contents
 * that depend only on the seed and the shape. A single writer appends values to the byte string
 * and notes the offsets where sections end, so tests can cut the file at meaningful places. The
 * parts must be written in the order the format reads them: hyper-parameters, mel filters, tokens,
 * then encoder and decoder tensors.
 */
#include "support/whisper_test_model.h"

#include <cstring>
#include <string_view>

namespace qm::test {

namespace {

constexpr std::int32_t kVocab = 51865, kAudioCtx = 1500, kTextCtx = 448, kMels = 80, kFtype = 1,
                       kFileTokens = 50257;

// Appends to the model it was given by reference, so that model must outlive it. The random state
// advances only when a random value is drawn.
class Writer {
 public:
  // Setting the lowest bit keeps the state from being zero, where the xorshift in next() would
  // stay for ever. Seeds 2 and 3 therefore give the same model.
  explicit Writer(WhisperTestModel& model, std::uint32_t seed) : m_(model), rng_(seed | 1u) {}

  template <class T>
  void put(T value) {
    // Copies the value in the machine's own byte order, without padding or alignment between
    // values.
    m_.bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void put_text(std::string_view text) { m_.bytes.append(text); }
  void mark() { m_.boundaries.push_back(m_.bytes.size()); }

  std::uint32_t next() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
  }
  // Uniform in [-0.05, 0.05].
  float small() { return (static_cast<float>(next() % 20001) / 10000.0f - 1.0f) * 0.05f; }
  // A random half-precision value of magnitude 2^-10 to 2^-4.
  std::uint16_t small_half() {
    // The top bit becomes the sign, the low ten bits the fraction, and the exponent field runs
    // from 5 to 11. With the half-precision bias of 15, field 5 means 2^-10 and field 11 means
    // 2^-4.
    const std::uint32_t r = next();
    return static_cast<std::uint16_t>(((r >> 31) << 15) | ((5 + (r >> 10) % 7) << 10) |
                                      (r & 0x3FF));
  }

  // name, type (0 f32, 1 f16), dims, fill: 0 random, 1 ones, 2 zeros
  void tensor(const std::string& name, std::int32_t type, std::vector<std::int32_t> ne,
              int fill = 0) {
    // Taken before anything is written, so it points at the dimension count. The two marks below
    // fall after the name and after the data.
    m_.tensor_headers.push_back(m_.bytes.size());
    put<std::int32_t>(static_cast<std::int32_t>(ne.size()));
    put<std::int32_t>(static_cast<std::int32_t>(name.size()));
    put<std::int32_t>(type);
    std::int64_t count = 1;
    for (auto n : ne) {
      put(n);
      count *= n;
    }
    put_text(name);
    mark();
    for (std::int64_t i = 0; i < count; ++i) {
      if (type == 1) {
        // 0x3C00 is 1.0 in half precision: exponent field 15, fraction zero.
        put<std::uint16_t>(fill == 1 ? 0x3C00 : fill == 2 ? 0 : small_half());
      } else {
        put<float>(fill == 1 ? 1.0f : fill == 2 ? 0.0f : small());
      }
    }
    mark();
  }

 private:
  WhisperTestModel& m_;
  std::uint32_t rng_;
};

// The prefix comes without a trailing dot, because it is joined both to "_ln" and to ".query". The
// key projection has no bias tensor, unlike query, value and out.
void attention(Writer& w, const std::string& p, std::int32_t s) {
  w.tensor(p + "_ln.weight", 0, {s}, 1);
  w.tensor(p + "_ln.bias", 0, {s}, 2);
  w.tensor(p + ".query.weight", 1, {s, s});
  w.tensor(p + ".query.bias", 0, {s});
  w.tensor(p + ".key.weight", 1, {s, s});
  w.tensor(p + ".value.weight", 1, {s, s});
  w.tensor(p + ".value.bias", 0, {s});
  w.tensor(p + ".out.weight", 1, {s, s});
  w.tensor(p + ".out.bias", 0, {s});
}

// Here the prefix ends in a dot. The first layer widens s to 4 * s and the second narrows it back,
// so 64 becomes 256 and then 64 again.
void mlp(Writer& w, const std::string& p, std::int32_t s) {
  w.tensor(p + "mlp_ln.weight", 0, {s}, 1);
  w.tensor(p + "mlp_ln.bias", 0, {s}, 2);
  w.tensor(p + "mlp.0.weight", 1, {s, 4 * s});
  w.tensor(p + "mlp.0.bias", 0, {4 * s});
  w.tensor(p + "mlp.2.weight", 1, {4 * s, s});
  w.tensor(p + "mlp.2.bias", 0, {s});
}

}  // namespace

WhisperTestModel make_whisper_test_model(std::uint32_t seed, WhisperTestShape shape) {
  const std::int32_t s = shape.state, heads = shape.heads, layers = shape.layers;
  WhisperTestModel model;
  // At the default width the token embedding alone takes 64 * 51865 * 2 = 6638720 bytes, so
  // reserving 8 MiB up front spares repeated copying.
  model.bytes.reserve(8 << 20);
  Writer w(model, seed);
  w.put<std::uint32_t>(0x67676d6c);
  w.mark();
  for (std::int32_t v :
       {kVocab, kAudioCtx, s, heads, layers, kTextCtx, s, heads, layers, kMels, kFtype})
    w.put(v);
  // Four bytes of magic and eleven 32-bit values put this at offset 48.
  model.header_end = model.bytes.size();
  w.mark();
  w.put<std::int32_t>(kMels);
  w.put<std::int32_t>(201);
  w.mark();
  for (int i = 0; i < kMels * 201; ++i) w.put<float>(w.small() < 0 ? 0.0f : 0.01f);
  w.mark();
  w.put<std::int32_t>(kFileTokens);
  w.mark();
  // The first 256 tokens are the single bytes, including a zero byte, and the rest are texts such
  // as "t256". Fewer tokens are written than the vocabulary size in the header.
  for (int i = 0; i < kFileTokens; ++i) {
    const std::string token =
        i < 256 ? std::string(1, static_cast<char>(i)) : std::string("t").append(std::to_string(i));
    w.put<std::uint32_t>(static_cast<std::uint32_t>(token.size()));
    if (i == 1000) w.mark();  // inside a token's length and text
    w.put_text(token);
  }
  w.mark();
  model.tensors_start = model.bytes.size();

  w.tensor("encoder.positional_embedding", 0, {s, kAudioCtx});
  w.tensor("encoder.conv1.weight", 1, {3, kMels, s});
  w.tensor("encoder.conv1.bias", 0, {1, s});
  w.tensor("encoder.conv2.weight", 1, {3, s, s});
  w.tensor("encoder.conv2.bias", 0, {1, s});
  w.tensor("encoder.ln_post.weight", 0, {s}, 1);
  w.tensor("encoder.ln_post.bias", 0, {s}, 2);
  for (int i = 0; i < layers; ++i) {
    const std::string p = "encoder.blocks." + std::to_string(i) + ".";
    mlp(w, p, s);
    attention(w, p + "attn", s);
  }
  w.tensor("decoder.positional_embedding", 0, {s, kTextCtx});
  // Sized by the header's vocabulary, not by the shorter token list written above.
  w.tensor("decoder.token_embedding.weight", 1, {s, kVocab});
  w.tensor("decoder.ln.weight", 0, {s}, 1);
  w.tensor("decoder.ln.bias", 0, {s}, 2);
  for (int i = 0; i < layers; ++i) {
    const std::string p = "decoder.blocks." + std::to_string(i) + ".";
    mlp(w, p, s);
    attention(w, p + "attn", s);
    attention(w, p + "cross_attn", s);
  }
  return model;
}

}  // namespace qm::test
