/*
 * Flattens a meeting record into passages that can be ranked and quoted one by one. Summary points
 * and action items come first, then the transcript, which is stripped of echo, grouped into turns
 * and cleaned for its language. A shared helper stamps the passages with the meeting's identity,
 * and the code for each kind adds speaker label, text and start time. The language comes from a
 * bounded sample of the transcript and may be empty, in which case the turns are cleaned with an
 * empty language.
 */
#include "Meetings/Questions/MeetingRecordPassages.h"

#include "Core/Text/Graphemes.h"
#include "Core/Uuid.h"
#include "Meetings/Model/MeetingDetailTabTitles.h"
#include "Meetings/Repository/MeetingTimeline.h"
#include "Meetings/Transcript/MeetingTranscriptEcho.h"
#include "Meetings/Transcript/MeetingTranscriptTurn.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

namespace korvel::MeetingQuestionRetrieval {

namespace {

// The sample is limited twice, first by segments and then by characters, so its cost does not grow
// with the length of the meeting.
constexpr qsizetype kLanguageSampleSegments = 80;
constexpr qsizetype kLanguageSampleCharacters = 4000;
constexpr int kLanguageMinimumPercent = 60;

QString decisionLabel()
{
    //: Who a meeting decision quoted as an answer's source comes from
    return QCoreApplication::translate("korvel::MeetingQuestionRetrieval", "Decision");
}

// The label is translated when the passage is built and stored as text. Two full phrases, rather
// than one with a suffix, let a translation place the name freely.
QString actionItemLabel(const std::optional<QString>& owner)
{
    if (owner)
        //: An action item quoted as an answer's source; %1 is the person who owns it
        return QCoreApplication::translate("korvel::MeetingQuestionRetrieval", "Action item · %1").arg(*owner);
    //: An action item without owner, quoted as an answer's source
    return QCoreApplication::translate("korvel::MeetingQuestionRetrieval", "Action item");
}

// The owner as the notes name it, else the name of the owning speaker.
std::optional<QString> actionOwner(const MeetingRecord& record, const MeetingActionItem& item)
{
    // Only presence is tested, so an owner given in the notes wins over the speaker even when both
    // are set.
    if (item.owner)
        return item.owner;
    if (item.ownerSpeakerID)
        return record.speakerName(item.ownerSpeakerID);
    return std::nullopt;
}

} // namespace

QList<MeetingQuestionPassage> passages(const MeetingRecord& record, const LanguageIdentifier& languages)
{
    return passages(record, transcriptLanguage(record, languages));
}

QList<MeetingQuestionPassage> passages(const MeetingRecord& record, const QString& language)
{
    using Kind = MeetingQuestionPassage::Kind;
    QList<MeetingQuestionPassage> out;
    const QString meetingID = uuidString(record.id);
    // Fills what all kinds share; the caller still has to set speaker, text and start. The kind is
    // part of the id, so a note and a decision with the same item id stay distinct.
    const auto passage = [&](Kind kind, const QString& itemID, const QStringList& segmentIDs) {
        MeetingQuestionPassage p;
        p.id = meetingID + u':' + rawValue(kind) + u':' + itemID;
        p.meetingID = record.id;
        p.meetingTitle = record.event.title;
        p.date = record.startedAt;
        p.segmentIDs = segmentIDs;
        p.kind = kind;
        return p;
    };
    // The start time is looked up through the segments that the point refers to.
    const auto addPoint = [&](Kind kind, const MeetingInsight& point, const QString& label) {
        MeetingQuestionPassage p = passage(kind, point.id, point.segmentIDs);
        p.speaker = label;
        p.text = point.text;
        p.start = meetingSourceTime(record, point.segmentIDs);
        out.append(std::move(p));
    };

    if (record.summary) {
        const MeetingSummary& summary = *record.summary;
        const QString notes = meetingNotesTabTitle();
        for (const MeetingInsight& point : summary.overview)
            addPoint(Kind::note, point, notes);
        // Section points become notes just like overview points; the passage doesn't record which
        // section they came from.
        for (const MeetingNoteSection& section : summary.sections)
            for (const MeetingInsight& point : section.points)
                addPoint(Kind::note, point, notes);
        const QString decision = decisionLabel();
        for (const MeetingInsight& point : summary.decisions)
            addPoint(Kind::decision, point, decision);
        for (const MeetingActionItem& item : summary.actionItems) {
            // Dismissal is the sole filter, so finished items are still found.
            if (item.isDismissed)
                continue;
            MeetingQuestionPassage p = passage(Kind::action, item.id, item.segmentIDs);
            // Set before the label, which is built from it.
            p.owner = actionOwner(record, item);
            p.speaker = actionItemLabel(p.owner);
            // The due text joins the quoted text: "Send draft" due "Friday" reads "Send draft
            // (Friday)".
            p.text = item.dueText ? item.text + QStringLiteral(" (") + *item.dueText + u')' : item.text;
            p.start = meetingSourceTime(record, item.segmentIDs);
            out.append(std::move(p));
        }
    }

    if (record.transcript.isEmpty())
        return out;
    // Echo goes first, so that the turns are built from the remaining segments only.
    const QList<MeetingTranscriptTurn> turns = MeetingTranscriptText::turns(
        MeetingTranscriptText::removingEcho(record.transcript), kMeetingTurnMaximumGap, kMeetingTurnMaximumDuration);
    out.reserve(out.size() + turns.size());
    // Each speaker's name is looked up once and shared by the speaker's passages.
    std::vector<std::pair<std::optional<QString>, QString>> speakerNames;
    // A missing speaker ID is a key like any other and is cached too. The name is returned by
    // value, so later growth of the vector can't invalidate it.
    const auto speakerName = [&](const std::optional<QString>& speakerID) {
        for (const auto& [id, name] : speakerNames)
            if (id == speakerID)
                return name;
        speakerNames.emplace_back(speakerID, record.speakerName(speakerID));
        return speakerNames.back().second;
    };
    for (const MeetingTranscriptTurn& turn : turns) {
        QString text = turn.cleanedText(language);
        // Cleaning can leave nothing of a turn; such a turn gives no passage, which makes the
        // reserved size an upper bound.
        if (text.isEmpty())
            continue;
        MeetingQuestionPassage p = passage(Kind::transcript, turn.id, turn.segmentIDs());
        p.speaker = speakerName(turn.speakerID);
        p.text = std::move(text);
        p.start = turn.start;
        out.append(std::move(p));
    }
    return out;
}

QString transcriptLanguage(const MeetingRecord& record, const LanguageIdentifier& languages)
{
    QStringList texts;
    // QList::first() requires a count within the list, hence the minimum for short transcripts.
    for (const MeetingTranscriptSegment& segment : record.transcript.first(
             std::min(record.transcript.size(), kLanguageSampleSegments)))
        texts.append(segment.text);
    QString sample = texts.join(u' ');
    // size() counts UTF-16 units, never fewer than the characters, so a sample within the limit
    // needs no cut. A longer one is cut between graphemes.
    if (sample.size() > kLanguageSampleCharacters)
        sample = graphemePrefix(sample, kLanguageSampleCharacters);
    if (sample.isEmpty())
        return {};
    const LanguageGuess guess = languages.identify(sample);
    // Both conditions must hold: a reliable guess at 59 percent still gives an empty language, one
    // at 60 gives its code.
    return guess.isReliable && guess.percent >= kLanguageMinimumPercent ? guess.language : QString();
}

} // namespace korvel::MeetingQuestionRetrieval
