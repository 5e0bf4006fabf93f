#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::test {

// A tiny whisper model in the real ggml file format with random weights: one encoder and
// one decoder layer of width 64, the multilingual vocabulary size, f16 weights.
struct WhisperTestModel {
  std::string bytes;
  // Offsets where a section or a tensor header or data ends (each a place to cut the file).
  std::vector<std::size_t> boundaries;
  std::size_t header_end = 0;               // end of the hyper-parameters
  std::size_t tensors_start = 0;            // first tensor header
  std::vector<std::size_t> tensor_headers;  // start of each tensor header
};

// The model's width and depth; the default is the tiny one above.
struct WhisperTestShape {
  std::int32_t state = 64;
  std::int32_t heads = 1;
  std::int32_t layers = 1;
};

WhisperTestModel make_whisper_test_model(std::uint32_t seed = 1, WhisperTestShape shape = {});

}  // namespace qm::test
