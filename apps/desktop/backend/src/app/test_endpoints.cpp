/*
 * Redirects a test build's network clients according to a JSON file named on the command line. The
 * option is found first, then the file is read and parsed into one value, and only a fully valid
 * result is installed. A mistake anywhere therefore ends with an error before any override is set.
 * Errors pick up the file's name on the way out, so the parser itself reports just the member at
 * fault.
 */
#include "app/test_endpoints.h"

#ifdef QM_TEST_ENDPOINTS

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ai/pro/pro_config.h"

namespace qm {

namespace {

using nlohmann::json;

constexpr std::string_view kOption = "--test-endpoints";

// The whole text must be a decimal number from 1 to 65535: "80x" stops before the end, "0" is out
// of range and an empty text does not parse.
bool is_port(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0 && value < 65536;
}

// "host:port:127.0.0.1:port": a named host and port mapped to a loopback port.
bool is_loopback_mapping(std::string_view entry) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto colon = entry.find(':', start);
    parts.push_back(entry.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return parts.size() == 4 && !parts[0].empty() && is_port(parts[1]) && parts[2] == "127.0.0.1" &&
         is_port(parts[3]);
}

Result<std::string> text_member(const json& object, const std::string& name) {
  const auto member = object.find(name);
  if (member == object.end() || !member->is_string() ||
      member->get_ref<const std::string&>().empty())
    return fail("`" + name + "` must be a non-empty text");
  return member->get<std::string>();
}

Result<voice::SpeechModelPin> parse_speech_model(const json& value) {
  if (!value.is_object()) return fail("`speechModel` must be an object");
  // Names are checked before values, so a misspelt member is reported as unknown and not as a
  // missing one.
  for (const auto& [name, member] : value.items()) {
    if (name != "url" && name != "sha256" && name != "cdnSuffix" && name != "size")
      return fail("unknown member `speechModel." + name + "`");
  }
  voice::SpeechModelPin pin;
  auto url = text_member(value, "url");
  auto sha = text_member(value, "sha256");
  auto suffix = text_member(value, "cdnSuffix");
  if (!url) return fail(url.error());
  if (!sha) return fail(sha.error());
  if (!suffix) return fail(suffix.error());
  pin.url = *url;
  pin.sha256 = *sha;
  pin.cdn_suffix = *suffix;
  if (value.contains("size")) {
    // Negative and fractional numbers are refused here. Without the member, the pin keeps its
    // default size.
    if (!value["size"].is_number_unsigned()) return fail("`size` must be a whole number");
    pin.size = value["size"].get<std::uint64_t>();
  }
  return pin;
}

}  // namespace

Result<TestEndpoints> parse_test_endpoints(std::string_view document) {
  // Parsing without exceptions: malformed text gives a discarded value, which the next line turns
  // into an error.
  const json value = json::parse(document, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return fail("not a JSON object");
  TestEndpoints endpoints;
  for (const auto& [name, member] : value.items()) {
    if (name == "caFile") {
      if (!member.is_string()) return fail("`caFile` must be a text");
      const std::filesystem::path file = member.get<std::string>();
      std::error_code error;
      // The error_code overload answers false for a file that cannot be examined instead of
      // throwing, so that case ends in the same message.
      if (!file.is_absolute() || !std::filesystem::is_regular_file(file, error))
        return fail("`caFile` must be the absolute path of a file");
      endpoints.overrides.extra_ca_file = file.string();
    } else if (name == "connectTo") {
      if (!member.is_array()) return fail("`connectTo` must be a list");
      for (const auto& entry : member) {
        if (!entry.is_string() || !is_loopback_mapping(entry.get_ref<const std::string&>()))
          return fail("`connectTo` entries must read host:port:127.0.0.1:port");
        endpoints.overrides.connect_to.push_back(entry.get<std::string>());
      }
    } else if (name == "proConfig") {
      if (!member.is_object()) return fail("`proConfig` must be an object");
      const std::string config = member.dump();
      // Parsed only to reject a bad document early; what is kept is the serialised text, which is
      // parsed again by whoever uses it.
      if (auto parsed = pro::parse_pro_config(config); !parsed) return fail(parsed.error());
      endpoints.pro_config_document = config;
    } else if (name == "speechModel") {
      auto pin = parse_speech_model(member);
      if (!pin) return fail(pin.error());
      endpoints.speech_model = *pin;
    } else {
      return fail("unknown member `" + name + "`");
    }
  }
  return endpoints;
}

Result<TestEndpoints> read_test_endpoints(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
  // reported as unreadable too.
  if (!in || !(content << in.rdbuf())) return fail("test endpoints: cannot read " + file.string());
  auto endpoints = parse_test_endpoints(content.str());
  if (!endpoints) return fail("test endpoints: " + file.string() + ": " + endpoints.error());
  return endpoints;
}

void apply_test_endpoints(const TestEndpoints& endpoints) {
  http::set_test_overrides(endpoints.overrides);
  // Handed over even when absent, while an absent speech model leaves the current pin untouched.
  pro::set_pro_config_document_for_tests(endpoints.pro_config_document);
  if (endpoints.speech_model) voice::set_speech_model_pin_for_tests(*endpoints.speech_model);
}

Status apply_test_endpoints_option(const std::vector<std::string>& args) {
  std::optional<std::string> file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::optional<std::string> value;
    if (args[i] == kOption) {
      if (i + 1 >= args.size())
        return fail("test endpoints: " + std::string(kOption) + " needs a file");
      // Steps past the value, so a file name is never examined as an option itself.
      value = args[++i];
    } else if (args[i].starts_with(std::string(kOption) + "=")) {
      // Skips the option's 16 characters and the equals sign: "--test-endpoints=a.json" gives
      // "a.json".
      value = args[i].substr(kOption.size() + 1);
    } else {
      continue;
    }
    // Both spellings count together, so one of each is also refused.
    if (file) return fail("test endpoints: " + std::string(kOption) + " is given twice");
    if (value->empty()) return fail("test endpoints: " + std::string(kOption) + " needs a file");
    file = *value;
  }
  if (!file) return ok();
  auto endpoints = read_test_endpoints(*file);
  if (!endpoints) return fail(endpoints.error());
  apply_test_endpoints(*endpoints);
  return ok();
}

}  // namespace qm

#endif
