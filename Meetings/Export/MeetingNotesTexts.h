#pragma once
// The words that shared, copied and exported meeting notes are made of, in the
// current language.

#include "Meetings/Model/MeetingTexts.h"

#include <QString>

namespace korvel {

inline const QString kProductWebSiteHost = QStringLiteral("korvel.app");
inline const QString kProductWebSiteAddress = QStringLiteral("https://korvel.app");

QString notesSummaryHeading();
QString notesDecisionsHeading();
QString notesActionItemsHeading();
QString notesTranscriptHeading();
// "Voice": the speaker of transcript speech without an identified speaker.
QString unidentifiedVoiceLabel();
// "Notes by Korvel (korvel.app), recorded and written on this computer."
QString plainTextNotesFooter();
// The Markdown footer with a link to the product's web site.
QString markdownNotesAttribution();

} // namespace korvel
