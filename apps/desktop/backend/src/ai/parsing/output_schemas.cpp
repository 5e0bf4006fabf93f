/*
 * Builds the JSON schemas that tell a model what shape its answer must have. All four come from
 * `items_schema`, which wraps a flat list of property names and types into an object holding an
 * `items` array. The names are the keys that the answer parsers look up, so a change to one side
 * needs the same change on the other.
 */
#include "ai/parsing/output_schemas.h"

#include <initializer_list>
#include <utility>

namespace qm::ai {

namespace {

using Property = std::pair<std::string_view, std::string_view>;  // name, JSON type

nlohmann::json items_schema(std::initializer_list<Property> properties) {
  nlohmann::json item_properties = nlohmann::json::object();
  nlohmann::json required = nlohmann::json::array();
  for (const auto& [name, type] : properties) {
    item_properties[std::string(name)] = nlohmann::json::object({{"type", type}});
    // Each property is also listed as required, so an optional one can't be expressed with this
    // helper.
    required.push_back(name);
  }
  nlohmann::json item = nlohmann::json::object(
      {{"type", "object"}, {"properties", item_properties}, {"required", required}});
  nlohmann::json list = nlohmann::json::object({{"type", "array"}, {"items", item}});
  // The explicit `array` call makes sure that the single name "items" is written as a list.
  return nlohmann::json::object({{"type", "object"},
                                 {"properties", nlohmann::json::object({{"items", list}})},
                                 {"required", nlohmann::json::array({"items"})}});
}

}  // namespace

nlohmann::json capture_output_schema() {
  return items_schema({{"sourceId", "integer"},
                       {"sourceText", "string"},
                       {"title", "string"},
                       {"quadrant", "integer"},
                       {"confidence", "number"},
                       {"reason", "string"}});
}

// Has no `sourceText`, unlike the capture schema; the classification parser then leaves that field
// empty and still keeps the item.
nlohmann::json candidates_output_schema() {
  return items_schema({{"sourceId", "integer"},
                       {"title", "string"},
                       {"quadrant", "integer"},
                       {"confidence", "number"},
                       {"reason", "string"}});
}

nlohmann::json split_output_schema() {
  return items_schema({{"sourceText", "string"}, {"title", "string"}});
}

nlohmann::json judgement_output_schema() {
  return items_schema({{"id", "integer"}, {"important", "boolean"}, {"urgent", "boolean"}});
}

}  // namespace qm::ai
