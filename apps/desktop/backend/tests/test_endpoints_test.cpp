/*
 * Tests the option that sends the application's network traffic to local test servers. The first
 * tests check that a bad document or command line is refused with an exact text; the later ones
 * apply a good file and make a real TLS request, and start the command-line program with a bad
 * file. Applied settings are global to the process, so the fixture clears them after each test.
 * Everything here is built only when QM_TEST_ENDPOINTS is defined.
 */
#include "app/test_endpoints.h"

#ifdef QM_TEST_ENDPOINTS

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "ai/pro/pro_config.h"
#include "support/fake_account_service.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "support/test_tls.h"

namespace qm {
namespace {

using nlohmann::json;

// Puts the process-wide endpoints back after each test.
class TestEndpointsTest : public ::testing::Test {
 protected:
  // Runs even when an assertion ends a test early, so an applied file cannot affect the next test.
  ~TestEndpointsTest() override {
    http::set_test_overrides({});
    pro::set_pro_config_document_for_tests(std::nullopt);
    voice::reset_speech_model_pin_for_tests();
  }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const auto file = dir.path() / name;
    test::write_file(file, text);
    return file;
  }
  test::TempDir dir;
};

TEST_F(TestEndpointsTest, RefusesBadDocumentsWithAClearText) {
  const auto ca = write("ca.pem", "x").string();
  const std::pair<std::string, std::string> cases[] = {
      {"[]", "not a JSON object"},
      {"{", "not a JSON object"},
      {R"({"conectTo":[]})", "unknown member `conectTo`"},
      {R"({"caFile":"ca.pem"})", "`caFile` must be the absolute path of a file"},
      {R"({"caFile":"/nonexistent/ca.pem"})", "`caFile` must be the absolute path of a file"},
      {R"({"connectTo":"api.openai.com:443:127.0.0.1:1"})", "`connectTo` must be a list"},
      {R"({"connectTo":["api.openai.com:443:10.0.0.1:8443"]})",
       "`connectTo` entries must read host:port:127.0.0.1:port"},
      {R"({"connectTo":["api.openai.com:443:127.0.0.1:0"]})",
       "`connectTo` entries must read host:port:127.0.0.1:port"},
      {R"({"connectTo":["api.openai.com:443:127.0.0.1"]})",
       "`connectTo` entries must read host:port:127.0.0.1:port"},
      {R"({"proConfig":"{}"})", "`proConfig` must be an object"},
      {R"({"proConfig":{"gatewayBaseUrl":"x"}})",
       "parse Pro configuration: missing member `functionsBaseUrl`"},
      {R"({"speechModel":{"url":"https://h/m","sha256":"ab"}})",
       "`cdnSuffix` must be a non-empty text"},
      {R"({"speechModel":{"url":"u","sha256":"s","cdnSuffix":"c","sise":1}})",
       "unknown member `speechModel.sise`"},
  };
  for (const auto& [document, expected] : cases) {
    const auto parsed = parse_test_endpoints(document);
    ASSERT_FALSE(parsed.has_value()) << document;
    EXPECT_EQ(parsed.error(), expected) << document;
  }
  // The file holds just "x", so parsing asks only that the path exists and does not look for a
  // certificate in it.
  EXPECT_TRUE(parse_test_endpoints(json{{"caFile", ca}}.dump()).has_value());
}

// The option may be written with a separate argument or with an equals sign, but only once. Errors
// from the document itself are prefixed with the path of the file.
TEST_F(TestEndpointsTest, RefusesABadOptionAndChangesNothing) {
  const auto bad = write("bad.json", R"({"connectTo":["api.openai.com:443:192.168.1.2:443"]})");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"prog", "--test-endpoints"}, "test endpoints: --test-endpoints needs a file"},
      {{"prog", "--test-endpoints="}, "test endpoints: --test-endpoints needs a file"},
      {{"prog", "--test-endpoints=a", "--test-endpoints", "b"},
       "test endpoints: --test-endpoints is given twice"},
      {{"prog", "--test-endpoints", (dir.path() / "missing.json").string()},
       "test endpoints: cannot read " + (dir.path() / "missing.json").string()},
      {{"prog", "--test-endpoints=" + bad.string()},
       "test endpoints: " + bad.string() +
           ": `connectTo` entries must read host:port:127.0.0.1:port"},
  };
  for (const auto& [args, expected] : cases) {
    const auto applied = apply_test_endpoints_option(args);
    ASSERT_FALSE(applied.has_value()) << expected;
    EXPECT_EQ(applied.error(), expected);
  }
  // Without the option the call succeeds and does nothing, and the refused attempts above must
  // have left no configuration behind.
  EXPECT_TRUE(apply_test_endpoints_option({"prog", "--automation"}).has_value());
  EXPECT_FALSE(pro::pro_configured());
}

// A real host name reaches the loopback server named in the file, its certificate checked
// against the file's CA; the hosted configuration and the speech model follow the file.
TEST_F(TestEndpointsTest, AppliedFileRoutesRealHostsToLoopback) {
  // The certificate carries the public host name but is signed by the test's own authority, so the
  // request below can be verified only through the caFile entry.
  test::TestTls tls({"api.openai.com"});
  test::LoopbackServer<httplib::SSLServer> server(tls.server_cert().c_str(),
                                                  tls.server_key().c_str());
  server.server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("hello " + req.get_header_value("Host"), "text/plain");
  });
  // Started before the document is written, because the document contains the server's port.
  server.start();
  const auto file =
      write("endpoints.json",
            json{{"caFile", tls.ca_cert().string()},
                 {"connectTo", {"api.openai.com:443:127.0.0.1:" + std::to_string(server.port)}},
                 {"proConfig", json::parse(test::loopback_pro_config())},
                 {"speechModel",
                  {{"url", "https://models.test/m.bin"},
                   {"sha256", std::string(64, 'a')},
                   {"cdnSuffix", ".models.test"},
                   {"size", 1234}}}}
                .dump());
  ASSERT_TRUE(apply_test_endpoints_option({"prog", "--test-endpoints", file.string()}));

  http::Request request;
  request.url = "https://api.openai.com/hello";
  // The URL names the real host and port 443; only the connection is redirected.
  const auto reply = http::send(request);
  ASSERT_TRUE(reply.has_value()) << reply.error().detail;
  EXPECT_EQ(reply->status, 200);
  // The server sees the original name in the Host header, which shows that the request itself was
  // not rewritten.
  EXPECT_EQ(reply->body, "hello api.openai.com");
  EXPECT_TRUE(pro::pro_configured());
  EXPECT_EQ(voice::speech_model_pin().url, "https://models.test/m.bin");
  EXPECT_EQ(voice::speech_model_pin().size, 1234u);
}

// qm-call refuses to start on a bad file instead of answering calls against real hosts.
TEST_F(TestEndpointsTest, QmCallRefusesToStartOnABadFile) {
  // The member is known but its value is a number, so the expected complaint is about its type.
  const auto bad = write("bad.json", R"({"caFile":1})");
  // A well-formed call waits on standard input, so the program has something to answer if it
  // starts after all. HOME points to the temporary folder, and error output is merged into the
  // pipe to be compared.
  const std::string command =
      "echo '{\"cmd\":\"app_log_renderer_error\",\"args\":{\"report\":\"x\"}}' | HOME='" +
      dir.path().string() + "' '" QM_CALL_BINARY "' --test-endpoints '" + bad.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  for (int c; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
  const int status = ::pclose(pipe);
  // The shell reports the status of the last program in the pipeline, which is qm-call and not
  // echo.
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // Comparing the whole output also proves that no answer to the call was printed.
  EXPECT_EQ(output, "test endpoints: " + bad.string() + ": `caFile` must be a text\n");
}

}  // namespace
}  // namespace qm

#endif
