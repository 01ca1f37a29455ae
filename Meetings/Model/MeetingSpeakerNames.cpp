/*
 * Decides how speakers are named and shown. words and matches judge whether two names mean the
 * same person, and completingNames builds on them to give an unnamed speaker the name of a
 * leftover attendee. Stored default names are plain English, and that is how an unnamed speaker is
 * recognized; translation happens only when MeetingSpeaker::displayName shows the name. The
 * MeetingRecord methods at the end look speakers up by id and show them through that same method.
 */
#include "Meetings/Model/MeetingSpeakerNames.h"

#include "Core/Text/CanonicalEquivalence.h"
#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"
#include "Meetings/Model/MeetingRecord.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace korvel {
namespace MeetingSpeakerNames {
namespace {

// Both limits must hold before completingNames lets one unnamed speaker stand for all of them.
constexpr double kDominantMinimumSeconds = 30;
// Measured against the other candidates' total, not against the runner-up: 40 seconds beat a total
// of 8 but not of 9.
constexpr double kDominantFactor = 5;

// Digits separate too, so the 2 in "ops2" ends the piece and is dropped.
bool isNameSeparator(QStringView character)
{
    return character == u"." || character == u"-" || character == u"_" || character == u"+"
           || isNumberCharacter(character);
}

// The default comes from the speaker's own id: "speaker-2" is unnamed while called "Speaker 2",
// but counts as named when called "Speaker 3".
bool isUnnamed(const MeetingSpeaker& speaker) { return canonicallyEqual(speaker.name, defaultName(speaker.id)); }

} // namespace

QString displayName(const QString& attendee)
{
    const QStringList characters = graphemes(attendee);
    // Text with whitespace is taken as a readable name already, even if it also holds an "@".
    if (std::any_of(characters.begin(), characters.end(), [](const QString& c) { return isWhitespaceCharacter(c); }))
        return attendee;
    const qsizetype at = attendee.indexOf(u'@');
    if (at < 0)
        return attendee;
    QStringList pieces;
    QString piece;
    // A separator closes the current piece and is itself dropped, and several in a row add no
    // empty pieces. "ann.lee_ops2" closes "ann" at the dot, "lee" at the underscore and "ops" at
    // the 2.
    for (const QString& character : graphemes(QStringView(attendee).left(at))) {
        if (isNameSeparator(character)) {
            if (!piece.isEmpty())
                pieces.append(std::exchange(piece, QString()));
        } else {
            piece += character;
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    // A local part made of separators alone, such as "42", leaves nothing to show, so the full
    // text is kept.
    if (pieces.isEmpty())
        return attendee;
    for (QString& p : pieces)
        p = uppercasingFirstCharacter(p);
    return pieces.join(u' ');
}

// "speaker-2" becomes "Speaker 2"; an id without the prefix is appended whole. The result is
// compared with stored names, so it must not be translated or reworded.
QString defaultName(const QString& speakerID)
{
    if (speakerID == kMeetingYouSpeakerID)
        return QStringLiteral("You");
    return QStringLiteral("Speaker ") + QString(speakerID).remove(kMeetingSpeakerIDPrefix);
}

TalkTime talkTime(const QList<MeetingTranscriptSegment>& segments)
{
    TalkTime out;
    // A segment that ends before it starts adds zero instead of reducing the speaker's total.
    for (const MeetingTranscriptSegment& segment : segments)
        if (segment.speakerID)
            out[*segment.speakerID] += std::max(segment.end - segment.start, 0.0);
    return out;
}

// Single letters are dropped, so "Ann B. Lee" gives the words "ann" and "lee".
QSet<QString> words(const QString& name)
{
    const QStringList parts = name.split(u'@', Qt::SkipEmptyParts);
    const QString folded = foldedCaseAndDiacritics(parts.isEmpty() ? name : parts.first());
    QSet<QString> out;
    QString run;
    // Counts letters as the reader sees them; the size of run would count UTF-16 units, of which
    // one letter can take several.
    qsizetype runLength = 0;
    const auto finishRun = [&] {
        if (runLength >= 2)
            out.insert(run);
        run.clear();
        runLength = 0;
    };
    for (const QString& character : graphemes(folded)) {
        if (isLetterCharacter(character)) {
            run += character;
            ++runLength;
        } else {
            finishRun();
        }
    }
    // Closes a word that reaches the end of the text, which no separator has finished.
    finishRun();
    return out;
}

// Names without words match nothing, not even themselves. Word order is irrelevant. "Ann Lee"
// matches "Ann Marie Lee", but "Ann" alone doesn't match "Ann Lee", since a single shared word is
// too weak.
bool matches(const QString& a, const QString& b)
{
    const QSet<QString> first = words(a);
    const QSet<QString> second = words(b);
    if (first.isEmpty() || second.isEmpty())
        return false;
    if (first == second)
        return true;
    return first.size() >= 2 && second.size() >= 2 && (first.contains(second) || second.contains(first));
}

// Narrows attendees and unnamed speakers separately and assigns a name only if exactly one of each
// is left; otherwise the list comes back unchanged.
QList<MeetingSpeaker> completingNames(const QList<MeetingSpeaker>& speakers, const QStringList& attendees,
                                      const QStringList& me, const TalkTime& talkTime)
{
    QStringList taken;
    for (const MeetingSpeaker& speaker : speakers)
        if (!isUnnamed(speaker))
            taken.append(speaker.name);

    QStringList free;
    for (const QString& attendee : attendees)
        if (std::none_of(taken.begin(), taken.end(), [&](const QString& name) { return matches(attendee, name); }))
            free.append(attendee);

    const bool hasYou = std::any_of(speakers.begin(), speakers.end(),
                                    [](const MeetingSpeaker& s) { return s.id == kMeetingYouSpeakerID; });
    // The user's own entry is ruled out only if the user is among the speakers; otherwise it stays
    // available to the others.
    if (hasYou)
        free.removeIf([&](const QString& attendee) {
            return std::any_of(me.begin(), me.end(), [&](const QString& own) { return matches(attendee, own); });
        });

    // Holds positions in speakers, which stay valid for the copy made at the end.
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < speakers.size(); ++i)
        if (speakers[i].id != kMeetingYouSpeakerID && isUnnamed(speakers[i]))
            candidates.append(i);

    // Several unnamed speakers can still come down to one if it clearly dominates. Talk times of
    // 60, 5 and 4 seconds pass, as 60 is at least 30 and at least 5 × 9 = 45. The quieter ones
    // keep their default names. A speaker without talk time counts as zero.
    if (candidates.size() >= 2 && !talkTime.isEmpty()) {
        const auto seconds = [&](qsizetype index) { return talkTime.value(speakers[index].id, 0.0); };
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](qsizetype a, qsizetype b) { return seconds(a) > seconds(b); });
        const double top = seconds(candidates.first());
        double rest = 0;
        for (qsizetype i = 1; i < candidates.size(); ++i)
            rest += seconds(candidates[i]);
        if (top >= kDominantMinimumSeconds && top >= kDominantFactor * rest)
            candidates = {candidates.first()};
    }

    QList<MeetingSpeaker> out = speakers;
    if (free.size() == 1 && candidates.size() == 1)
        out[candidates.first()].name = displayName(free.first());
    return out;
}

} // namespace MeetingSpeakerNames

QString MeetingSpeaker::displayName() const
{
    // Translated only while the default name stands; a user who has been renamed is shown under
    // the new name.
    if (id == kMeetingYouSpeakerID && name == QLatin1String("You"))
        //: The person using this computer, as a meeting transcript speaker
        return QCoreApplication::translate("korvel::MeetingSpeaker", "You");
    // The number must agree with the id. Any other name goes on to the attendee rules below.
    if (id.startsWith(kMeetingSpeakerIDPrefix)) {
        const QString number = id.mid(kMeetingSpeakerIDPrefix.size());
        if (canonicallyEqual(name, QStringLiteral("Speaker ") + number))
            //: A detected meeting speaker without a name, followed by its number
            return QCoreApplication::translate("korvel::MeetingSpeaker", "Speaker %1").arg(number);
    }
    return MeetingSpeakerNames::displayName(name);
}

QString MeetingRecord::speakerName(const std::optional<QString>& speakerID) const
{
    if (speakerID)
        for (const MeetingSpeaker& speaker : speakers)
            if (speaker.id == *speakerID)
                return speaker.displayName();
    //: Fallback name for an unnamed transcript speaker
    return QCoreApplication::translate("korvel::MeetingRecord", "Speaker");
}

// Written owner text wins over the speaker id, and text of whitespace alone counts as none.
std::optional<QString> MeetingRecord::actionOwnerName(const MeetingActionItem& item) const
{
    if (item.owner) {
        const QString trimmed = item.owner->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    if (!item.ownerSpeakerID)
        return std::nullopt;
    for (const MeetingSpeaker& speaker : speakers)
        if (speaker.id == *item.ownerSpeakerID)
            return speaker.displayName();
    // The user can own an action item without being in the speaker list; other ids that aren't
    // found there give no name.
    if (*item.ownerSpeakerID == kMeetingYouSpeakerID)
        //: The person using Korvel, as a speaker or action owner
        return QCoreApplication::translate("korvel::MeetingRecord", "You");
    return std::nullopt;
}

} // namespace korvel
