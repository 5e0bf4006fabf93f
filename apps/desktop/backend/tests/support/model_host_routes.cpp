/*
 * Turns HTTP requests into changes on the model host's gate and flags; the handlers keep a
 * reference, so the host must outlive the server's handling of requests.
 */
#include "support/model_host_routes.h"

#include <nlohmann/json.hpp>

namespace qm::test {

void add_model_host_routes(httplib::Server& server, FakeModelHost& host) {
  server.Post("/model/hold", [&host](const httplib::Request&, httplib::Response& res) {
    // The half is computed at the request, so `body_size` must be set by then. For 1000000 bytes
    // in 64 KiB pieces, the piece at 524288 is the first to wait.
    host.gate.hold_at(host.body_size / 2);
    res.status = 204;
  });
  server.Get("/model/held", [&host](const httplib::Request&, httplib::Response& res) {
    res.set_content(nlohmann::json{{"held", host.gate.reached.load()}}.dump(), "application/json");
  });
  server.Post("/model/release", [&host](const httplib::Request&, httplib::Response& res) {
    host.gate.release();
    res.status = 204;
  });
  server.Post("/model/wrong-bytes", [&host](const httplib::Request& req, httplib::Response& res) {
    // A value other than "1", or none, switches back to the right bytes.
    host.wrong_bytes = req.get_param_value("on") == "1";
    res.status = 204;
  });
}

}  // namespace qm::test
