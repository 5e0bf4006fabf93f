#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm {

// One file of the built page, Brotli-compressed at build time.
struct PageAsset {
  std::string_view key;  // absolute path, e.g. "/index.html"
  std::string_view mime;
  std::span<const unsigned char> brotli;
  std::size_t plain_size;
};

struct PageAssetTable {
  std::span<const PageAsset> assets;
  // "'sha256-...'" sources of the page's script modules, recorded by the build.
  std::span<const std::string_view> script_hashes;
};

// The table generated from the page build (defined in a generated source).
const PageAssetTable& page_asset_table();

const PageAsset* find_page_asset(const PageAssetTable& table, std::string_view key);

// The plain bytes of an asset.
Result<std::string> decompress_page_asset(const PageAsset& asset);

}  // namespace qm
