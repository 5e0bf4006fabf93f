#pragma once

#include <httplib.h>

#include "support/fake_model_host.h"

namespace qm::test {

// Routes through which an end-to-end test steers the speech-model host:
//   POST /model/hold              the next download stops halfway until released
//   GET  /model/held              {"held": bool}: a download waits at the hold
//   POST /model/release           lets it go on
//   POST /model/wrong-bytes?on=1  serves other bytes of the same length (on=0: the right ones)
void add_model_host_routes(httplib::Server& server, FakeModelHost& host);

}  // namespace qm::test
