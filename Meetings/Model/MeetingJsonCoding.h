#pragma once
// Helpers shared by the JSON coding of the meeting values: arrays of strings and of
// objects, optional keys left out when absent, and decode errors that name the whole
// path ("transcript[3].track").

#include "Core/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace korvel::meetingjson {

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

} // namespace korvel::meetingjson
