#pragma once
// The one JSON type of the code base. Objects keep their keys in insertion order,
// which language-model schemas depend on; numbers keep integer/float apart and
// doubles are written in their shortest exact form.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <optional>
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

// Parses text; returns nullopt on malformed JSON (never throws).
std::optional<Json> parseJson(const QByteArray& text);
// Compact UTF-8 text. Throws JsonDecodeError if the value holds a non-finite number,
// which JSON cannot carry (it would otherwise be written as null).
QByteArray serializeJson(const Json& value, bool pretty = false);
// True when every number inside `value` is finite.
bool allNumbersFinite(const Json& value);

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

} // namespace json
} // namespace korvel
