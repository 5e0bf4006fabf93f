/*
 * Checks how read_args turns the JSON arguments of a command into typed values, led by a list of
 * keys and kinds, and how it words a refusal. On success the values are fetched by key with one
 * getter per kind; on failure the error is a text that names the command and the key. Several
 * tests compare that text whole, so a change of wording breaks them.
 */
#include <gtest/gtest.h>

#include "base/command_args.h"

namespace qm {
namespace {

using nlohmann::json;

// The order of the entries matters: it is the order in which the keys are checked, and so decides
// which error is reported first.
constexpr ArgSpec kWriteArgs[] = {{"rootPath", ArgKind::Text},
                                  {"relativePath", ArgKind::Text},
                                  {"previousPath", ArgKind::OptionalText},
                                  {"enabled", ArgKind::Boolean}};

TEST(CommandArgs, MissingKeyNamesCommandAndKey) {
  constexpr ArgSpec spec[] = {{"rootPath", ArgKind::Text}};
  auto args = read_args("vault_ensure", spec, json::object());
  ASSERT_FALSE(args);
  EXPECT_EQ(args.error(),
            "invalid args `rootPath` for command `vault_ensure`: command vault_ensure missing "
            "required key rootPath");
}

TEST(CommandArgs, TypeMismatchNamesKindsButNeverTheValue) {
  struct Case {
    ArgKind kind;
    json value;
    // Empty when the value is accepted.
    std::string detail;
  };
  // No value is converted: the text "true" is no boolean and "1" is no number. For a list the
  // error names the kind of the bad element, so ["a", 3] gives integer and not array.
  const Case cases[] = {
      {ArgKind::Boolean, "true", "invalid type: string, expected a boolean"},
      {ArgKind::OptionalText, 42, "invalid type: integer, expected a string or null"},
      {ArgKind::Text, nullptr, "invalid type: null, expected a string"},
      {ArgKind::Number, "1", "invalid type: string, expected a number"},
      {ArgKind::TextList, json::array({"a", 3}), "invalid type: integer, expected a string"},
      {ArgKind::Text, "sk-secret", ""},
  };
  for (const auto& c : cases) {
    const ArgSpec spec[] = {{"key", c.kind}};
    auto args = read_args("cmd", spec, json{{"key", c.value}});
    if (c.detail.empty()) {
      EXPECT_TRUE(args);
      continue;
    }
    ASSERT_FALSE(args);
    EXPECT_EQ(args.error(), "invalid args `key` for command `cmd`: " + c.detail);
  }
  // A secret sent under the wrong kind must not reach the error text, which may be shown or
  // logged; only its kind may.
  const ArgSpec secret[] = {{"key", ArgKind::Boolean}};
  auto leaked = read_args("cmd", secret, json{{"key", "sk-secret-value"}});
  EXPECT_EQ(leaked.error().find("sk-secret"), std::string::npos);
}

TEST(CommandArgs, OptionalTextNullEqualsAbsentAndExtraKeysAreIgnored) {
  // The key extra is missing from the spec and does not make the call fail.
  auto with_null = read_args("w", kWriteArgs,
                             json{{"rootPath", "/r"},
                                  {"relativePath", "a.md"},
                                  {"previousPath", nullptr},
                                  {"enabled", true},
                                  {"extra", 1}});
  auto without = read_args("w", kWriteArgs,
                           json{{"rootPath", "/r"}, {"relativePath", "a.md"}, {"enabled", false}});
  ASSERT_TRUE(with_null);
  ASSERT_TRUE(without);
  EXPECT_FALSE(with_null->optional_text("previousPath"));
  EXPECT_FALSE(without->optional_text("previousPath"));
  EXPECT_EQ(with_null->text("relativePath"), "a.md");
  EXPECT_TRUE(with_null->boolean("enabled"));
}

TEST(CommandArgs, FirstFailingKeyInReadingOrderIsReported) {
  // Three keys are wrong here: rootPath is absent, the other two have the wrong type. The absent
  // one is reported because it comes first in the spec.
  auto args = read_args("w", kWriteArgs, json{{"enabled", "x"}, {"relativePath", 5}});
  ASSERT_FALSE(args);
  EXPECT_NE(args.error().find("`rootPath`"), std::string::npos);
  // The JSON object sorts its keys, which puts enabled before relativePath. The report still names
  // relativePath, so the order comes from the spec and not from the payload.
  args =
      read_args("w", kWriteArgs, json{{"rootPath", "/r"}, {"enabled", "x"}, {"relativePath", 5}});
  EXPECT_NE(args.error().find("`relativePath`"), std::string::npos);
}

TEST(CommandArgs, BytesPayloadIsRefused) {
  constexpr ArgSpec spec[] = {{"report", ArgKind::Text}};
  // A payload that is an array and not an object is taken as bytes. It gets its own text,
  // different from the one for a missing key.
  auto args = read_args("app_log_renderer_error", spec, json::array({1, 2}));
  ASSERT_FALSE(args);
  EXPECT_EQ(args.error(),
            "invalid args `report` for command `app_log_renderer_error`: command "
            "app_log_renderer_error expected a value for key report but the IPC call used a bytes "
            "payload");
}

TEST(CommandArgs, TrayLabelsAcceptObjectOrFourStrings) {
  constexpr ArgSpec spec[] = {{"labels", ArgKind::TrayLabels}};
  auto object = read_args(
      "t", spec,
      json{{"labels", {{"quickAdd", "A"}, {"showApp", "B"}, {"hide", "C"}, {"quit", "D"}}}});
  ASSERT_TRUE(object);
  EXPECT_EQ(object->tray_labels("labels").quit, "D");
  // The strings are matched by position in the order quickAdd, showApp, hide, quit, so "B" becomes
  // show_app.
  auto array = read_args("t", spec, json{{"labels", {"A", "B", "C", "D"}}});
  ASSERT_TRUE(array);
  EXPECT_EQ(array->tray_labels("labels").show_app, "B");
  // Neither form may be incomplete: three strings fail, and so does an object without quit.
  EXPECT_FALSE(read_args("t", spec, json{{"labels", {"A", "B", "C"}}}));
  EXPECT_FALSE(
      read_args("t", spec, json{{"labels", {{"quickAdd", "A"}, {"showApp", "B"}, {"hide", "C"}}}}));
  // All four labels are present, but each has to be a string.
  EXPECT_FALSE(read_args(
      "t", spec,
      json{{"labels", {{"quickAdd", "A"}, {"showApp", 1}, {"hide", "C"}, {"quit", "D"}}}}));
}

}  // namespace
}  // namespace qm
