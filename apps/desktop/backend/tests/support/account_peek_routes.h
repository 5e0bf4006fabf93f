#pragma once

#include <httplib.h>

#include "support/fake_auth_service.h"
#include "support/fake_gateway.h"

namespace qm::test {

// Routes through which an end-to-end test reads and steers the account fakes:
//   GET  /mailed-code?email=E     the code last e-mailed to E (404: none)
//   GET  /devices                 {"enrolled": [ids], "revoked": [ids]} in enrolment order
//   POST /revoke?credential=ID    revokes ID as a sign-out on another computer does
//   GET  /classifications         {"accepted": n}, the classifications the gateway accepted
void add_account_peek_routes(httplib::Server& server, FakeAuthService& auth, FakeGateway& gateway);

}  // namespace qm::test
