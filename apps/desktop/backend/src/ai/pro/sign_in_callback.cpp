/*
 * Reads the browser's sign-in redirect and builds the page that answers it. parse_callback_request
 * takes the query out of the request line, and callback_outcome weighs it against the expected
 * state to end the sign-in or go on waiting. The functions work on texts alone and keep no state.
 */
#include "ai/pro/sign_in_callback.h"

#include <vector>

#include "util/scalars.h"
#include "util/utf8_lossy.h"

namespace qm::pro {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The pieces of the line between runs of white space.
std::vector<std::u32string> split_white_space(std::string_view line) {
  std::vector<std::u32string> pieces;
  std::u32string piece;
  for (char32_t c : utf8::to_scalars(line)) {
    if (!utf8::is_white_space(c)) {
      piece += c;
    } else if (!piece.empty()) {
      pieces.push_back(std::move(piece));
      // A moved-from string has an unspecified value, so it must be cleared before reuse.
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace

std::string form_decode(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      // Both digits must lie within the text, so a trailing "%4" stays as it is. "%41" gives 4 *
      // 16 + 1 = 65, the letter "A".
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  // Validity is judged after all escapes are decoded, because one character may span several:
  // "%C3%A9" is a single "é".
  return utf8::to_valid(bytes);
}

std::optional<CallbackQuery> parse_callback_request(std::string_view request_line) {
  const auto pieces = split_white_space(request_line);
  // In "GET /callback?code=a HTTP/1.1" the target is the second piece. A line with fewer pieces
  // gives an empty target, which has no "?" and is refused below.
  const std::string target = pieces.size() > 1 ? utf8::from_scalars(pieces[1]) : std::string();
  const auto mark = target.find('?');
  if (mark == std::string::npos || target.substr(0, mark) != "/callback") return std::nullopt;

  CallbackQuery query;
  std::string_view rest = std::string_view(target).substr(mark + 1);
  for (;;) {
    const auto end = rest.find('&');
    const auto member = rest.substr(0, end);
    const auto equals = member.find('=');
    // A member without "=" is skipped, so a bare "error" does not count. Keys are compared
    // undecoded.
    if (equals != std::string_view::npos) {
      const auto key = member.substr(0, equals);
      const auto value = member.substr(equals + 1);
      if (key == "code")
        query.code = form_decode(value);
      else if (key == "state")
        query.state = form_decode(value);
      else if (key == "error" || key == "error_description")
        query.error = true;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return query;
}

CallbackOutcome callback_outcome(const CallbackQuery& query, std::string_view expected_state) {
  using Kind = CallbackOutcome::Kind;
  // This test comes first so that a request with a foreign state can't end the wait, even when it
  // carries an error.
  if (query.state && *query.state != expected_state) return {Kind::KeepWaiting, {}};
  if (query.error) return {Kind::NotCompleted, {}};
  if (query.code && !query.code->empty()) return {Kind::Code, *query.code};
  // Reached without a usable code. A state that is present matched above, so the sign-in is over;
  // without one, a stray "/callback?" leaves the wait running.
  return {query.state ? Kind::NotCompleted : Kind::KeepWaiting, {}};
}

std::string callback_page(std::string_view message) {
  const std::string body =
      std::string(R"(<!doctype html><meta charset="utf-8"><title>Quillmark AI</title>)"
                  R"(<body style="font-family:system-ui;padding:3rem;text-align:center"><p>)") +
      std::string(message) + "</p></body>";
  // Content-Length counts bytes, as body.size() does, so a message with multi-byte characters is
  // not cut short.
  return "HTTP/1.1 200 OK\r\n"
         "Content-Type: text/html; charset=utf-8\r\n"
         "Content-Length: " +
         std::to_string(body.size()) +
         "\r\n"
         "Cache-Control: no-store\r\n"
         "Connection: close\r\n"
         "\r\n" +
         body;
}

}  // namespace qm::pro
