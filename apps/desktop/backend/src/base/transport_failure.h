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
  std::string server;  // host and written port of the request's address
  int os_error = 0;    // errno of the failed connect, 0 when unknown
  bool connected = false;
  bool stalled = false;                // the low-speed window ran out, not the time limit
  std::chrono::milliseconds limit{0};  // the time limit (or window) that ran out
  std::string library_text;            // libcurl's own words, for codes without a text here
};

// The failure's kind and its cause in plain words, with what the person can do.
Error describe_transport_failure(const TransportFacts& facts);

// The host and written port of an address ("api.openai.com", "127.0.0.1:1234"), without
// any user name or path; "the server" when there is none.
std::string server_of(std::string_view url);

}  // namespace qm::http
