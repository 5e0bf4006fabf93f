#include "platform/linux/gui/web_painting.h"

#include "platform/linux/engine_environment.h"

namespace qm::platform::gui {

void choose_cpu_painting() {
  // GPU painting costs the web process ~50 MB more for this page on a software GL driver, and a
  // board of text rows gains nothing from it. The layers are still composited on the GPU.
  choose_engine_variable("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1");
}

void paint_scrolled_areas_with_page(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), "AsyncOverflowScrolling") == 0)
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
  webkit_feature_list_unref(features);
}

}  // namespace qm::platform::gui
