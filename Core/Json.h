#pragma once
// The one JSON type of the code base. Objects keep their keys in insertion order,
// which language-model schemas depend on; numbers keep integer/float apart and
// doubles are written in their shortest exact form.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string>

namespace korvel {

using Json = nlohmann::ordered_json;

// A document or field that has the wrong shape. `path` names the field ("summary.overview").
class JsonDecodeError : public std::runtime_error {
public:
    JsonDecodeError(const std::string& path, const std::string& problem)
        : std::runtime_error(path.empty() ? problem : path + ": " + problem), m_path(path) {}
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string toStdString(const QString& s) { return s.toUtf8().toStdString(); }

// The deepest nesting of arrays and objects parseJson accepts: far beyond anything Korvel
// writes or asks a model for, and shallow enough that copying, comparing or writing a
// value never runs a thread out of stack.
inline constexpr int kMaxJsonDepth = 256;

// Parses text; returns nullopt on malformed JSON or JSON nested deeper than kMaxJsonDepth
// (never throws).
std::optional<Json> parseJson(const QByteArray& text);
// Compact UTF-8 text. Throws JsonDecodeError if the value holds a non-finite number,
// which JSON cannot carry (it would otherwise be written as null).
QByteArray serializeJson(const Json& value, bool pretty = false);
// True when every number inside `value` is finite.
bool allNumbersFinite(const Json& value);

// A JSON Schema object that requires exactly these properties, in this order.
Json jsonSchemaObject(std::initializer_list<std::pair<const char*, Json>> properties);

// Field access that tells "absent" from "present with the wrong type".
namespace json {

enum class Presence { Absent, Null, Present };
Presence presence(const Json& object, const char* key);

// Strict: a missing or mistyped field throws JsonDecodeError.
QString requiredString(const Json& object, const char* key);
double requiredNumber(const Json& object, const char* key);
qint64 requiredInteger(const Json& object, const char* key);
bool requiredBool(const Json& object, const char* key);
const Json& requiredObject(const Json& object, const char* key);
const Json& requiredArray(const Json& object, const char* key);

// Optional: absent or null gives nullopt; present with the wrong type throws.
std::optional<QString> optionalString(const Json& object, const char* key);
std::optional<double> optionalNumber(const Json& object, const char* key);
std::optional<qint64> optionalInteger(const Json& object, const char* key);
std::optional<bool> optionalBool(const Json& object, const char* key);

// Tolerant: absent, null or mistyped gives the fallback.
QString stringOr(const Json& object, const char* key, const QString& fallback);
double numberOr(const Json& object, const char* key, double fallback);
qint64 integerOr(const Json& object, const char* key, qint64 fallback);
bool boolOr(const Json& object, const char* key, bool fallback);

// Decode errors that name the whole path ("transcript[3].track"), arrays of strings and of
// objects, and optional keys left out when absent.
// Rethrows `error` with `prefix` put in front of its path.
[[noreturn]] void rethrowWithin(const std::string& prefix, const JsonDecodeError& error);

Json toJson(const QStringList& strings);
QStringList stringsFromJson(const Json& value, const std::string& path);

// A required array of strings; null or absent is missing.
QStringList requiredStrings(const Json& object, const char* key);
// Absent or null gives nullopt; anything but an array of strings throws.
std::optional<QStringList> optionalStrings(const Json& object, const char* key);

// The value under `key`; absent or null throws "missing".
const Json& requiredValue(const Json& object, const char* key);

void putIfPresent(Json& object, const char* key, const std::optional<QString>& value);

// Decodes every element of the array under `key` with `decode(element)`; an element that
// fails names its index in the error's path.
template <typename T, typename Decode>
QList<T> decodeObjects(const Json& array, const char* key, Decode decode)
{
    QList<T> out;
    out.reserve(qsizetype(array.size()));
    for (std::size_t i = 0; i < array.size(); ++i) {
        try {
            out.append(decode(array[i]));
        } catch (const JsonDecodeError& error) {
            rethrowWithin(std::string(key) + "[" + std::to_string(i) + "]", error);
        }
    }
    return out;
}

template <typename T, typename Encode>
Json encodeObjects(const QList<T>& values, Encode encode)
{
    Json array = Json::array();
    for (const T& value : values)
        array.push_back(encode(value));
    return array;
}

// Runs `decode(object)` for the object under `key`, prefixing failures with the key.
template <typename Decode>
auto decodeWithin(const char* key, Decode decode) -> decltype(decode())
{
    try {
        return decode();
    } catch (const JsonDecodeError& error) {
        rethrowWithin(key, error);
    }
}

} // namespace json
} // namespace korvel
