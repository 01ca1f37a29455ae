/*
 * Reads and writes preference fields by name through one table of closures. Each row is built by a
 * helper for its kind of value, which captures a pointer to the member and checks the incoming
 * type before assigning. Both public functions look the name up in that table and let the row do
 * the work, so a refused write leaves the values as they were.
 */
#include "Settings/KorvelSettingsBinding.h"

#include <cmath>
#include <functional>
#include <map>

namespace korvel::settings_binding {

namespace {

// The two directions of one field. `write` assigns only after all its checks pass and returns
// false otherwise.
struct Field {
    std::function<QVariant(const KorvelPreferencesValues&)> read;
    std::function<bool(KorvelPreferencesValues&, const QVariant&)> write;
};

template <typename T>
Field number(T KorvelPreferencesValues::*member)
{
    return {[member](const KorvelPreferencesValues& v) { return QVariant(v.*member); },
            [member](KorvelPreferencesValues& v, const QVariant& value) {
                const int type = value.typeId();
                if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong
                    && type != QMetaType::Float)
                    return false;
                const double number = value.toDouble();
                // NaN and the infinities stop here. Any finite number goes on, with no range
                // applied.
                if (!std::isfinite(number))
                    return false;
                v.*member = number;
                return true;
            }};
}

Field flag(bool KorvelPreferencesValues::*member)
{
    return {[member](const KorvelPreferencesValues& v) { return QVariant(v.*member); },
            [member](KorvelPreferencesValues& v, const QVariant& value) {
                // An exact match, so the number 1 is refused although toBool() would turn it into
                // true.
                if (value.typeId() != QMetaType::Bool)
                    return false;
                v.*member = value.toBool();
                return true;
            }};
}

Field text(QString KorvelPreferencesValues::*member)
{
    return {[member](const KorvelPreferencesValues& v) { return QVariant(v.*member); },
            [member](KorvelPreferencesValues& v, const QVariant& value) {
                if (value.typeId() != QMetaType::QString)
                    return false;
                v.*member = value.toString();
                return true;
            }};
}

// Enumerations travel as their raw strings in both directions. An unknown string parses to none
// and is refused, so the member keeps its last valid case.
template <typename E>
Field enumeration(E KorvelPreferencesValues::*member)
{
    return {[member](const KorvelPreferencesValues& v) { return QVariant(rawString(v.*member)); },
            [member](KorvelPreferencesValues& v, const QVariant& value) {
                if (value.typeId() != QMetaType::QString)
                    return false;
                const auto parsed = enumFromRaw<E>(value.toString());
                if (!parsed)
                    return false;
                v.*member = *parsed;
                return true;
            }};
}

const std::map<QString, Field>& fields()
{
    using V = KorvelPreferencesValues;
    // Built once, at the first call. A field becomes available to the views by its row here, and
    // the helper chosen for the row decides which values it accepts.
    static const std::map<QString, Field> table = {
        {QStringLiteral("iconStyle"), enumeration(&V::iconStyle)},
        {QStringLiteral("surfaceStyle"), enumeration(&V::surfaceStyle)},
        {QStringLiteral("peekDuration"), number(&V::peekDuration)},
        {QStringLiteral("calendarLeadMinutes"), number(&V::calendarLeadMinutes)},
        {QStringLiteral("playbackQualificationDelay"), number(&V::playbackQualificationDelay)},
        {QStringLiteral("meetingSoundEnabled"), flag(&V::meetingSoundEnabled)},
        {QStringLiteral("meetingChime"), enumeration(&V::meetingChime)},
        {QStringLiteral("meetingVolume"), number(&V::meetingVolume)},
        {QStringLiteral("recorderAutoTranscribe"), flag(&V::recorderAutoTranscribe)},
        {QStringLiteral("transcriptionLanguage"), text(&V::transcriptionLanguage)},
    };
    return table;
}

} // namespace

QVariant fieldValue(const KorvelPreferencesValues& values, const QString& field)
{
    const auto found = fields().find(field);
    return found == fields().end() ? QVariant() : found->second.read(values);
}

bool assignField(KorvelPreferencesValues& values, const QString& field, const QVariant& value)
{
    const auto found = fields().find(field);
    // The end check comes first, so an unknown name never dereferences the iterator.
    return found != fields().end() && found->second.write(values, value);
}

} // namespace korvel::settings_binding
