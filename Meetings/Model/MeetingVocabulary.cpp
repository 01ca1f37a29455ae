/*
 * Keeps the spelling fixes learned from the user and turns them, together with attendee names,
 * into a list of recognizer terms. Learning changes only the list in memory; save has to be called
 * to store it, and load builds a new vocabulary from what was stored. Both the replacing of old
 * fixes and the removal of duplicate terms compare folded text, so case and accents do not make
 * two entries different.
 */
#include "Meetings/Model/MeetingVocabulary.h"

#include "Core/Json.h"
#include "Core/Text/CanonicalEquivalence.h"
#include "Core/Text/TextFolding.h"
#include "Core/UserDefaults.h"
#include "Meetings/Model/MeetingSpeakerNames.h"

#include <QRegularExpression>
#include <QSet>

namespace korvel {

void MeetingVocabulary::learn(const QString& heard, const QString& term)
{
    const QString newHeard = heard.trimmed();
    const QString newTerm = term.trimmed();
    // Canonical equality treats an accented letter as the same whether it is one code point or a
    // letter plus a combining mark, so such a pair is no fix. A change of case alone is still
    // learned.
    if (newHeard.isEmpty() || newTerm.isEmpty() || canonicallyEqual(newHeard, newTerm))
        return;
    const QString key = foldedCaseAndDiacritics(newHeard);
    // Removing before appending moves a relearned fix to the newest end, where it is the last to
    // be dropped. A fix for "Jose" replaces one for "José".
    corrections.removeIf([&](const Correction& c) { return foldedCaseAndDiacritics(c.heard) == key; });
    corrections.append({newHeard, newTerm});
    // Drops from the front, where the oldest are. The whole excess goes at once, as a loaded list
    // is not cut to the limit: 503 entries lose 3.
    if (corrections.size() > kMaximumCorrections)
        corrections.remove(0, corrections.size() - kMaximumCorrections);
}

QStringList MeetingVocabulary::names(const QStringList& attendees) const
{
    QStringList candidates;
    for (const Correction& correction : corrections)
        candidates.append(correction.term);
    // With Unicode properties on, \s also splits at spaces outside ASCII, such as a no-break
    // space.
    static const QRegularExpression whitespace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& attendee : attendees) {
        const QString name = MeetingSpeakerNames::displayName(attendee);
        candidates.append(name);
        candidates.append(name.split(whitespace, Qt::SkipEmptyParts));
    }
    QStringList out;
    QSet<QString> seen;
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        // For the attendee "Ana Silva" the candidates are "Ana Silva", "Ana" and "Silva". If a
        // learned term "silva" came earlier, its spelling stays and "Silva" is skipped.
        const QString key = foldedCaseAndDiacritics(candidate);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(candidate);
    }
    return out;
}

Json toJson(const MeetingVocabulary& vocabulary)
{
    Json corrections = Json::array();
    for (const auto& c : vocabulary.corrections)
        corrections.push_back(Json{{"heard", toStdString(c.heard)}, {"term", toStdString(c.term)}});
    return Json{{"corrections", corrections}};
}

MeetingVocabulary meetingVocabularyFromJson(const Json& object)
{
    MeetingVocabulary vocabulary;
    vocabulary.corrections = json::decodeObjects<MeetingVocabulary::Correction>(
        json::requiredArray(object, "corrections"), "corrections", [](const Json& element) {
            return MeetingVocabulary::Correction{json::requiredString(element, "heard"),
                                                 json::requiredString(element, "term")};
        });
    return vocabulary;
}

void MeetingVocabulary::save(UserDefaults& defaults) const
{
    try {
        defaults.setData(kMeetingVocabularyDefaultsKey, serializeJson(toJson(*this)));
    } catch (const JsonDecodeError&) {
        // Removing the key keeps an older vocabulary from coming back at the next load as if it
        // were current.
        defaults.remove(kMeetingVocabularyDefaultsKey);
    }
}

MeetingVocabulary MeetingVocabulary::load(const UserDefaults& defaults)
{
    const auto data = defaults.dataValue(kMeetingVocabularyDefaultsKey);
    if (!data)
        return {};
    const auto object = parseJson(*data);
    // Text that does not parse and a value that is no object both end here, so the decoder below
    // is only given an object.
    if (!object || !object->is_object())
        return {};
    try {
        return meetingVocabularyFromJson(*object);
    } catch (const JsonDecodeError&) {
        return {};
    }
}

} // namespace korvel
