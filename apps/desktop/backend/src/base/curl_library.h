#pragma once

#include <curl/curl.h>

#include "util/result.h"

namespace qm::http {

// The libcurl calls the program makes. libcurl and the TLS, name and proxy libraries it
// brings are loaded when first needed, not at every start, and kept for the process.
struct CurlCalls {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_free) free;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_strerror) url_strerror;
};

// libcurl, loaded and globally set up once; the loader's text when it cannot be.
Result<const CurlCalls*> curl_calls();

}  // namespace qm::http
