/*
 * Walks a simdjson tree recursively, either copying it into Json or only checking its nesting.
 * Both walks refuse an array or object at the same depth, so a value that passes nestsWithinLimit
 * converts without TooDeep when both start from the same depth.
 */
#include "Core/SimdjsonJson.h"

namespace korvel::simdjson_json {

Json toJson(simdjson::dom::element element, int depth)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY: {
        // Tested before the children are read, so an empty array counts too and the recursion
        // stays bounded. From depth 0, a limit of 2 would admit [[1]] and refuse [[[]]], whose
        // innermost array has depth 2.
        if (depth >= kMaxJsonDepth)
            throw TooDeep();
        const simdjson::dom::array source(element);
        Json array = Json::array();
        array.get_ref<Json::array_t&>().reserve(source.size());
        for (simdjson::dom::element child : source)
            array.push_back(toJson(child, depth + 1));
        return array;
    }
    case Type::OBJECT: {
        if (depth >= kMaxJsonDepth)
            throw TooDeep();
        const simdjson::dom::object source(element);
        Json object = Json::object();
        object.get_ref<Json::object_t&>().reserve(source.size());
        for (simdjson::dom::key_value_pair field : source)
            object[std::string(field.key)] = toJson(field.value, depth + 1); // a repeated key: the last wins
        return object;
    }
    case Type::INT64: return Json(std::int64_t(element));
    // simdjson reports this type only for integers above the signed 64-bit maximum, which the
    // INT64 case could not hold.
    case Type::UINT64: return Json(std::uint64_t(element));
    case Type::DOUBLE: return Json(double(element));
    case Type::STRING: return Json(std::string(std::string_view(element)));
    case Type::BOOL: return Json(bool(element));
    case Type::NULL_VALUE: return Json(nullptr);
    }
    return Json();
}

bool nestsWithinLimit(simdjson::dom::element element, int depth)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY:
        // Must match the test in toJson; scalars are accepted whatever their depth.
        if (depth >= kMaxJsonDepth)
            return false;
        for (simdjson::dom::element child : simdjson::dom::array(element))
            if (!nestsWithinLimit(child, depth + 1))
                return false;
        return true;
    case Type::OBJECT:
        if (depth >= kMaxJsonDepth)
            return false;
        for (simdjson::dom::key_value_pair field : simdjson::dom::object(element))
            if (!nestsWithinLimit(field.value, depth + 1))
                return false;
        return true;
    default:
        return true;
    }
}

} // namespace korvel::simdjson_json
