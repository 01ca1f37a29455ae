#pragma once
// Checks an answer against the JSON Schema it was asked to follow, since a server may not
// enforce the schema while generating. Understands the schemas features build: objects
// with required properties, arrays with item bounds, strings with optional enumerations,
// integers.

#include "Core/Json.h"

#include <optional>
#include <string>

namespace korvel {

// The first violation as "<path>: <problem>", or nullopt when `value` follows `schema`.
// The text never quotes the value itself.
std::optional<std::string> schemaViolation(const Json& value, const Json& schema);

} // namespace korvel
