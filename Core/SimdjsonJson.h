#pragma once
// simdjson's parsed values as Json, within the nesting limit; for Core's JSON readers only,
// since simdjson is private to Core.

#include "Core/Json.h"

#include <simdjson.h>

namespace korvel::simdjson_json {

// Thrown for a value nested deeper than kMaxJsonDepth.
struct TooDeep {};

static_assert(kMaxJsonDepth < int(simdjson::DEFAULT_MAX_DEPTH), "simdjson must reach the limit");

// `depth` counts the arrays and objects around `element`. Throws TooDeep.
Json toJson(simdjson::dom::element element, int depth);
// False when an array or object inside `element` lies deeper than kMaxJsonDepth, as toJson
// finds it, without building anything.
bool nestsWithinLimit(simdjson::dom::element element, int depth);

} // namespace korvel::simdjson_json
