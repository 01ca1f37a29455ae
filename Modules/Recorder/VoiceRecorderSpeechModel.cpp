/*
 * Tracks whether the speech model for a language is ready, can be downloaded, is downloading, has
 * failed or is unavailable, and installs it on request. A check or an installation first
 * supersedes the run before it, then makes its framework calls on the serial worker with a copy of
 * the speech settings. The answer returns to a callback that compares generations before it
 * publishes through setState.
 */
#include "Modules/Recorder/VoiceRecorderSpeechModel.h"

#include "Core/KorvelError.h"
#include "Modules/Recorder/RecorderError.h"
#include "Modules/Recorder/RecorderTranscription.h"
#include "Platform/Speech/MeetingSpeechEngine.h"

namespace korvel {

namespace {


// A download the framework already reports as running still maps to downloadRequired, so install
// accepts it like a model not yet fetched.
RecorderSpeechModelState stateForStatus(SpeechAssetStatus status, const QString& locale)
{
    switch (status) {
    case SpeechAssetStatus::supported:
    case SpeechAssetStatus::downloading:
        return RecorderSpeechModelState::downloadRequired(locale);
    case SpeechAssetStatus::installed:
        return RecorderSpeechModelState::ready(locale);
    case SpeechAssetStatus::unsupported:
        break;
    }
    return RecorderSpeechModelState::unavailable();
}

} // namespace

VoiceRecorderSpeechModel::VoiceRecorderSpeechModel(RecorderSpeech speech, QObject* parent)
    : QObject(parent), m_speech(std::move(speech))
{
}

VoiceRecorderSpeechModel::~VoiceRecorderSpeechModel()
{
    m_cancellation.cancel();
}

void VoiceRecorderSpeechModel::setState(const RecorderSpeechModelState& state)
{
    // An equal state emits nothing, so a repeated check with the same answer doesn't wake the
    // listeners.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

quint64 VoiceRecorderSpeechModel::supersede()
{
    // The old source is cancelled before it is replaced: the earlier run's token reads cancelled,
    // while the next run takes its token from a fresh source.
    m_cancellation.cancel();
    m_cancellation = CancellationSource();
    return ++m_generation;
}

void VoiceRecorderSpeechModel::check(const QString& language)
{
    const quint64 generation = supersede();
    m_worker.run(
        [speech = m_speech, language] {
            if (!speech.framework)
                return RecorderSpeechModelState::unavailable();
            const auto resolution = resolveRecorderSpeech(*speech.framework, language, speech.currentLocale);
            if (!resolution)
                return RecorderSpeechModelState::unavailable();
            const auto module = MeetingSpeechEngine::module(*speech.framework, resolution->engine, resolution->locale,
                                                             SpeechPurpose::file);
            return stateForStatus(speech.framework->assetStatus(*module), resolution->locale);
        },
        this,
        [this, generation](Outcome<RecorderSpeechModelState> outcome) {
            // A check takes no token, so cancelling can't stop it; a late answer is dropped here
            // by its generation alone. With runs 4 and 5 started, m_generation is 5 and the answer
            // of 4 is ignored.
            if (generation != m_generation)
                return;
            setState(outcome.ok() ? outcome.get() : RecorderSpeechModelState::unavailable());
        });
}

void VoiceRecorderSpeechModel::install(const QString& language)
{
    if (m_state.kind != RecorderSpeechModelState::Kind::downloadRequired)
        return;
    const quint64 generation = supersede();
    const CancellationToken token = m_cancellation.token();
    setState(RecorderSpeechModelState::downloading(m_state.value));
    m_worker.run(
        [speech = m_speech, language, token] {
            const auto resolution = speech.framework
                                        ? resolveRecorderSpeech(*speech.framework, language, speech.currentLocale)
                                        : std::nullopt;
            // Without a framework the message is built from an empty locale list. The throw
            // arrives in the callback as a failed outcome and becomes the failed state.
            if (!resolution)
                throw Failure<RecorderError>(
                    RecorderError::speechLocaleUnavailable,
                    speechLocaleUnavailableMessage(speech.framework ? MeetingSpeechEngine::supportedLocales(*speech.framework)
                                                                    : QStringList()));
            const auto module = MeetingSpeechEngine::module(*speech.framework, resolution->engine, resolution->locale,
                                                             SpeechPurpose::file);
            // No request means there is nothing to download, and the run goes on to report the
            // locale as ready.
            if (auto installation = speech.framework->installationRequest(*module))
                installation->downloadAndInstall(token);
            return resolution->locale;
        },
        this,
        [this, generation, token](Outcome<QString> outcome) {
            // cancel() leaves the generation as it was, so the token is asked as well.
            if (generation != m_generation || token.isCancelled() || outcome.cancelled())
                return;
            setState(outcome.ok() ? RecorderSpeechModelState::ready(outcome.get())
                                  : RecorderSpeechModelState::failed(recorderFailureMessage(outcome.error())));
        });
}

} // namespace korvel

#include "moc_VoiceRecorderSpeechModel.cpp"
