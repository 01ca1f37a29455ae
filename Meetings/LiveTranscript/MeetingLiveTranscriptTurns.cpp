/*
 * Turns transcript lines and a status into what the view displays, keeping no state between calls.
 * turns() folds the lines into speaker turns with final and volatile words in separate strings,
 * and wordsMarkup() can join two such strings into one piece of rich text. The fixed texts share
 * one translation context, while the sentence of an unavailable status passes through as it came.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptTurns.h"

#include <QCoreApplication>

namespace korvel::liveTranscriptText {

namespace {

void append(QString& field, const QString& text)
{
    if (field.isEmpty())
        field = text;
    else
        field += QLatin1Char(' ') + text;
}

QString tr(const char* text) { return QCoreApplication::translate("MeetingLiveTranscriptView", text); }

} // namespace

std::vector<MeetingLiveTranscriptTurn> turns(const QList<MeetingLiveLine>& lines, int limit)
{
    std::vector<MeetingLiveTranscriptTurn> out;
    for (const MeetingLiveLine& line : lines) {
        // Only the track decides the split: microphone, microphone, system, microphone gives three
        // turns, the first with two lines.
        if (out.empty() || out.back().track != line.track)
            out.push_back({line.id, line.track, {}, {}});
        append(line.isVolatile ? out.back().volatileText : out.back().text, line.text);
    }
    // The oldest turns go first: 35 turns with a limit of 30 lose the first 5. A negative limit
    // keeps them all.
    if (limit >= 0 && out.size() > std::size_t(limit))
        out.erase(out.begin(), out.end() - limit);
    return out;
}

QString message(const MeetingLiveTranscriptStatus& status)
{
    using Kind = MeetingLiveTranscriptStatus::Kind;
    switch (status.kind) {
    case Kind::off:
    case Kind::starting:
        return tr("Getting the live transcript ready…");
    case Kind::waitingForSpeech:
        return tr("Live transcript starts when the speech language finishes downloading.");
    case Kind::live:
        return tr("Listening. Words appear here as people speak.");
    case Kind::paused:
        return tr("Paused. Live transcript continues when you resume.");
    case Kind::unavailable:
        return status.message;
    }
    return {};
}

QString headerStatus(const MeetingLiveTranscriptStatus& status)
{
    using Kind = MeetingLiveTranscriptStatus::Kind;
    if (status.kind == Kind::paused)
        return tr("Paused");
    if (status.kind == Kind::live)
        return tr("On this computer");
    return {};
}

QString speakerLabel(MeetingAudioTrack track)
{
    return track == MeetingAudioTrack::microphone ? tr("You") : tr("Others");
}

QString wordsMarkup(const QString& text, const QString& volatileText, const QString& volatileColor)
{
    QString markup = text.toHtmlEscaped();
    if (!volatileText.isEmpty()) {
        if (!text.isEmpty())
            markup += QLatin1Char(' ');
        // The two-argument arg() fills both places in one pass, so a "%1" spoken or written in the
        // transcript stays as text.
        markup += QStringLiteral("<span style=\"color:%1\">%2</span>")
                      .arg(volatileColor.toHtmlEscaped(), volatileText.toHtmlEscaped());
    }
    return markup;
}

} // namespace korvel::liveTranscriptText
