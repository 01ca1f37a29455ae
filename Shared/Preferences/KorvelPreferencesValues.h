#pragma once
// Every user setting of the rail and its modules as one value, with its JSON form
// (the keys are the field names, in declaration order).

#include "Core/Json.h"
#include "Shared/Preferences/PreferenceEnums.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <map>
#include <set>

namespace korvel {

// A colour the user picked: sRGB components 0 to 1. In JSON an object with exactly
// "red", "green", "blue" and "alpha", all required.
struct PreferenceRGBA {
    double red = 1;
    double green = 1;
    double blue = 1;
    double alpha = 1;

    // The colour's sRGB components; opaque white when the colour is invalid.
    static PreferenceRGBA fromColor(const QColor& color);
    QColor toColor() const;

    bool operator==(const PreferenceRGBA&) const = default;
};

struct KorvelPreferencesValues {
    // Module ids in the user's rail order; ids no catalogue row has are kept.
    QStringList orderedIDs{"calendar", "recorder", "media", "files", "clipboard", "calculator", "reminders", "notes"};
    // Modules shown on the rail.
    std::set<QString> enabledIDs{"calendar", "recorder", "media", "files", "clipboard"};
    IconStyle iconStyle = IconStyle::color;
    // Per-module accent chosen by the user, keyed by module id.
    std::map<QString, PreferenceRGBA> iconColors;
    KorvelSurfaceStyle surfaceStyle = KorvelSurfaceStyle::black;
    // Ids without an entry are handled by the reader (they behave as brief).
    std::map<QString, PeekPolicy> peekPolicies{{"calendar", PeekPolicy::brief},
                                               {"recorder", PeekPolicy::persistent},
                                               {"media", PeekPolicy::brief},
                                               {"files", PeekPolicy::brief},
                                               {"clipboard", PeekPolicy::brief}};
    double peekDuration = 5;                // seconds
    double calendarLeadMinutes = 10;        // minutes
    double playbackQualificationDelay = 2;  // seconds
    std::set<HapticAction> haptics{HapticAction::reveal, HapticAction::stretchThreshold, HapticAction::pin,
                                   HapticAction::unpin};
    bool meetingSoundEnabled = false;
    Chime meetingChime = Chime::glass;
    // Stored as set; the player clamps it into 0 to 1.
    double meetingVolume = 0.45;
    bool recorderAutoTranscribe = true;
    // "auto" or a locale identifier.
    QString transcriptionLanguage = "auto";

    bool operator==(const KorvelPreferencesValues&) const = default;
};

// The JSON object of all fifteen fields.
Json encodePreferences(const KorvelPreferencesValues& values);
// Starts from the defaults; an absent or null key keeps its field's default. A present
// value of the wrong type, an unknown enumeration value or an incomplete colour throws
// JsonDecodeError, so a document is taken whole or not at all.
KorvelPreferencesValues decodePreferences(const Json& document);

} // namespace korvel
