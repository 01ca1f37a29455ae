/*
 * Walks an answer and its schema together, depth first, and stops at the first difference. check()
 * calls itself for properties and list entries, lengthening the path on the way down, and the
 * first problem found is passed straight up to schemaViolation(). The schema itself must be well
 * formed: an object schema without "properties" throws instead of giving a violation.
 */
#include "Platform/LanguageModel/JsonSchemaCheck.h"

#include <cmath>

namespace korvel {

namespace {

// The root has an empty path, so its messages say "answer" and its list entries "answer[0]".
std::string at(const std::string& path) { return path.empty() ? std::string("answer") : path; }

bool isWholeNumber(const Json& value)
{
    if (value.is_number_integer())
        return true;
    if (!value.is_number_float())
        return false;
    const double d = value.get<double>();
    // 3.0 passes and 3.5 does not. The finite test is needed because infinity equals its own
    // floor.
    return std::isfinite(d) && std::floor(d) == d;
}

std::optional<std::string> check(const Json& value, const Json& schema, const std::string& path)
{
    const std::string type = schema.value("type", std::string());
    if (type == "object") {
        if (!value.is_object())
            return at(path) + ": expected an object";
        const Json& properties = schema.at("properties");
        for (const auto& name : schema.value("required", Json::array())) {
            const std::string key = name.get<std::string>();
            if (!value.contains(key))
                return (path.empty() ? key : path + "." + key) + ": missing";
        }
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            const auto found = value.find(it.key());
            // Not a violation, as missing required properties were reported above.
            if (found == value.end())
                continue;
            // Paths grow by name and index: a bad title in the second entry of notes is reported
            // at "notes[1].title".
            if (auto problem = check(*found, it.value(), path.empty() ? it.key() : path + "." + it.key()))
                return problem;
        }
        if (!schema.value("additionalProperties", true)) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                // The stray key is the answer's own text, so the message names only the object
                // around it.
                if (!properties.contains(it.key()))
                    return at(path) + ": unexpected property";
            }
        }
        return std::nullopt;
    }
    if (type == "array") {
        if (!value.is_array())
            return at(path) + ": expected a list";
        const auto count = value.size();
        // Both bounds are inclusive: minItems 1 with maxItems 3 accepts one to three entries.
        if (schema.contains("minItems") && count < schema["minItems"].get<std::size_t>())
            return at(path) + ": fewer than " + std::to_string(schema["minItems"].get<std::size_t>()) + " entries";
        if (schema.contains("maxItems") && count > schema["maxItems"].get<std::size_t>())
            return at(path) + ": more than " + std::to_string(schema["maxItems"].get<std::size_t>()) + " entries";
        for (std::size_t i = 0; i < count; ++i) {
            if (auto problem = check(value[i], schema.at("items"), at(path) + "[" + std::to_string(i) + "]"))
                return problem;
        }
        return std::nullopt;
    }
    if (type == "string") {
        if (!value.is_string())
            return at(path) + ": expected a text";
        if (schema.contains("enum")) {
            for (const auto& choice : schema["enum"]) {
                if (choice == value)
                    return std::nullopt;
            }
            return at(path) + ": not one of the enumeration's names";
        }
        return std::nullopt;
    }
    if (type == "integer")
        return isWholeNumber(value) ? std::nullopt : std::optional(at(path) + ": expected an integer");
    // An unsupported type such as "number", or none at all, counts as a violation, so nothing
    // passes unchecked.
    return at(path) + ": the schema's type \"" + type + "\" is not understood";
}

} // namespace

std::optional<std::string> schemaViolation(const Json& value, const Json& schema)
{
    return check(value, schema, {});
}

} // namespace korvel
