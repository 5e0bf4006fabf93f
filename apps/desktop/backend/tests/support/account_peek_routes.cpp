/*
 * Exposes the in-process account and gateway fakes over HTTP, so a test in another process can
 * read what they saw and revoke a device. The handlers keep references to the fakes, which must
 * therefore outlive the server.
 */
#include "support/account_peek_routes.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qm::test {

namespace {

using nlohmann::json;

void reply(httplib::Response& res, const json& body) {
  res.set_content(body.dump(), "application/json");
}

}  // namespace

void add_account_peek_routes(httplib::Server& server, FakeAuthService& auth, FakeGateway& gateway) {
  server.Get("/mailed-code", [&auth](const httplib::Request& req, httplib::Response& res) {
    const auto code = auth.mailed_code(req.get_param_value("email"));
    if (!code) {
      res.status = 404;
      return;
    }
    res.set_content(*code, "text/plain");
  });
  server.Get("/devices", [&auth](const httplib::Request&, httplib::Response& res) {
    std::vector<std::string> enrolled;
    std::vector<std::string> revoked;
    // Walking the recorded requests keeps enrolment order. Refused requests are recorded too, so
    // ids that hold no key are skipped, as are repeats of an id already listed.
    for (const auto& seen : auth.account.requests_to("desktop-enroll")) {
      const auto& id = seen.credential_id;
      if (id.empty() || !auth.account.enrolled(id) ||
          std::ranges::find(enrolled, id) != enrolled.end())
        continue;
      enrolled.push_back(id);
      // A revoked device stays in the enrolled list as well, so the second list is a subset of the
      // first.
      if (auth.account.revoked(id)) revoked.push_back(id);
    }
    reply(res, {{"enrolled", enrolled}, {"revoked", revoked}});
  });
  server.Post("/revoke", [&auth](const httplib::Request& req, httplib::Response& res) {
    const auto id = req.get_param_value("credential");
    // An unknown id is refused here because the fake's own revoke would record it without
    // checking.
    if (!auth.account.enrolled(id)) {
      res.status = 404;
      return;
    }
    auth.account.revoke(id);
    res.status = 204;
  });
  server.Get("/classifications", [&gateway](const httplib::Request&, httplib::Response& res) {
    const auto seen = gateway.requests_to("/v1/classify");
    reply(res, {{"accepted", std::ranges::count_if(seen, [](auto& s) { return s.accepted; })}});
  });
}

}  // namespace qm::test
