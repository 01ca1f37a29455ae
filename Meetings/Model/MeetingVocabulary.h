#pragma once
// Learned spelling corrections of meeting transcripts, shared by all meetings and kept
// in the user defaults. They become custom recognizer terms and proposed fixes.

#include "Core/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel {

class UserDefaults;

inline const QString kMeetingVocabularyDefaultsKey = QStringLiteral("meetingVocabulary");

struct MeetingVocabulary {
    struct Correction {
        QString heard; // as the recognizer wrote it
        QString term;  // the spelling the user wants
        bool operator==(const Correction&) const = default;
    };

    static constexpr qsizetype kMaximumCorrections = 500;

    QList<Correction> corrections; // oldest first

    // Learns one fix: trims both texts, ignores empty or unchanged ones, replaces any
    // correction of the same heard text (case and diacritics ignored), appends, and keeps
    // the newest 500.
    void learn(const QString& heard, const QString& term);
    // Recognizer terms: learned terms first, then each attendee's display name and its
    // words; the first spelling of each folded form wins.
    QStringList names(const QStringList& attendees) const;

    // Writes the vocabulary under "meetingVocabulary"; removes the key if it cannot be encoded.
    void save(UserDefaults& defaults) const;
    // Reads it back as stored; missing or unreadable data gives an empty vocabulary.
    static MeetingVocabulary load(const UserDefaults& defaults);

    bool operator==(const MeetingVocabulary&) const = default;
};

Json toJson(const MeetingVocabulary& vocabulary);
// Throws JsonDecodeError unless "corrections" holds objects with string "heard" and "term".
MeetingVocabulary meetingVocabularyFromJson(const Json& object);

} // namespace korvel
