// The user's edits of a processed meeting: speaker names, spellings and topics.

#include "Meetings/Store/MeetingHub.h"

#include "Core/Text/CodePointOrder.h"
#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"
#include "Core/UserDefaults.h"
#include "Meetings/Model/MeetingSpeakerNames.h"
#include "Meetings/Store/MeetingStoreMessages.h"
#include "Meetings/Transcript/MeetingVocabularyCorrection.h"

#include <algorithm>

namespace korvel {

namespace {

// Trimmed, then cut to its first `length` characters.
QString trimmedPrefix(const QString& text, qsizetype length) { return graphemePrefix(text.trimmed(), length); }


} // namespace

// A name that is blank after trimming changes nothing, so a speaker cannot be renamed to an empty
// name. An unknown speaker id leaves the record's contents as they are.
void MeetingHub::renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name)
{
    const QString named = trimmedPrefix(name, kSpeakerNameLength);
    if (named.isEmpty())
        return;
    updateRecord(meetingID, [&](MeetingRecord& r) {
        const auto speaker = std::find_if(r.speakers.begin(), r.speakers.end(),
                                          [&](const MeetingSpeaker& s) { return s.id == speakerID; });
        if (speaker == r.speakers.end())
            return;
        speaker->name = named;
        // Runs after the new name is set, so the names of the whole list are worked out with the
        // user's choice already in it.
        r.speakers = MeetingSpeakerNames::completingNames(r.speakers, r.event.expectedAttendees(), selfNames(r),
                                                          MeetingSpeakerNames::talkTime(r.transcript));
    });
}

void MeetingHub::correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term,
                                          bool remember)
{
    const QString wrong = heard.trimmed();
    const QString right = term.trimmed();
    // Tested after trimming, so a pair that differs only in outer spaces also counts as no
    // correction.
    if (wrong.isEmpty() || right.isEmpty() || wrong == right)
        return;
    // A running analysis of this meeting gets the pair too, since the edit below changes only the
    // stored record. Corrections collect in the order they were made.
    if (m_analysisRun && m_analysisRun->id == meetingID && !m_deletingIDs.contains(meetingID))
        m_analysisRun->corrections.append({wrong, right});
    updateRecord(meetingID, [&](MeetingRecord& r) {
        for (MeetingTranscriptSegment& segment : r.transcript)
            segment.text = MeetingVocabularyCorrection::replacing(wrong, right, segment.text);
        if (r.summary)
            r.summary = MeetingVocabularyCorrection::replacing(wrong, right, *r.summary);
        for (MeetingSpeaker& speaker : r.speakers) {
            // A default name is recognised by being equal to defaultName(id); a replacement inside
            // it would make it look like a chosen name.
            if (speaker.name != MeetingSpeakerNames::defaultName(speaker.id))
                speaker.name = MeetingVocabularyCorrection::replacing(wrong, right, speaker.name);
        }
    });
    // Independent of the edit above: the pair is learned even if the meeting was not found.
    if (remember && m_defaults) {
        MeetingVocabulary vocabulary = MeetingVocabulary::load(*m_defaults);
        vocabulary.learn(wrong, right);
        vocabulary.save(*m_defaults);
    }
}

QStringList MeetingHub::categories() const
{
    QStringList all;
    for (const MeetingRecord& r : m_records)
        all += r.categories;
    // Sorting comes first because std::unique drops only neighbouring equals: "b", "a", "a"
    // becomes "a", "b". Spellings that differ in case stay separate here.
    std::sort(all.begin(), all.end(), codePointLess);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

void MeetingHub::setCategories(const QUuid& meetingID, const QStringList& categories)
{
    // Taken before the update, so the topics this meeting has now also count as known spellings.
    const QStringList known = this->categories();
    QStringList normalised;
    QSet<QString> keys;
    for (const QString& entry : categories) {
        QString topic = trimmedPrefix(entry, kTopicLength);
        if (topic.isEmpty())
            continue;
        // Duplicates are found by the folded form, and the first one given keeps its place. With
        // "Budget" known, the entries "budget" and "BUDGET" end as the single topic "Budget".
        const QString key = foldedCaseAndDiacritics(topic);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        const auto spelled = std::find_if(known.begin(), known.end(),
                                          [&](const QString& k) { return equalIgnoringCaseAndDiacritics(k, topic); });
        normalised.append(spelled != known.end() ? *spelled : topic);
    }
    // Cut last, so blank and repeated entries do not use up places; a shorter list passes whole.
    updateRecord(meetingID, [&](MeetingRecord& r) { r.categories = normalised.mid(0, kMaximumTopics); });
}

} // namespace korvel
