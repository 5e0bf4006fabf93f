/*
 * Turns the facts of a failed libcurl request into an Error that names the cause and advises the
 * person. describe_transport_failure first lets proxy_failure claim the failure, and only when
 * that answers nothing does it read the curl code as a failure of the service. Both pass what they
 * find to made, directly or through a helper for one group of codes, so the texts are put together
 * in one way. The functions keep no state between calls. server_of stands apart and cuts a URL
 * down to the name that such texts can show.
 */
#include "base/transport_failure.h"

#include <cerrno>
#include <cmath>
#include <optional>

namespace qm::http {

namespace {

constexpr std::string_view kCheckNetwork = "Check the network connection, then try again.";
constexpr std::string_view kCheckSecureSetup =
    "Check that this computer's date and time are right and that no network filter intercepts "
    "secure connections, then try again.";
constexpr std::string_view kTryAgain = "Try again in a moment.";
constexpr std::string_view kCheckProxy = "Check this computer's proxy setting, then try again.";
constexpr std::string_view kCheckProxyLogin =
    "Check the user name and password in this computer's proxy setting, then try again.";
constexpr std::string_view kCheckNetworkAndProxy =
    "Check the network connection and this computer's proxy setting, then try again.";

// Below one second the exact milliseconds are named; from there on the time is rounded to whole
// seconds. So 999 gives "999 milliseconds", 1499 gives "1 second" and 1500 gives "2 seconds".
std::string duration_text(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  if (ms < 1000) return std::to_string(ms) + " milliseconds";
  const auto seconds = std::llround(static_cast<double>(ms) / 1000.0);
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// The time to name for a time-out: the limit, or what passed when the system gave up on
// the connection well before the limit ran out.
std::string waited_text(const TransportFacts& facts) {
  const auto limit = facts.limit;
  const auto elapsed = facts.elapsed;
  // An elapsed time of 0 means unknown, so the limit is named. The tenth of slack keeps a normal
  // time-out from showing an odd figure: with a limit of 30000 ms, 27000 ms or more still reads
  // "30 seconds", while 21000 ms reads "21 seconds".
  if (elapsed.count() > 0 && elapsed < limit - limit / 10) return duration_text(elapsed);
  return duration_text(limit);
}

// Both texts start as the cause, and only detail then gets a space and the advice. With empty
// advice the two stay equal and no blank is left at the end.
Error made(ErrorKind kind, std::string cause, std::string_view advice) {
  Error error{kind, cause, cause};
  if (!advice.empty()) {
    error.detail += ' ';
    error.detail += advice;
  }
  return error;
}

Error not_http(const std::string& server) {
  return made(ErrorKind::NotHttp, server + " did not answer as a web service does.",
              "Check that the address points to the right service.");
}

Error connect_failure(const TransportFacts& facts) {
  const std::string& server = facts.server;
  switch (facts.os_error) {
    case ECONNREFUSED:
      return made(ErrorKind::Connect, server + " refused the connection.",
                  "The service may not be running there, or a firewall blocks it; check the "
                  "address, then try again.");
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTUNREACH:
    case EHOSTDOWN:
      return made(ErrorKind::Connect,
                  "there is no network route to " + server +
                      ", so this computer may not be connected to the internet.",
                  kCheckNetwork);
    // An errno of 0, meaning unknown, also lands here, so the text gives no reason for the
    // failure.
    default:
      return made(ErrorKind::Connect, "could not connect to " + server + ".", kCheckNetwork);
  }
}

Error timeout_failure(const TransportFacts& facts) {
  // For a stall the limit is the low-speed window, while elapsed counts the whole request. The two
  // do not measure the same wait, so the window is named as it stands.
  const std::string time = facts.stalled ? duration_text(facts.limit) : waited_text(facts);
  // Reached without connected on https means that the network connection stood but the secure
  // session did not. This has to come before the plain !connected test, which would otherwise say
  // that the server could not be reached.
  if (!facts.connected && facts.reached && facts.secure) {
    return made(ErrorKind::Timeout,
                facts.server +
                    " took the connection but did not set up a secure connection within " + time +
                    ".",
                "The service may be busy, or the address may point to a service without https; "
                "check the address, then try again.");
  }
  if (!facts.connected) {
    return made(ErrorKind::Timeout, facts.server + " could not be reached within " + time + ".",
                kCheckNetwork);
  }
  // From here on the connection was ready, so the wait was for the answer: either the data dried
  // up for a whole window, or the time limit ran out.
  if (facts.stalled) {
    return made(ErrorKind::Timeout, facts.server + " stopped sending for " + time + ".",
                "The network may be slow or the service busy; try again in a moment.");
  }
  return made(ErrorKind::Timeout, facts.server + " did not answer within " + time + ".",
              "The service may be busy or the network slow; try again in a moment.");
}

// A SOCKS proxy's refusal, by libcurl's reading of its answer.
Error socks_failure(const TransportFacts& facts, const std::string& proxy) {
  switch (facts.proxy_error) {
    case CURLPX_NO_AUTH:
    case CURLPX_USER_REJECTED:
    case CURLPX_SEND_AUTH:
    case CURLPX_RECV_AUTH:
    case CURLPX_LONG_USER:
    case CURLPX_LONG_PASSWD:
      return made(ErrorKind::Connect, proxy + " asked for a user name and password.",
                  kCheckProxyLogin);
    case CURLPX_RESOLVE_HOST:
    case CURLPX_REQUEST_FAILED:
    case CURLPX_REPLY_CONNECTION_REFUSED:
    case CURLPX_REPLY_GENERAL_SERVER_FAILURE:
    case CURLPX_REPLY_HOST_UNREACHABLE:
    case CURLPX_REPLY_NETWORK_UNREACHABLE:
    case CURLPX_REPLY_NOT_ALLOWED:
    case CURLPX_REPLY_TTL_EXPIRED:
      return made(ErrorKind::Connect, proxy + " could not connect to " + facts.server + ".",
                  kCheckProxy);
    // Codes outside the two groups above, CURLPX_OK included, are put down to a peer that does not
    // speak the proxy protocol.
    default:
      return made(ErrorKind::Connect, proxy + " did not answer as a proxy server does.",
                  kCheckProxy);
  }
}

// Failures of the proxy on the way to the service, or nothing when the proxy did its part.
std::optional<Error> proxy_failure(const TransportFacts& facts) {
  // Without a proxy every failure is left to the caller's own switch.
  if (facts.proxy.empty()) return std::nullopt;
  const std::string proxy = "the proxy server " + facts.proxy;
  // This goes before the range test, which 407 would also meet; the person would then lose the
  // advice about the login.
  if (facts.proxy_status == 407)
    return made(ErrorKind::Connect, proxy + " asked for a user name and password.",
                kCheckProxyLogin);
  // A status of 0 means that no tunnel answer came, so it must not count as a refusal. A 502 is
  // one, while a 200 goes on to the code below.
  if (facts.proxy_status != 0 && (facts.proxy_status < 200 || facts.proxy_status > 299))
    return made(ErrorKind::Connect,
                proxy + " refused to pass the connection on to " + facts.server + ".", kCheckProxy);
  // Once the proxy answered the tunnel request, what follows is the service's.
  const bool before_service = facts.proxy_status == 0 && !facts.connected;
  switch (facts.code) {
    case CURLE_PROXY:
      return socks_failure(facts, proxy);
    // With a proxy in use the connection is opened to the proxy, so os_error speaks of the proxy
    // and not of the service.
    case CURLE_COULDNT_CONNECT:
      if (facts.os_error == ECONNREFUSED)
        return made(ErrorKind::Connect, proxy + " refused the connection.", kCheckProxy);
      return made(ErrorKind::Connect, "could not connect to " + proxy + ".", kCheckNetworkAndProxy);
    // Three stages are told apart: no connection at all, a connected proxy that stayed silent, and
    // a wait beyond the proxy, which timeout_failure then words.
    case CURLE_OPERATION_TIMEDOUT:
      if (!facts.reached)
        return made(ErrorKind::Timeout,
                    proxy + " could not be reached within " + waited_text(facts) + ".",
                    kCheckNetworkAndProxy);
      if (before_service)
        return made(ErrorKind::Timeout,
                    proxy + " did not answer within " + waited_text(facts) + ".", kCheckProxy);
      return std::nullopt;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      if (before_service)
        return made(ErrorKind::Connect,
                    proxy + " closed the connection before " + facts.server + " was reached.",
                    kCheckProxy);
      return std::nullopt;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
      if (before_service)
        return made(ErrorKind::Connect, proxy + " did not answer as a proxy server does.",
                    kCheckProxy);
      return std::nullopt;
    // Certificate and name look-up failures, even of the proxy's own name, have their texts in the
    // caller's switch.
    default:
      return std::nullopt;
  }
}

}  // namespace

Error describe_transport_failure(const TransportFacts& facts) {
  const std::string& server = facts.server;
  // The proxy is asked first because both switches know some of the same codes.
  // CURLE_COULDNT_CONNECT, for one, would otherwise blame the service for a proxy that is down.
  if (auto proxy = proxy_failure(facts)) return std::move(*proxy);
  switch (facts.code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return made(ErrorKind::Connect,
                  "this computer could not find " + server +
                      ", so it may not be connected to the internet.",
                  kCheckNetwork);
    case CURLE_COULDNT_RESOLVE_PROXY:
      return made(ErrorKind::Connect,
                  "this computer could not find its proxy server, so it may not be connected to "
                  "the network.",
                  "Check the network connection and the proxy settings, then try again.");
    case CURLE_COULDNT_CONNECT:
      return connect_failure(facts);
    case CURLE_OPERATION_TIMEDOUT:
      return timeout_failure(facts);
    case CURLE_PEER_FAILED_VERIFICATION:
      return made(ErrorKind::Tls,
                  "the secure connection to " + server +
                      " could not be trusted: its certificate did not check out.",
                  kCheckSecureSetup);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return made(ErrorKind::Tls, "a secure connection to " + server + " could not be set up.",
                  kCheckSecureSetup);
    // The first three codes get here only when there was no proxy or it had done its part;
    // proxy_failure claims them before that.
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return made(ErrorKind::Other,
                  "the connection to " + server + " broke off before the answer was complete.",
                  kTryAgain);
    case CURLE_WEIRD_SERVER_REPLY:
      return not_http(server);
    case CURLE_UNSUPPORTED_PROTOCOL:
      // With a connection made, the address was fine and the answer was not HTTP.
      if (facts.reached) return not_http(server);
      // Without a connection it was the address's scheme that libcurl turned down, so the advice
      // is about the address.
      [[fallthrough]];
    case CURLE_URL_MALFORMAT:
      return made(ErrorKind::Other, "the service's address is not a valid http or https address.",
                  "Check the address.");
    case CURLE_FILESIZE_EXCEEDED:
      return made(ErrorKind::TooLarge, "the reply is larger than allowed.", "");
    case CURLE_OUT_OF_MEMORY:
      return made(ErrorKind::Other, "this computer ran out of memory for the request.",
                  "Close some programs, then try again.");
    // Codes without a text of their own still say something useful, as libcurl's own words are put
    // in brackets.
    default:
      return made(ErrorKind::Other,
                  "the request to " + server + " failed (" + facts.library_text + ").", kTryAgain);
  }
}

// The order of the cuts matters. The scheme goes first, since its slashes would end the name at
// once; then the path, query and fragment, so that an @ in them cannot be taken for the end of a
// login. Thus "me:pw@box:81/a@b" becomes "me:pw@box:81" and then "box:81". The last @ counts, so a
// login that holds an @ itself is dropped whole.
std::string server_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end != std::string_view::npos) url.remove_prefix(scheme_end + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (const auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  if (url.empty()) return "the server";
  return std::string(url);
}

}  // namespace qm::http
