/*
 * Translates the preferences to and from their JSON document, and colours to and from stored
 * components. Encoding writes a key for each field that decoding reads. Decoding starts from a
 * default value and replaces only the fields present, checking each type on the way. A mismatch
 * throws JsonDecodeError with the path to the bad value, such as iconColors.notes.red, so one bad
 * field fails the whole document.
 */
#include "Shared/Preferences/KorvelPreferencesValues.h"

namespace korvel {

namespace {

// Never returns, so the decoders below can read the value straight after their type check.
[[noreturn]] void wrongType(const std::string& path, const char* expected)
{
    throw JsonDecodeError(path, std::string("expected ") + expected);
}

double decodeNumber(const Json& value, const std::string& path)
{
    // Integers pass as well as fractions. No range is applied: 7 loads as 7.0.
    if (!value.is_number())
        wrongType(path, "a number");
    return value.get<double>();
}

bool decodeBool(const Json& value, const std::string& path)
{
    // The numbers 0 and 1 are not taken for booleans.
    if (!value.is_boolean())
        wrongType(path, "a boolean");
    return value.get<bool>();
}

QString decodeString(const Json& value, const std::string& path)
{
    if (!value.is_string())
        wrongType(path, "a string");
    // get_ref throws the library's own type error on a mismatch, so the check above must come
    // first to give an error with the path.
    return toQString(value.get_ref<const std::string&>());
}

template <typename E>
E decodeEnum(const Json& value, const std::string& path)
{
    if (!value.is_string())
        wrongType(path, "a string");
    // A string that names no value of E is an error and does not fall back to a default.
    const auto decoded = enumFromRaw<E>(value.get_ref<const std::string&>());
    if (!decoded)
        throw JsonDecodeError(path, "unknown value \"" + value.get<std::string>() + "\"");
    return *decoded;
}

const Json& decodeArray(const Json& value, const std::string& path)
{
    if (!value.is_array())
        wrongType(path, "an array");
    return value;
}

// Hands back its argument by reference, so a loop over the result's items() reads the caller's
// document and not a temporary.
const Json& decodeObject(const Json& value, const std::string& path)
{
    if (!value.is_object())
        wrongType(path, "an object");
    return value;
}

PreferenceRGBA decodeRGBA(const Json& value, const std::string& path)
{
    // Without this check a value that is not an object would be reported as a missing component.
    decodeObject(value, path);
    const auto component = [&](const char* key) {
        // The value is const, and the const operator[] must not be used with an absent key.
        if (!value.contains(key))
            throw JsonDecodeError(path + "." + key, "missing");
        return decodeNumber(value[key], path + "." + key);
    };
    // All four are required. A braced list is evaluated left to right, so when several are missing
    // the first in this order is reported.
    return {component("red"), component("green"), component("blue"), component("alpha")};
}

// Calls `decode` with the field's value when the key is present and not null.
template <typename F>
void field(const Json& document, const char* key, F decode)
{
    const auto it = document.find(key);
    // A skipped field keeps what the caller's value already holds, which in decodePreferences() is
    // the default. The key starts the error path.
    if (it != document.end() && !it->is_null())
        decode(*it, std::string(key));
}

Json rgbaJson(const PreferenceRGBA& rgba)
{
    // The library turns a list of pairs that each begin with a string into an object, not an
    // array.
    return Json{{"red", rgba.red}, {"green", rgba.green}, {"blue", rgba.blue}, {"alpha", rgba.alpha}};
}

} // namespace

PreferenceRGBA PreferenceRGBA::fromColor(const QColor& color)
{
    // An invalid colour gives a default-constructed value instead of components read from it.
    if (!color.isValid())
        return {};
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor PreferenceRGBA::toColor() const
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

Json encodePreferences(const KorvelPreferencesValues& values)
{
    Json document = Json::object();
    // Made an array explicitly, because a plain Json is null while nothing is pushed. field()
    // skips null, so an emptied list would come back as the default one.
    Json ordered = Json::array();
    for (const QString& id : values.orderedIDs)
        ordered.push_back(toStdString(id));
    document["orderedIDs"] = ordered;
    Json enabled = Json::array();
    for (const QString& id : values.enabledIDs)
        enabled.push_back(toStdString(id));
    document["enabledIDs"] = enabled;
    // Enums are stored as their raw strings. Changing one makes documents that contain the old
    // string fail in decodeEnum().
    document["iconStyle"] = rawValue(values.iconStyle);
    // An explicit object for the same reason as the arrays: with no colours it must be {} and not
    // null.
    Json colors = Json::object();
    for (const auto& [id, rgba] : values.iconColors)
        colors[toStdString(id)] = rgbaJson(rgba);
    document["iconColors"] = colors;
    document["surfaceStyle"] = rawValue(values.surfaceStyle);
    Json policies = Json::object();
    for (const auto& [id, policy] : values.peekPolicies)
        policies[toStdString(id)] = rawValue(policy);
    document["peekPolicies"] = policies;
    // JSON text has no NaN or infinity. The library writes them as null, which loads as an absent
    // field.
    document["peekDuration"] = values.peekDuration;
    document["calendarLeadMinutes"] = values.calendarLeadMinutes;
    document["playbackQualificationDelay"] = values.playbackQualificationDelay;
    Json haptics = Json::array();
    for (HapticAction action : values.haptics)
        haptics.push_back(rawValue(action));
    document["haptics"] = haptics;
    document["meetingSoundEnabled"] = values.meetingSoundEnabled;
    document["meetingChime"] = rawValue(values.meetingChime);
    document["meetingVolume"] = values.meetingVolume;
    document["recorderAutoTranscribe"] = values.recorderAutoTranscribe;
    document["transcriptionLanguage"] = toStdString(values.transcriptionLanguage);
    return document;
}

KorvelPreferencesValues decodePreferences(const Json& document)
{
    // find() finds nothing in a value that is not an object, so without this check an array would
    // decode as all defaults.
    decodeObject(document, "");
    KorvelPreferencesValues v;
    field(document, "orderedIDs", [&](const Json& value, const std::string& path) {
        // Removes the default ids first; otherwise the stored ones would be added to them. This
        // runs only when the key is present, so an empty array really means no ids.
        v.orderedIDs.clear();
        // Element errors carry no index: a number in the list is reported at orderedIDs[].
        for (const Json& id : decodeArray(value, path))
            v.orderedIDs.append(decodeString(id, path + "[]"));
    });
    field(document, "enabledIDs", [&](const Json& value, const std::string& path) {
        v.enabledIDs.clear();
        for (const Json& id : decodeArray(value, path))
            v.enabledIDs.insert(decodeString(id, path + "[]"));
    });
    field(document, "iconStyle", [&](const Json& value, const std::string& path) {
        v.iconStyle = decodeEnum<IconStyle>(value, path);
    });
    field(document, "iconColors", [&](const Json& value, const std::string& path) {
        v.iconColors.clear();
        // Ids are not compared with any list of modules, so a colour for an unknown id is kept and
        // written back.
        for (const auto& [id, rgba] : decodeObject(value, path).items())
            v.iconColors[toQString(id)] = decodeRGBA(rgba, path + "." + id);
    });
    field(document, "surfaceStyle", [&](const Json& value, const std::string& path) {
        v.surfaceStyle = decodeEnum<KorvelSurfaceStyle>(value, path);
    });
    field(document, "peekPolicies", [&](const Json& value, const std::string& path) {
        v.peekPolicies.clear();
        for (const auto& [id, policy] : decodeObject(value, path).items())
            v.peekPolicies[toQString(id)] = decodeEnum<PeekPolicy>(policy, path + "." + id);
    });
    field(document, "peekDuration",
          [&](const Json& value, const std::string& path) { v.peekDuration = decodeNumber(value, path); });
    field(document, "calendarLeadMinutes",
          [&](const Json& value, const std::string& path) { v.calendarLeadMinutes = decodeNumber(value, path); });
    field(document, "playbackQualificationDelay", [&](const Json& value, const std::string& path) {
        v.playbackQualificationDelay = decodeNumber(value, path);
    });
    field(document, "haptics", [&](const Json& value, const std::string& path) {
        // An empty array switches all haptics off, while an absent key keeps the default set.
        v.haptics.clear();
        for (const Json& action : decodeArray(value, path))
            v.haptics.insert(decodeEnum<HapticAction>(action, path + "[]"));
    });
    field(document, "meetingSoundEnabled",
          [&](const Json& value, const std::string& path) { v.meetingSoundEnabled = decodeBool(value, path); });
    field(document, "meetingChime",
          [&](const Json& value, const std::string& path) { v.meetingChime = decodeEnum<Chime>(value, path); });
    // Loaded as stored; KorvelFeedback::play() clamps the volume it is given.
    field(document, "meetingVolume",
          [&](const Json& value, const std::string& path) { v.meetingVolume = decodeNumber(value, path); });
    field(document, "recorderAutoTranscribe",
          [&](const Json& value, const std::string& path) { v.recorderAutoTranscribe = decodeBool(value, path); });
    field(document, "transcriptionLanguage", [&](const Json& value, const std::string& path) {
        v.transcriptionLanguage = decodeString(value, path);
    });
    // Reached only when every field present has decoded, so the caller gets a complete value or an
    // exception.
    return v;
}

} // namespace korvel
