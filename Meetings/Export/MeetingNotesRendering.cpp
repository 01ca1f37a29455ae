/*
 * Renders a meeting record as Markdown or plain text. The public functions choose a `Style` and
 * pass it to `renderNotes`, which collects blocks in a fixed order and joins them with blank
 * lines, while `Style` supplies the marks of each format. Transcript text comes from
 * `meetingTranscriptParagraphs`, which groups segments into turns and names their speakers. Parts
 * without content are left out together with their heading.
 */
#include "Meetings/Export/MeetingNotesRendering.h"

#include "Meetings/Export/MeetingNotesTexts.h"
#include "Meetings/Model/MeetingTexts.h"
#include "Meetings/Transcript/MeetingTranscriptTurn.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace korvel {

namespace {

const QString kBlankLine = QStringLiteral("\n\n");
const QString kDetailSeparator = QStringLiteral(" · ");

// One line of running text for Markdown: line feeds become spaces, and spaces and tabs
// are trimmed from both ends.
QString tidy(const QString& text)
{
    // A line feed inside a value would end a Markdown heading or list item early, hence the
    // replacement. Spaces between words stay as they are, and a text of blanks alone becomes empty
    // because the two ends meet.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const auto isBlank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && isBlank(line.at(first)))
        ++first;
    while (last > first && isBlank(line.at(last - 1)))
        --last;
    return line.mid(first, last - first);
}

QString title(const MeetingRecord& record)
{
    return record.event.title.isEmpty() ? untitledMeetingTitle() : record.event.title;
}

QString metadataLine(const MeetingRecord& record)
{
    const QLocale locale;
    const QDateTime started = record.startedAt.toDateTime().toLocalTime();
    QStringList parts{QCoreApplication::translate("MeetingNotes", "%1 at %2",
                                                  "Start of a meeting in shared notes: the date, then the time")
                          .arg(locale.toString(started.date(), QLocale::LongFormat),
                               locale.toString(started.time(), QLocale::ShortFormat))};
    // The duration is in seconds. Below 60 the part is left out, so "0 min" cannot appear; 90
    // seconds round to "2 min" and 149 to "2 min".
    if (record.duration >= 60) {
        const double minutes = std::round(record.duration / 60);
        parts.append(QCoreApplication::translate("MeetingNotes", "%1 min", "Length of a meeting in shared notes")
                         .arg(locale.toString(minutes, 'f', 0)));
    }
    if (!record.event.attendees.isEmpty())
        parts.append(record.event.attendees.join(QStringLiteral(", ")));
    return parts.join(kDetailSeparator);
}

// The renderings differ only in their marks; the blocks and their order are shared.
struct Style {
    // Markdown values pass through `tidy`; plain-text values are kept unchanged, line feeds
    // included.
    bool markdown;

    QString text(const QString& value) const { return markdown ? tidy(value) : value; }
    QString heading(const QString& value) const { return markdown ? QStringLiteral("## ") + tidy(value) : value; }
    QString bullet(const QString& value) const
    {
        return (markdown ? QStringLiteral("- ") : QStringLiteral("• ")) + text(value);
    }
    // Heading and points are joined by single line feeds, so they form one block when
    // `renderNotes` puts blank lines between blocks.
    QString bulletBlock(const QString& headingText, const QList<MeetingInsight>& points) const
    {
        QStringList lines{heading(headingText)};
        for (const MeetingInsight& point : points)
            lines.append(bullet(point.text));
        return lines.join(QLatin1Char('\n'));
    }
    // Owner and due text are both optional, and the dash or parentheses appear only when at least
    // one is there. An open item for Ann due Friday reads "- [ ] Send draft — **Ann** · Friday" in
    // Markdown and "☐ Send draft (Ann · Friday)" in plain text.
    QString actionLine(const MeetingRecord& record, const MeetingActionItem& item) const
    {
        QStringList details;
        if (const auto owner = record.actionOwnerName(item))
            details.append(markdown ? QStringLiteral("**") + tidy(*owner) + QStringLiteral("**") : *owner);
        if (item.dueText)
            details.append(text(*item.dueText));
        const QString joined = details.join(kDetailSeparator);
        if (markdown) {
            const QString line = (item.isCompleted ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] ")) + tidy(item.text);
            return joined.isEmpty() ? line : line + QStringLiteral(" — ") + joined;
        }
        const QString line = (item.isCompleted ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + item.text;
        return joined.isEmpty() ? line : line + QStringLiteral(" (") + joined + QLatin1Char(')');
    }
    QString paragraph(const MeetingTranscriptParagraph& paragraph) const
    {
        // The two spaces before the line feed are a Markdown hard break; without them the speech
        // would run on in the speaker's line.
        if (markdown)
            return QStringLiteral("**") + tidy(paragraph.speaker) + QStringLiteral("** · ")
                + meetingDurationText(paragraph.start) + QStringLiteral("  \n") + tidy(paragraph.text);
        return meetingDurationText(paragraph.start) + QStringLiteral("  ") + paragraph.speaker + QLatin1Char('\n')
            + paragraph.text;
    }
    // Passes no locale, so exported speech keeps the recognised wording, fillers included.
    QString transcript(const MeetingRecord& record) const
    {
        QStringList paragraphs;
        for (const MeetingTranscriptParagraph& p : meetingTranscriptParagraphs(record))
            paragraphs.append(paragraph(p));
        return paragraphs.join(kBlankLine);
    }
    QString footer() const
    {
        // The rule needs the blank line that `renderNotes` puts before each later block: directly
        // under a line of text, "---" would make that text a heading.
        return markdown ? QStringLiteral("---\n_") + markdownNotesAttribution() + QLatin1Char('_')
                        : plainTextNotesFooter();
    }
};

QString renderNotes(const MeetingRecord& record, bool includingTranscript, bool attribution, const Style& style)
{
    // Title and date line are always present, so the list is never empty.
    QStringList blocks{style.markdown ? QStringLiteral("# ") + tidy(title(record)) : title(record),
                       metadataLine(record)};
    // Action items are written only when there is a summary; the transcript and the footer do not
    // depend on one.
    if (const auto& summary = record.summary) {
        if (!summary->overview.isEmpty())
            blocks.append(style.bulletBlock(notesSummaryHeading(), summary->overview));
        for (const MeetingNoteSection& section : summary->sections) {
            if (!section.points.isEmpty())
                blocks.append(style.bulletBlock(section.title, section.points));
        }
        if (!summary->decisions.isEmpty())
            blocks.append(style.bulletBlock(notesDecisionsHeading(), summary->decisions));
        // The heading depends on the visible items, not on all stored ones, so it does not stand
        // alone when none is visible.
        const QList<MeetingActionItem> actions = record.visibleActionItems();
        if (!actions.isEmpty()) {
            QStringList lines{style.heading(notesActionItemsHeading())};
            for (const MeetingActionItem& item : actions)
                lines.append(style.actionLine(record, item));
            blocks.append(lines.join(QLatin1Char('\n')));
        }
    }
    if (includingTranscript && !record.transcript.isEmpty())
        blocks.append(style.heading(notesTranscriptHeading()) + QLatin1Char('\n') + style.transcript(record));
    if (attribution)
        blocks.append(style.footer());
    // The joined blocks end without a line feed, so exactly one is added here.
    return blocks.join(kBlankLine) + QLatin1Char('\n');
}

} // namespace

QList<MeetingTranscriptParagraph> meetingTranscriptParagraphs(const MeetingRecord& record,
                                                              const std::optional<QString>& cleanedFor)
{
    QList<MeetingTranscriptParagraph> paragraphs;
    const auto turns =
        MeetingTranscriptText::turns(record.transcript, kMeetingTurnMaximumGap, kMeetingTurnMaximumDuration);
    for (const MeetingTranscriptTurn& turn : turns) {
        QString text;
        // An empty optional means no cleaning, which differs from an optional holding an empty
        // locale: that one still takes the cleaning branch.
        if (cleanedFor) {
            text = turn.cleanedText(*cleanedFor);
        } else {
            QStringList texts;
            for (const MeetingTranscriptSegment& segment : turn.segments)
                texts.append(segment.text);
            text = texts.join(QLatin1Char(' '));
        }
        // Cleaning can remove a whole turn, for example one of fillers only; it then gives no
        // paragraph, not a speaker line without speech.
        if (text.isEmpty())
            continue;
        // The record is asked for a name only when the turn has a speaker id; otherwise the
        // general voice label stands in.
        paragraphs.append({turn.speakerID ? record.speakerName(turn.speakerID) : unidentifiedVoiceLabel(), turn.start,
                           text});
    }
    return paragraphs;
}

QString meetingTranscriptPlainText(const MeetingRecord& record)
{
    // Returns the paragraphs alone, without title, heading, footer or a final line feed.
    return Style{false}.transcript(record);
}

QString meetingNotesMarkdown(const MeetingRecord& record, bool includingTranscript, bool attribution)
{
    return renderNotes(record, includingTranscript, attribution, Style{true});
}

QString meetingNotesPlainText(const MeetingRecord& record, bool includingTranscript, bool attribution)
{
    return renderNotes(record, includingTranscript, attribution, Style{false});
}

} // namespace korvel
