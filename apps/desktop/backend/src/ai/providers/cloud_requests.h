#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/parsing/provider_table.h"
#include "util/result.h"

namespace qm::ai {

// One classification request to a cloud provider: a POST of compact JSON whose object keys
// are in ascending byte order.
struct CloudRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// The request of the row's provider with the prompt, schema and token limit that
// `whole_capture` selects; a row that is not a cloud provider: "Choose a supported AI
// provider.". The key goes into a header only.
Result<CloudRequest> cloud_classification_request(const AiProvider& row, std::string_view key,
                                                  std::string_view user_prompt, bool whole_capture);

}  // namespace qm::ai
