#include "base/transport_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace qm::http {
namespace {

using namespace std::chrono_literals;

TEST(TransportFailure, EachCodeReadsAsItsCauseAndWhatToDo) {
  struct Case {
    TransportFacts facts;
    ErrorKind kind;
    const char* detail;
  };
  const std::string api = "generativelanguage.googleapis.com";
  const Case cases[] = {
      {{.code = CURLE_COULDNT_RESOLVE_HOST, .server = api},
       ErrorKind::Connect,
       "this computer could not find generativelanguage.googleapis.com, so it may not be "
       "connected to the internet. Check the network connection, then try again."},
      {{.code = CURLE_COULDNT_RESOLVE_PROXY, .server = api},
       ErrorKind::Connect,
       "this computer could not find its proxy server, so it may not be connected to the "
       "network. Check the network connection and the proxy settings, then try again."},
      {{.code = CURLE_COULDNT_CONNECT, .server = "127.0.0.1:1234", .os_error = ECONNREFUSED},
       ErrorKind::Connect,
       "127.0.0.1:1234 refused the connection. The service may not be running there, or a "
       "firewall blocks it; check the address, then try again."},
      {{.code = CURLE_COULDNT_CONNECT, .server = api, .os_error = ENETUNREACH},
       ErrorKind::Connect,
       "there is no network route to generativelanguage.googleapis.com, so this computer may "
       "not be connected to the internet. Check the network connection, then try again."},
      {{.code = CURLE_COULDNT_CONNECT, .server = api},
       ErrorKind::Connect,
       "could not connect to generativelanguage.googleapis.com. Check the network connection, "
       "then try again."},
      {{.code = CURLE_OPERATION_TIMEDOUT, .server = api, .connected = true, .limit = 30'000ms},
       ErrorKind::Timeout,
       "generativelanguage.googleapis.com did not answer within 30 seconds. The service may be "
       "busy or the network slow; try again in a moment."},
      {{.code = CURLE_OPERATION_TIMEDOUT, .server = api, .limit = 10'000ms},
       ErrorKind::Timeout,
       "generativelanguage.googleapis.com could not be reached within 10 seconds. Check the "
       "network connection, then try again."},
      {{.code = CURLE_OPERATION_TIMEDOUT,
        .server = "huggingface.co",
        .connected = true,
        .stalled = true,
        .limit = 1'000ms},
       ErrorKind::Timeout,
       "huggingface.co stopped sending for 1 second. The network may be slow or the service "
       "busy; try again in a moment."},
      {{.code = CURLE_PEER_FAILED_VERIFICATION, .server = api},
       ErrorKind::Tls,
       "the secure connection to generativelanguage.googleapis.com could not be trusted: its "
       "certificate did not check out. Check that this computer's date and time are right and "
       "that no network filter intercepts secure connections, then try again."},
      {{.code = CURLE_SSL_CONNECT_ERROR, .server = api},
       ErrorKind::Tls,
       "a secure connection to generativelanguage.googleapis.com could not be set up. Check "
       "that this computer's date and time are right and that no network filter intercepts "
       "secure connections, then try again."},
      {{.code = CURLE_RECV_ERROR, .server = api},
       ErrorKind::Other,
       "the connection to generativelanguage.googleapis.com broke off before the answer was "
       "complete. Try again in a moment."},
      {{.code = CURLE_GOT_NOTHING, .server = api},
       ErrorKind::Other,
       "the connection to generativelanguage.googleapis.com broke off before the answer was "
       "complete. Try again in a moment."},
      {{.code = CURLE_WEIRD_SERVER_REPLY, .server = "127.0.0.1:1234"},
       ErrorKind::NotHttp,
       "127.0.0.1:1234 did not answer as a web service does. Check that the address points to "
       "the right service."},
      // libcurl's "unsupported protocol" after a connection: the answer was not HTTP.
      {{.code = CURLE_UNSUPPORTED_PROTOCOL, .server = "127.0.0.1:1234", .reached = true},
       ErrorKind::NotHttp,
       "127.0.0.1:1234 did not answer as a web service does. Check that the address points to "
       "the right service."},
      {{.code = CURLE_UNSUPPORTED_PROTOCOL, .server = api},
       ErrorKind::Other,
       "the service's address is not a valid http or https address. Check the address."},
      // The system gave up on connecting before the limit: the time that passed is named.
      {{.code = CURLE_OPERATION_TIMEDOUT,
        .server = "127.0.0.1:1234",
        .os_error = ETIMEDOUT,
        .limit = 180'000ms,
        .elapsed = 135'020ms},
       ErrorKind::Timeout,
       "127.0.0.1:1234 could not be reached within 135 seconds. Check the network connection, "
       "then try again."},
      {{.code = CURLE_OPERATION_TIMEDOUT, .server = api, .limit = 10'000ms, .elapsed = 10'004ms},
       ErrorKind::Timeout,
       "generativelanguage.googleapis.com could not be reached within 10 seconds. Check the "
       "network connection, then try again."},
      {{.code = CURLE_OPERATION_TIMEDOUT,
        .server = api,
        .reached = true,
        .secure = true,
        .limit = 30'000ms,
        .elapsed = 30'001ms},
       ErrorKind::Timeout,
       "generativelanguage.googleapis.com took the connection but did not set up a secure "
       "connection within 30 seconds. The service may be busy, or the address may point to a "
       "service without https; check the address, then try again."},
      {{.code = CURLE_FILESIZE_EXCEEDED, .server = api},
       ErrorKind::TooLarge,
       "the reply is larger than allowed."},
      {{.code = CURLE_BAD_CONTENT_ENCODING, .server = api, .library_text = "Unrecognized"},
       ErrorKind::Other,
       "the request to generativelanguage.googleapis.com failed (Unrecognized). Try again in a "
       "moment."},
  };
  for (const auto& c : cases) {
    const Error error = describe_transport_failure(c.facts);
    EXPECT_EQ(error.kind, c.kind) << c.detail;
    EXPECT_EQ(error.detail, c.detail);
    EXPECT_TRUE(std::string_view(c.detail).starts_with(error.cause)) << error.cause;
    EXPECT_TRUE(error.cause.ends_with(".")) << error.cause;
  }
}

TEST(TransportFailure, ProxyFailuresNameTheProxyAndWhatToCheck) {
  const std::string proxy = "proxy.office.test:3128";
  const std::string api = "api.openai.com";
  const std::string check = " Check this computer's proxy setting, then try again.";
  const std::string login =
      " Check the user name and password in this computer's proxy setting, then try again.";
  const std::string network =
      " Check the network connection and this computer's proxy setting, then try again.";
  const std::pair<TransportFacts, std::string> cases[] = {
      {{.code = CURLE_COULDNT_CONNECT, .server = api, .proxy = proxy, .os_error = ECONNREFUSED},
       "the proxy server proxy.office.test:3128 refused the connection." + check},
      {{.code = CURLE_COULDNT_CONNECT, .server = api, .proxy = proxy, .os_error = EHOSTUNREACH},
       "could not connect to the proxy server proxy.office.test:3128." + network},
      {{.code = CURLE_RECV_ERROR,
        .server = api,
        .proxy = proxy,
        .reached = true,
        .proxy_status = 407},
       "the proxy server proxy.office.test:3128 asked for a user name and password." + login},
      {{.code = CURLE_RECV_ERROR,
        .server = api,
        .proxy = proxy,
        .reached = true,
        .proxy_status = 403},
       "the proxy server proxy.office.test:3128 refused to pass the connection on to "
       "api.openai.com." +
           check},
      {{.code = CURLE_PROXY,
        .server = api,
        .proxy = proxy,
        .reached = true,
        .proxy_error = CURLPX_BAD_VERSION},
       "the proxy server proxy.office.test:3128 did not answer as a proxy server does." + check},
      {{.code = CURLE_PROXY,
        .server = api,
        .proxy = proxy,
        .reached = true,
        .proxy_error = CURLPX_USER_REJECTED},
       "the proxy server proxy.office.test:3128 asked for a user name and password." + login},
      {{.code = CURLE_PROXY,
        .server = api,
        .proxy = proxy,
        .reached = true,
        .proxy_error = CURLPX_REPLY_HOST_UNREACHABLE},
       "the proxy server proxy.office.test:3128 could not connect to api.openai.com." + check},
      {{.code = CURLE_OPERATION_TIMEDOUT, .server = api, .proxy = proxy, .limit = 30'000ms},
       "the proxy server proxy.office.test:3128 could not be reached within 30 seconds." + network},
      {{.code = CURLE_OPERATION_TIMEDOUT,
        .server = api,
        .proxy = proxy,
        .reached = true,
        .limit = 30'000ms},
       "the proxy server proxy.office.test:3128 did not answer within 30 seconds." + check},
      {{.code = CURLE_GOT_NOTHING, .server = api, .proxy = proxy, .reached = true},
       "the proxy server proxy.office.test:3128 closed the connection before api.openai.com was "
       "reached." +
           check},
      {{.code = CURLE_WEIRD_SERVER_REPLY, .server = api, .proxy = proxy, .reached = true},
       "the proxy server proxy.office.test:3128 did not answer as a proxy server does." + check},
      // Past the proxy, what fails is the service's.
      {{.code = CURLE_RECV_ERROR,
        .server = api,
        .proxy = proxy,
        .reached = true,
        .connected = true,
        .secure = true,
        .proxy_status = 200},
       "the connection to api.openai.com broke off before the answer was complete. Try again in "
       "a moment."},
      {{.code = CURLE_OPERATION_TIMEDOUT,
        .server = api,
        .proxy = proxy,
        .reached = true,
        .secure = true,
        .proxy_status = 200,
        .limit = 30'000ms},
       "api.openai.com took the connection but did not set up a secure connection within 30 "
       "seconds. The service may be busy, or the address may point to a service without https; "
       "check the address, then try again."},
  };
  for (const auto& [facts, detail] : cases) {
    const Error error = describe_transport_failure(facts);
    EXPECT_EQ(error.detail, detail);
    EXPECT_TRUE(detail.starts_with(error.cause)) << error.cause;
  }
}

TEST(TransportFailure, ServerIsTheHostAndWrittenPort) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://api.openai.com/v1/responses", "api.openai.com"},
      {"http://127.0.0.1:1234/v1/chat/completions", "127.0.0.1:1234"},
      {"https://user:secret@example.test:8443/x?q=1#f", "example.test:8443"},
      {"https://feed.example.test?x=1", "feed.example.test"},
      {"http://[::1]:1234/v1", "[::1]:1234"},
      {"", "the server"},
  };
  for (const auto& [url, server] : cases) EXPECT_EQ(server_of(url), server) << url;
}

}  // namespace
}  // namespace qm::http
