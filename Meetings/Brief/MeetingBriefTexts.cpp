/*
 * Builds the translated sentences and labels of a brief from its previous meeting's start and its
 * open actions. The functions keep no state: time, locale and zone come in as arguments, so the
 * same input under the same loaded translation gives the same text. The hint builds on the
 * relative date, and the remaining texts stand alone.
 */
#include "Meetings/Brief/MeetingBriefTexts.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/Locale/RelativeDateFormatting.h"
#include "Core/Text/DrawnText.h"

#include <QCoreApplication>

namespace korvel {

namespace {
// Free functions have no class context of their own, so this supplies one for the whole set;
// translations are looked up under that string. A negative `n` means the text has no count.
QString tr(const char* text, const char* comment = nullptr, int n = -1)
{
    return QCoreApplication::translate("korvel::MeetingBrief", text, comment, n);
}
} // namespace

QString meetingBriefRelativeDate(const MeetingBrief& brief, ReferenceDate now, const QLocale& locale,
                                 const QTimeZone& zone)
{
    return formatRelativeDate(brief.previous.startedAt, now, locale, RelativeDateWording::named,
                              RelativeDateWidth::wide, zone);
}

QString meetingBriefHintText(const MeetingBrief& brief, ReferenceDate now, const QLocale& locale,
                             const QTimeZone& zone)
{
    const QString relative = meetingBriefRelativeDate(brief, now, locale, zone);
    const int count = int(brief.openActions.size());
    if (count == 0)
        return tr("Last time %1 · notes ready", "Agenda hint; %1 is when the previous meeting was, as \"yesterday\"")
            .arg(relative);
    // Without a loaded translation "%n" takes no plural form, so the singular is its own text.
    if (count == 1)
        return tr("Last time %1 · 1 open action", "Agenda hint; %1 is when the previous meeting was").arg(relative);
    // translate() fills %n from the count and arg() then fills %1: with 3 open actions and
    // "yesterday" the result is "Last time yesterday · 3 open actions".
    return tr("Last time %1 · %n open actions",
              "Agenda hint; %1 is when the previous meeting was, %n counts its open action items", count)
        .arg(relative);
}

QString meetingBriefTranscriptText(const MeetingBrief& brief, const QLocale& locale, const QTimeZone& zone)
{
    // The skeleton names the date fields wanted, and the locale decides their order and
    // punctuation.
    return tr("The transcript from %1 is ready to review.",
              "Brief of a meeting without notes; %1 is its date, as \"Mar 4, 2026\"")
        .arg(formatDate(brief.previous.startedAt, QStringLiteral("yMMMd"), locale, zone));
}

QString meetingBriefActionDetail(const MeetingBrief::OpenAction& openAction)
{
    QStringList parts;
    // Owner first, then due text. Skipping empty parts before the join means that one part alone
    // comes out without a separator, and none gives an empty string.
    for (const std::optional<QString>& part : {openAction.owner, openAction.action.dueText})
        if (part && !part->isEmpty())
            parts.append(*part);
    return parts.join(QStringLiteral(" · "));
}

QString meetingBriefCompleteLabel(const MeetingBrief::OpenAction& openAction)
{
    // The text goes through drawnText() as the row's own text does, so the label and the visible
    // row agree.
    return tr("Complete %1", "Accessibility label of the button that ticks off an action item; %1 is its text")
        .arg(drawnText(openAction.action.text));
}

QString meetingBriefHeading() { return tr("Last time", "Heading of the previous meeting's brief"); }
QString meetingBriefOpenNotesLabel() { return tr("Open notes", "Button that opens the previous meeting"); }
QString meetingBriefStillOpenCaption() { return tr("Still open", "Caption above the open action items"); }
QString meetingBriefPanelLabel() { return tr("Notes from the last meeting", "Accessibility label of the brief panel"); }

} // namespace korvel
