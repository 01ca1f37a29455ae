/*
 * Reads and writes the small JSON shapes the meeting values share. A failure travels outwards as a
 * JsonDecodeError, and each enclosing level can add its own part to the front of the path through
 * rethrowWithin().
 */
#include "Meetings/Model/MeetingJsonCoding.h"

namespace korvel::meetingjson {

void rethrowWithin(const std::string& prefix, const JsonDecodeError& error)
{
    // The old path is cut from the text because the new error gets the full path separately:
    // "track: missing" at "track" becomes "missing" at "transcript[3].track" when the prefix is
    // "transcript[3]".
    std::string problem = error.what();
    if (!error.path().empty() && problem.rfind(error.path() + ": ", 0) == 0)
        problem.erase(0, error.path().size() + 2);
    std::string path = prefix;
    // An index joins without a dot, so "names" and "[2]" give "names[2]".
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
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
            throw JsonDecodeError(path + "[" + std::to_string(i) + "]", "expected a string");
        out.append(toQString(value[i].get_ref<const std::string&>()));
    }
    return out;
}

QStringList requiredStrings(const Json& object, const char* key)
{
    return stringsFromJson(json::requiredArray(object, key), key);
}

std::optional<QStringList> optionalStrings(const Json& object, const char* key)
{
    if (json::presence(object, key) != json::Presence::Present)
        return std::nullopt;
    return stringsFromJson(object.at(key), key);
}

// The result refers into `object` and must not outlive it.
const Json& requiredValue(const Json& object, const char* key)
{
    if (json::presence(object, key) != json::Presence::Present)
        throw JsonDecodeError(key, "missing");
    return object.at(key);
}

void putIfPresent(Json& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object[key] = toStdString(*value);
}

} // namespace korvel::meetingjson
