#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ai/pro/pro_config.h"
#include "base/http_client.h"
#include "util/result.h"

namespace qm::pro {

// The settings every hosted request is sent with: 180 s for the whole request, no redirects.
// Built per operation, never kept.
struct HostedClient {
  std::chrono::milliseconds total_timeout{180'000};
};

// One reply of the hosted service: any status, valid UTF-8 body of at most 2 MiB.
struct ServiceReply {
  std::uint16_t status = 0;
  std::optional<std::uint64_t> retry_after_seconds;
  std::string body;
};

inline constexpr std::uint64_t kMaxServiceReplyBytes = 2'097'152;

// Error: "prepare Pro request: {e}".
Result<HostedClient> hosted_client();

// An unsent request to one account function, carrying the publishable key.
http::Request functions_request(const HostedClient& client, std::string_view method,
                                const ProConfig& config, std::string_view function_name);

// POSTs the body (compact, members by key order) to the function and reads the reply.
Result<ServiceReply> send_functions_request(const HostedClient& client, const ProConfig& config,
                                            std::string_view function_name,
                                            const nlohmann::json& body,
                                            std::optional<std::chrono::milliseconds> time_limit,
                                            std::string_view what);

// POSTs the body to an address of the gateway (no key headers) and reads the reply.
Result<ServiceReply> send_gateway_request(const HostedClient& client, std::string_view url,
                                          const nlohmann::json& body,
                                          std::optional<std::chrono::milliseconds> time_limit,
                                          std::string_view what);

// Sends a request with the reply size cap and reads the outcome as a ServiceReply; errors
// read "{what}: {e}".
Result<ServiceReply> send_and_read(http::Request request, std::string_view what);

// Makes a ServiceReply of a received reply: its Retry-After and the checks of its body.
Result<ServiceReply> read_service_reply(const std::expected<http::Reply, http::Error>& outcome,
                                        std::string_view what);

// The seconds of a Retry-After value: a plain decimal count (a leading "+" allowed).
std::optional<std::uint64_t> parse_retry_after(std::string_view value);

// The body as one JSON value; nothing when it is not exactly one.
std::optional<nlohmann::json> parse_reply_json(const ServiceReply& reply);

}  // namespace qm::pro
