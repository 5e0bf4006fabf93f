#pragma once

#include <curl/curl.h>

#include <chrono>
#include <string>
#include <string_view>

#include "base/http_client.h"

namespace qm::http {

// What libcurl reported about a request that got no complete reply.
struct TransportFacts {
  CURLcode code = CURLE_OK;
  std::string server;      // host and written port of the request's address
  std::string proxy;       // host and port of the proxy the request went through; empty: none
  int os_error = 0;        // errno of the failed connect, 0 when unknown
  bool reached = false;    // a connection (to the server or the proxy) was made
  bool connected = false;  // ready for the request: for https the secure session is set up too
  bool secure = false;     // https
  bool stalled = false;    // the low-speed window ran out, not the time limit
  long proxy_status = 0;   // the proxy's answer to the tunnel request, 0 when none
  CURLproxycode proxy_error = CURLPX_OK;
  std::chrono::milliseconds limit{0};    // the time limit (or window) that applied
  std::chrono::milliseconds elapsed{0};  // how long the request ran, 0 when unknown
  std::string library_text;              // libcurl's own words, for codes without a text here
};

// The failure's kind and its cause in plain words, with what the person can do.
Error describe_transport_failure(const TransportFacts& facts);

// The host and written port of an address ("api.openai.com", "127.0.0.1:1234"), without
// any user name or path; "the server" when there is none.
std::string server_of(std::string_view url);

}  // namespace qm::http
