/*
 * Turns text into Json values and back, and reads fields out of them with errors that name the
 * field. parseJson tries simdjson first and falls back to nlohmann's parser, with one depth limit
 * for both. The field readers look keys up through find: the strict and optional ones throw
 * JsonDecodeError on a wrong type, while the tolerant ones check the shape themselves and return
 * the fallback. Nested decoders use rethrowWithin to lengthen an error's path on its way up.
 */
#include "Core/Json.h"

#include "Core/SimdjsonJson.h"

#include <cmath>
#include <limits>

namespace korvel {

namespace {

using simdjson_json::TooDeep;

// nlohmann's parser passes the number of arrays and objects around each one it opens.
bool refuseTooDeep(int depth, Json::parse_event_t event, Json&)
{
    // The outermost array or object arrives with depth 0, so the 256th level arrives with 255 and
    // passes, and the 257th arrives with 256 and is refused. It throws because returning false
    // would only drop that value and let the parse go on.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
        && depth >= kMaxJsonDepth)
        throw TooDeep();
    return true;
}

} // namespace

std::optional<Json> parseJson(const QByteArray& text)
{
    // simdjson reads several times faster than nlohmann's parser, which matters when a
    // library of long transcripts loads at start; what it refuses (numbers beyond 64 bits,
    // for one) goes through nlohmann's parser, which decides. simdjson counts only
    // arrays and objects that hold something, so the depth is checked while converting.
    thread_local simdjson::dom::parser parser;
    // The element points into the parser's memory, which this thread's next parse reuses, so it is
    // converted to Json before returning.
    simdjson::dom::element root;
    try {
        const simdjson::error_code error
            = parser.parse(text.constData(), size_t(text.size()), /*realloc_if_needed=*/true).get(root);
        if (error == simdjson::SUCCESS)
            return simdjson_json::toJson(root, 0);
        if (error == simdjson::DEPTH_ERROR) // beyond simdjson's own limit, so beyond ours
            return std::nullopt;
        // Turning exceptions off covers only nlohmann's own parse errors, which come back as a
        // discarded value; TooDeep still passes through to the catch below.
        Json value = Json::parse(text.constBegin(), text.constEnd(), refuseTooDeep, /*allow_exceptions=*/false);
        if (value.is_discarded())
            return std::nullopt;
        return value;
    } catch (const TooDeep&) {
        return std::nullopt;
    }
}

bool allNumbersFinite(const Json& value)
{
    switch (value.type()) {
    // Only doubles can hold infinity or NaN; integers, strings, booleans and null fall to the
    // default.
    case Json::value_t::number_float:
        return std::isfinite(value.get<double>());
    case Json::value_t::array:
    case Json::value_t::object:
        for (const auto& element : value)
            if (!allNumbersFinite(element))
                return false;
        return true;
    default:
        return true;
    }
}

QByteArray serializeJson(const Json& value, bool pretty)
{
    if (!allNumbersFinite(value))
        throw JsonDecodeError({}, "a number is not finite and cannot be written as JSON");
    // An indent of -1 writes everything on one line. Characters outside ASCII stay as UTF-8, and
    // the replace handler puts U+FFFD for invalid bytes where dump would otherwise throw.
    const std::string text = value.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

namespace json {
namespace {

// Null means the key is absent; a JSON null is found and returned like any other value. The
// pointer leads into `object` and lasts only as long as that value is left unchanged.
const Json* find(const Json& object, const char* key)
{
    if (!object.is_object())
        throw JsonDecodeError(key, "expected an object around this field");
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const char* key, const char* expected)
{
    throw JsonDecodeError(key, std::string("expected ") + expected);
}

// Being [[noreturn]], this and wrongType let callers use the value right after the check.
[[noreturn]] void missing(const char* key) { throw JsonDecodeError(key, "missing"); }

// Integers that fit a signed 64-bit value, written as integers or as whole doubles.
bool isInteger(const Json& v)
{
    // This test must come first, since is_number_integer() is also true for unsigned values:
    // 9223372036854775808 would pass there and then not fit a qint64.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max());
    if (v.is_number_integer())
        return true;
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The bound lies just under 2^63, about 9.223e18, so the later cast to qint64 stays in
        // range. 3.0 passes, 2.5 does not.
        return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18;
    }
    return false;
}

} // namespace

Presence presence(const Json& object, const char* key)
{
    const Json* v = find(object, key);
    if (!v)
        return Presence::Absent;
    return v->is_null() ? Presence::Null : Presence::Present;
}

QString requiredString(const Json& object, const char* key)
{
    // The optional reader has already thrown on a wrong type, so an empty result means absent or
    // null, and both are reported as "missing". The number, integer and boolean readers below work
    // the same way.
    const auto v = optionalString(object, key);
    if (!v)
        missing(key);
    return *v;
}

double requiredNumber(const Json& object, const char* key)
{
    const auto v = optionalNumber(object, key);
    if (!v)
        missing(key);
    return *v;
}

qint64 requiredInteger(const Json& object, const char* key)
{
    const auto v = optionalInteger(object, key);
    if (!v)
        missing(key);
    return *v;
}

bool requiredBool(const Json& object, const char* key)
{
    const auto v = optionalBool(object, key);
    if (!v)
        missing(key);
    return *v;
}

// Returns a reference into `object`, so the caller must keep that value alive; requiredArray does
// the same.
const Json& requiredObject(const Json& object, const char* key)
{
    const Json* v = find(object, key);
    if (!v || v->is_null())
        missing(key);
    if (!v->is_object())
        wrongType(key, "an object");
    return *v;
}

const Json& requiredArray(const Json& object, const char* key)
{
    const Json* v = find(object, key);
    if (!v || v->is_null())
        missing(key);
    if (!v->is_array())
        wrongType(key, "an array");
    return *v;
}

std::optional<QString> optionalString(const Json& object, const char* key)
{
    const Json* v = find(object, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        wrongType(key, "a string");
    return toQString(v->get_ref<const std::string&>());
}

std::optional<double> optionalNumber(const Json& object, const char* key)
{
    const Json* v = find(object, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_number())
        wrongType(key, "a number");
    // Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
    return v->get<double>();
}

std::optional<qint64> optionalInteger(const Json& object, const char* key)
{
    const Json* v = find(object, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!isInteger(*v))
        wrongType(key, "an integer");
    // isInteger has shown that the value fits, so neither conversion loses anything: 5 is read
    // directly and 5.0 is cast to 5.
    return v->is_number_integer() ? v->get<qint64>() : qint64(v->get<double>());
}

std::optional<bool> optionalBool(const Json& object, const char* key)
{
    const Json* v = find(object, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_boolean())
        wrongType(key, "a boolean");
    return v->get<bool>();
}

QString stringOr(const Json& object, const char* key, const QString& fallback)
{
    // find throws when it is given something other than an object, so the shape is tested first
    // and an array or null also yields the fallback. The other tolerant readers do the same.
    const Json* v = object.is_object() ? find(object, key) : nullptr;
    return v && v->is_string() ? toQString(v->get_ref<const std::string&>()) : fallback;
}

double numberOr(const Json& object, const char* key, double fallback)
{
    const Json* v = object.is_object() ? find(object, key) : nullptr;
    return v && v->is_number() ? v->get<double>() : fallback;
}

qint64 integerOr(const Json& object, const char* key, qint64 fallback)
{
    const Json* v = object.is_object() ? find(object, key) : nullptr;
    // A fraction such as 2.5 or an unsigned value above the qint64 maximum gives the fallback;
    // nothing is rounded or clipped.
    if (!v || !isInteger(*v))
        return fallback;
    return v->is_number_integer() ? v->get<qint64>() : qint64(v->get<double>());
}

bool boolOr(const Json& object, const char* key, bool fallback)
{
    const Json* v = object.is_object() ? find(object, key) : nullptr;
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

void rethrowWithin(const std::string& prefix, const JsonDecodeError& error)
{
    std::string problem = error.what();
    // what() already starts with the old path, which would otherwise appear twice. With prefix
    // "transcript[3]" and the error "track: missing", the problem becomes "missing" and the new
    // message "transcript[3].track: missing".
    if (!error.path().empty() && problem.rfind(error.path() + ": ", 0) == 0)
        problem.erase(0, error.path().size() + 2);
    std::string path = prefix;
    // A path that starts with an index joins without a dot: "tags" and "[2]" give "tags[2]".
    if (!error.path().empty())
        path += (error.path().front() == '[' ? "" : ".") + error.path();
    throw JsonDecodeError(path, problem);
}

Json toJson(const QStringList& strings)
{
    Json array = Json::array();
    for (const QString& s : strings)
        array.push_back(toStdString(s));
    return array;
}

QStringList stringsFromJson(const Json& value, const std::string& path)
{
    if (!value.is_array())
        throw JsonDecodeError(path, "expected an array of strings");
    QStringList out;
    out.reserve(qsizetype(value.size()));
    // The first element that is not a string ends the decoding, named by its index, as in
    // "tags[1]: expected a string".
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
            throw JsonDecodeError(path + "[" + std::to_string(i) + "]", "expected a string");
        out.append(toQString(value[i].get_ref<const std::string&>()));
    }
    return out;
}

QStringList requiredStrings(const Json& object, const char* key)
{
    return stringsFromJson(requiredArray(object, key), key);
}

std::optional<QStringList> optionalStrings(const Json& object, const char* key)
{
    if (presence(object, key) != Presence::Present)
        return std::nullopt;
    // at() cannot fail here, since presence() has just found the key with a value other than null.
    return stringsFromJson(object.at(key), key);
}

const Json& requiredValue(const Json& object, const char* key)
{
    if (presence(object, key) != Presence::Present)
        throw JsonDecodeError(key, "missing");
    return object.at(key);
}

void putIfPresent(Json& object, const char* key, const std::optional<QString>& value)
{
    // An empty optional leaves the key out instead of writing null.
    if (value)
        object[key] = toStdString(*value);
}

} // namespace json
Json jsonSchemaObject(std::initializer_list<std::pair<const char*, Json>> properties)
{
    Json schema = Json::object();
    schema["type"] = "object";
    // Both containers are created before the loop, so an empty list still writes {} and [].
    schema["properties"] = Json::object();
    schema["required"] = Json::array();
    for (const auto& [name, property] : properties) {
        // Each name goes into both places in list order, which ordered_json keeps when the schema
        // is written.
        schema["properties"][name] = property;
        schema["required"].push_back(name);
    }
    schema["additionalProperties"] = false;
    return schema;
}

} // namespace korvel
