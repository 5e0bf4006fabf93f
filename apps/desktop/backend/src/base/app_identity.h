/*
 * Fixed identity strings used for folder names, the window title and package details.
 */
#pragma once

#include <string_view>

namespace qm {

inline constexpr std::string_view kAppIdentifier = "raz.adedidirazo.ziro";
inline constexpr std::string_view kProductName = "Quillmark AI";
inline constexpr std::string_view kAppVersion = "1.1.2";

}  // namespace qm
