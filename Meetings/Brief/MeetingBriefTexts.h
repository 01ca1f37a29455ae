#pragma once
// The sentences of the brief panel and the agenda's brief hint.

#include "Core/ReferenceDate.h"
#include "Meetings/Brief/MeetingBrief.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace korvel {

// When the previous meeting started, relative to `now`: "yesterday", "last week", "3 days ago".
QString meetingBriefRelativeDate(const MeetingBrief& brief, ReferenceDate now, const QLocale& locale = QLocale(),
                                 const QTimeZone& zone = QTimeZone::systemTimeZone());
// The hint: "Last time yesterday · 2 open actions", or "… · notes ready" without open actions.
QString meetingBriefHintText(const MeetingBrief& brief, ReferenceDate now, const QLocale& locale = QLocale(),
                             const QTimeZone& zone = QTimeZone::systemTimeZone());
// For a brief with neither points nor open actions: "The transcript from Mar 4, 2026 is ready to review."
QString meetingBriefTranscriptText(const MeetingBrief& brief, const QLocale& locale = QLocale(),
                                   const QTimeZone& zone = QTimeZone::systemTimeZone());
// The owner and the due text of an open action joined by " · ", absent or empty parts left out.
QString meetingBriefActionDetail(const MeetingBrief::OpenAction& openAction);
// The accessibility label of an open action's tick button: "Complete Send the draft".
QString meetingBriefCompleteLabel(const MeetingBrief::OpenAction& openAction);

// The panel's fixed labels.
QString meetingBriefHeading();          // "Last time"
QString meetingBriefOpenNotesLabel();   // "Open notes"
QString meetingBriefStillOpenCaption(); // "Still open"
QString meetingBriefPanelLabel();       // "Notes from the last meeting"

} // namespace korvel
