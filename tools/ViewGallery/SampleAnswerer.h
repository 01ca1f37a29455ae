/*
 * Produces canned results for a question about meetings, without running a model or reading the
 * passages it is given. The kind string fixed at construction drives everything: one method turns
 * it into an availability, the other into an answer or a wait. The two read it independently, so
 * asking for an answer does not check availability first. A second small class stands in for
 * language detection.
 */
#pragma once
// An answerer for the answer card's page: "answering" waits until its request is cancelled,
// "answered" cites three passages, "unanswered" finds nothing, and "off" stands for a local
// language model that is not turned on.

#include "Meetings/Questions/MeetingQuestionAnswering.h"
#include "Platform/LanguageIdentification/LanguageIdentifier.h"

#include <QDateTime>
#include <QThread>
#include <QTimeZone>

namespace korvel::gallery {

class SampleAnswerer final : public MeetingQuestionAnswering {
public:
    explicit SampleAnswerer(QString kind) : m_kind(std::move(kind)) {}

    MeetingIntelligence intelligence(const QString&) override
    {
        return m_kind == QLatin1String("off") ? MeetingIntelligence::notEnabled : MeetingIntelligence::available;
    }

    // Blocks the calling thread for every kind other than the two tested below, "off" and misspelt
    // kinds included, so the token has to be cancelled from another thread.
    MeetingAnswer answer(const QString&, const QList<MeetingQuestionPassage>&, const QString&,
                         const CancellationToken& token) override
    {
        if (m_kind == QLatin1String("unanswered"))
            return MeetingAnswer{QStringLiteral("Your saved meetings don't seem to cover that."), {}, true};
        // The three passages differ on purpose in shape: a complete one, one with no start, and
        // one with an empty title.
        if (m_kind == QLatin1String("answered"))
            return MeetingAnswer{QStringLiteral("Ana sends the pricing memo on Friday, and prices rise by ten percent "
                                                "from June."),
                                 {passage(QStringLiteral("Zephyr sync"), 125, QStringLiteral("You"),
                                          QStringLiteral("Ana, can you send the pricing memo by Friday?")),
                                  passage(QStringLiteral("Zephyr sync"), std::nullopt, QStringLiteral("Decision"),
                                          QStringLiteral("Raise prices by ten percent from June, after the partner "
                                                         "review and the board's sign-off on the new tiers.")),
                                  passage(QString(), 3725, QStringLiteral("Ben"),
                                          QStringLiteral("The memo goes out before the board meets."))},
                                 false};
        // Polls the token, so a cancellation is noticed after about 20 ms at the latest; without
        // one the loop never ends.
        while (!token.isCancelled())
            QThread::msleep(20);
        throw Cancelled();
    }

private:
    static MeetingQuestionPassage passage(const QString& title, std::optional<double> start, const QString& speaker,
                                          const QString& text)
    {
        MeetingQuestionPassage sample;
        // The id uses the first eight characters, giving "sample:Ana, can" for the first passage;
        // texts that begin alike would share an id.
        sample.id = QStringLiteral("sample:") + text.left(8);
        sample.meetingTitle = title;
        sample.date = ReferenceDate::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
        sample.speaker = speaker;
        sample.text = text;
        sample.start = start;
        return sample;
    }

    QString m_kind;
};

// No language stands out in any text.
class NoLanguages final : public LanguageIdentifier {
public:
    LanguageGuess identify(const QString&) const override { return {}; }
};

} // namespace korvel::gallery
