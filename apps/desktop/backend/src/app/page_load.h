#pragma once

#include "platform/app_context.h"

namespace qm {

// The view committed a new page (UI thread): what the page before it left running in the
// back end ends. A recording it started stops and its audio is dropped, off the UI thread;
// a recording the new page asks for from now on is not touched.
void on_page_loaded(AppContext& app);

}  // namespace qm
