/*
 * Supplies the localised titles of four preference enumerations through one overloaded function,
 * title(), chosen by the argument's type. Each overload looks its text up with
 * QCoreApplication::translate() on every call, so a title follows the translators installed at
 * that moment. The titles are for display; the raw values stored in JSON come from the header's
 * tables.
 */
#include "Shared/Preferences/PreferenceEnums.h"

#include <QCoreApplication>

namespace korvel {

QString title(PeekPolicy value)
{
    switch (value) {
    // The context, the English text and the third argument together select the translation, so
    // changing one of them can leave the existing translation unfound.
    case PeekPolicy::off: return QCoreApplication::translate("KorvelPreferences", "Off", "Activity peek policy: never show a peek");
    case PeekPolicy::brief: return QCoreApplication::translate("KorvelPreferences", "Briefly", "Activity peek policy: show a peek for a short time");
    case PeekPolicy::persistent:
        return QCoreApplication::translate("KorvelPreferences", "While active", "Activity peek policy: show a peek until the activity ends");
    }
    // Reached only by a number cast to the enumeration that is none of its cases; the title is
    // then empty.
    return {};
}

QString title(HapticAction value)
{
    switch (value) {
    case HapticAction::reveal: return QCoreApplication::translate("KorvelPreferences", "Reveal", "Haptic feedback event: the rail opens from the edge");
    case HapticAction::stretchThreshold:
        return QCoreApplication::translate("KorvelPreferences", "Stretch threshold", "Haptic feedback event: a pull reaches the pin point");
    case HapticAction::pin: return QCoreApplication::translate("KorvelPreferences", "Pin", "Haptic feedback event: the rail is pinned open");
    case HapticAction::unpin: return QCoreApplication::translate("KorvelPreferences", "Unpin", "Haptic feedback event: the rail is unpinned");
    }
    return {};
}

QString title(Chime value)
{
    switch (value) {
    case Chime::glass: return QCoreApplication::translate("KorvelPreferences", "Glass", "Meeting chime sound name");
    case Chime::bloom: return QCoreApplication::translate("KorvelPreferences", "Bloom", "Meeting chime sound name");
    case Chime::wood: return QCoreApplication::translate("KorvelPreferences", "Wood", "Meeting chime sound name");
    }
    return {};
}

QString title(KorvelSurfaceStyle value)
{
    switch (value) {
    case KorvelSurfaceStyle::black: return QCoreApplication::translate("KorvelPreferences", "Black", "Rail background style");
    case KorvelSurfaceStyle::glass: return QCoreApplication::translate("KorvelPreferences", "Liquid Glass", "Rail background style");
    }
    return {};
}

} // namespace korvel
