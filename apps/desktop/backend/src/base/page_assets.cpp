/*
 * Looks up a page file by its exact key and unpacks its Brotli data into a buffer of the recorded
 * size.
 */
#include "base/page_assets.h"

#include <brotli/decode.h>

namespace qm {

const PageAsset* find_page_asset(const PageAssetTable& table, std::string_view key) {
  for (const auto& asset : table.assets) {
    if (asset.key == key) return &asset;
  }
  // A found pointer refers to the table's own entry and lasts as long as that does.
  return nullptr;
}

Result<std::string> decompress_page_asset(const PageAsset& asset) {
  std::string plain(asset.plain_size, '\0');
  std::size_t size = plain.size();
  const auto status = BrotliDecoderDecompress(asset.brotli.size(), asset.brotli.data(), &size,
                                              reinterpret_cast<std::uint8_t*>(plain.data()));
  // `size` goes in as the room available and comes out as the bytes written, so a short result
  // fails too.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || size != asset.plain_size) {
    return fail("decompress " + std::string(asset.key) + ": the compressed asset is damaged");
  }
  return plain;
}

}  // namespace qm
