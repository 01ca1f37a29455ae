#pragma once
// Passages for the answer tests, all of one meeting held on 5 March 2025 at noon UTC, and
// the English (US) dates the expected texts are written in.

#include "Meetings/Questions/MeetingAnswer.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <ostream>

namespace korvel::test {

inline const QUuid kAnswerMeetingID = QUuid::fromString(QStringLiteral("{0B7E2A52-93D1-4C6F-A0E4-5D8C11F2B3A9}"));

inline ReferenceDate answerMeetingDate()
{
    return ReferenceDate::fromDateTime(QDateTime(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC));
}

inline MeetingQuestionPassage answerPassage(const QString& item, const QString& text,
                                            MeetingQuestionPassage::Kind kind = MeetingQuestionPassage::Kind::transcript,
                                            const QString& speaker = QStringLiteral("Ben"))
{
    MeetingQuestionPassage passage;
    passage.id = QStringLiteral("0B7E2A52-93D1-4C6F-A0E4-5D8C11F2B3A9:") + rawValue(kind) + u':' + item;
    passage.meetingID = kAnswerMeetingID;
    passage.meetingTitle = QStringLiteral("Zephyr sync");
    passage.date = answerMeetingDate();
    passage.segmentIDs = {item};
    passage.speaker = speaker;
    passage.text = text;
    passage.kind = kind;
    return passage;
}

// Dates in the answer texts follow the default locale; the tests write them in US English.
struct UsEnglishDates {
    UsEnglishDates() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsEnglishDates() { QLocale::setDefault(QLocale::system()); }
};

} // namespace korvel::test

namespace korvel {

inline void PrintTo(const MeetingAnswer& answer, std::ostream* out)
{
    *out << '{' << '"' << answer.text.toStdString() << "\", citations:";
    for (const MeetingQuestionPassage& passage : answer.citations)
        *out << ' ' << passage.id.toStdString();
    *out << (answer.isUnanswered ? ", unanswered}" : "}");
}

} // namespace korvel
