/*
 * Answers the web view's requests for the app's own URI scheme from memory. A request is first
 * checked against the app's origin, then goes either to the held answers, which are JSON, or to
 * the compiled-in page assets, which are decompressed on first use and kept in a cache. Both paths
 * end in one helper that adds the shared headers and finishes the request, and a failed lookup
 * ends in a "not found" error.
 */
#include "platform/linux/gui/asset_scheme.h"

#include <libsoup/soup.h>

#include "platform/linux/gui/gobject_ptr.h"

namespace qm::platform::gui {

AssetScheme::~AssetScheme() {
  // Each cache entry owns one reference; a stream still reading the bytes holds its own.
  for (auto& [key, bytes] : cache_) g_bytes_unref(bytes);
}

void AssetScheme::register_on(WebKitWebContext* context) {
  const std::string scheme(kAssetScheme);
  // The context keeps a bare pointer to this object and gets no destroy callback, so the object
  // must outlive any request the context may still deliver.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &AssetScheme::on_request, this,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

void AssetScheme::on_request(WebKitURISchemeRequest* request, gpointer self) {
  static_cast<AssetScheme*>(self)->answer(request);
}

// The result is borrowed from the cache, so callers must not unref it. A failed decompression
// returns null and is not remembered, so the next request tries again.
GBytes* AssetScheme::plain_bytes(const PageAsset& asset) {
  if (auto found = cache_.find(asset.key); found != cache_.end()) return found->second;
  auto plain = decompress_page_asset(asset);
  if (!plain) return nullptr;
  // g_bytes_new copies, so the decompressed buffer may go at the end of the call.
  GBytes* bytes = g_bytes_new(plain->data(), plain->size());
  cache_.emplace(std::string(asset.key), bytes);
  return bytes;
}

namespace {

void not_found(WebKitURISchemeRequest* request, const std::string& path) {
  GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The stream takes its own reference on the bytes, so the caller keeps the one it had. The headers
// are handed over to the response and must not be freed by the caller.
void finish(WebKitURISchemeRequest* request, GBytes* bytes, SoupMessageHeaders* headers) {
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes))));
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void AssetScheme::answer_held(WebKitURISchemeRequest* request, std::string_view path) {
  // Unlike plain_bytes, this hands over a reference, which is dropped below once the stream has
  // its own.
  GBytes* bytes = answers_->take(path);
  if (bytes == nullptr) return not_found(request, std::string(path));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", "application/json; charset=utf-8");
  finish(request, bytes, headers);
  g_bytes_unref(bytes);
}

void AssetScheme::answer(WebKitURISchemeRequest* request) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const std::string expected_prefix = std::string(kAssetOrigin) + "/";
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  const bool ours = uri != nullptr && std::string_view(uri).starts_with(expected_prefix);
  // Tested before the asset lookup, so an asset under this prefix would never be served.
  if (ours && path.starts_with(HeldAnswers::kPathPrefix)) return answer_held(request, path);
  const PageAsset* asset = ours ? find_page_asset(*config_.assets, path) : nullptr;
  GBytes* bytes = asset != nullptr ? plain_bytes(*asset) : nullptr;
  // One exit for a foreign origin, an unknown path and a failed decompression. Past it, asset
  // cannot be null.
  if (bytes == nullptr) return not_found(request, path);
  // Content-Type must be among the headers: WebKit ignores the separate setting once
  // headers are given, and refuses module scripts without it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  const std::string mime(asset->mime);
  soup_message_headers_replace(headers, "Content-Type", mime.c_str());
  soup_message_headers_replace(headers, "Content-Security-Policy", config_.content_policy.c_str());
  finish(request, bytes, headers);
}

}  // namespace qm::platform::gui
