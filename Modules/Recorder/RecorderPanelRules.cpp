/*
 * Computes the panel's texts and measures from plain arguments, holding no state and sending no
 * signals. The panel calls these functions on each read and passes in what the store reports at
 * that moment. Where several conditions hold at once, the order of the tests decides which one is
 * shown.
 */
#include "Modules/Recorder/RecorderPanelRules.h"

#include "Core/Locale/LanguageDisplayName.h"
#include "Modules/Recorder/RecorderLevels.h"
#include "Platform/Speech/SpeechLocale.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {
constexpr double kMinimumBarHeight = 3;
}

double recorderWaveformBarHeight(double sample, double height, bool isActive)
{
    // A NaN or infinite sample is drawn as silence, so that it cannot reach the layout as a
    // height.
    if (!isActive || !std::isfinite(sample))
        return kMinimumBarHeight;
    // With height 40, a sample of 0.5 gives 20, 1.4 is cut to 40, and 0.01 gives 0.4, raised to 3.
    // The minimum is applied last, so it holds even when the height itself is below 3.
    return std::max(std::min(sample, 1.0) * height, kMinimumBarHeight);
}

std::optional<QString> recorderTranscriptPreview(const RecorderRecording& recording, const QString& query)
{
    const RecorderTranscriptDocument document = recording.transcriptDocument();
    if (const auto match = document.match(query)) {
        const auto timed = document.timedSegments();
        // segmentIndex counts timed segments, not all segments; at() throws if the two ever
        // disagree.
        return recorderDurationText(match->time) + QStringLiteral(" · ") + timed.at(std::size_t(match->segmentIndex)).text;
    }
    return recording.transcript;
}

RecorderStatus recorderStatus(bool hasMeetingRecording, bool isStartingRecording, bool isPaused, bool isRecording)
{
    RecorderStatus result;
    // Paused is tested before recording because a paused recording may report both.
    if (hasMeetingRecording)
        result.status = QStringLiteral("Meeting in progress");
    else if (isStartingRecording)
        result.status = QStringLiteral("Starting…");
    else if (isPaused)
        result.status = QStringLiteral("Paused");
    else if (isRecording)
        result.status = QStringLiteral("Recording");
    else
        result.status = QStringLiteral("Ready to record");
    // Chosen apart from the status: paused while recording reads "Paused" with "Click to finish".
    if (hasMeetingRecording)
        result.hint = QStringLiteral("Finish your meeting before recording a thought");
    else if (isRecording)
        result.hint = QStringLiteral("Click to finish");
    else
        result.hint = QStringLiteral("Record a thought");
    return result;
}

RecorderModelContent recorderModelContent(const RecorderSpeechModelState& state,
                                          std::optional<bool> openDetailHasTranscript)
{
    using Kind = RecorderSpeechModelState::Kind;
    // There is no default label, so compilers can warn when a new kind lacks a case.
    switch (state.kind) {
    case Kind::ready:
        // Tests whether a detail is open, not the bool inside; that bool then picks the button's
        // label.
        if (!openDetailHasTranscript)
            return {};
        return {QStringLiteral("button"),
                *openDetailHasTranscript ? QStringLiteral("Re-transcribe for timestamps")
                                         : QStringLiteral("Transcribe recording"),
                {}};
    case Kind::downloadRequired:
        // For this kind state.value is a locale identifier; for failed it is the message to show.
        return {QStringLiteral("download"), QStringLiteral("On-device transcription"),
                recorderLocaleDisplayName(state.value)};
    case Kind::downloading:
        return {QStringLiteral("progress"), QStringLiteral("Downloading speech model…"), {}};
    case Kind::failed:
        return {QStringLiteral("failure"), state.value, {}};
    case Kind::unavailable:
        return {QStringLiteral("note"), QStringLiteral("On-device transcription is unavailable on this computer."), {}};
    case Kind::checking:
        return {QStringLiteral("note"), QStringLiteral("Checking speech model…"), {}};
    }
    return {};
}

QString recorderLocaleDisplayName(const QString& identifier)
{
    const auto language = englishLanguageDisplayName(localeLanguageCode(identifier));
    if (!language)
        return identifier;
    const QString region = localeRegionCode(identifier);
    // An absent or unknown region leaves the language alone. A region of "BR" appends " (Brazil)",
    // since Qt names territories in English here.
    const QLocale::Territory territory = region.isEmpty() ? QLocale::AnyTerritory : QLocale::codeToTerritory(region);
    if (territory == QLocale::AnyTerritory)
        return *language;
    return *language + QStringLiteral(" (") + QLocale::territoryToString(territory) + QLatin1Char(')');
}

} // namespace korvel
