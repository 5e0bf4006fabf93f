#pragma once

#include <filesystem>

#include "util/result.h"

namespace qm::voice {

// Reads a whisper.cpp model file's structure without loading it: magic, hyper-parameters,
// mel filters, vocabulary and every tensor header, with the data ending exactly at the end
// of the file. The library aborts or allocates without bound on files that fail this, so
// no file reaches it unchecked. The error is the reason alone.
Status check_speech_model_file(const std::filesystem::path& path);

}  // namespace qm::voice
