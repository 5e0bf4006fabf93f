/*
 * Adds the command that opens the privacy policy in the system browser.
 */
#include "app/commands.h"

#ifndef QM_PRIVACY_POLICY_URL
// Used only when the build has not already defined the macro, so a build can supply its own
// address.
#define QM_PRIVACY_POLICY_URL "https://quillmark.ai/privacy"
#endif

namespace qm {

void add_privacy_commands(CommandTable& table) {
  table.add({"app_open_privacy_policy",
             RunsOn::Task,
             {},
             [](AppContext& app, const Args&) -> Result<CommandValue> {
               if (auto opened = app.services.opener->open_url(QM_PRIVACY_POLICY_URL); !opened) {
                 return fail("open the system browser: " + opened.error());
               }
               return nullptr;
             }});
}

}  // namespace qm
