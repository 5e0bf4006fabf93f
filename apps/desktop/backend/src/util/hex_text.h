#pragma once

#include <cstddef>
#include <string>

namespace qm {

// Bytes as lower-case hexadecimal digits, two a byte.
std::string hex_text(const unsigned char* bytes, std::size_t size);

}  // namespace qm
