#include "Modules/Recorder/VoiceRecorderTranscriber.h"

#include "Core/AtomicFile.h"
#include "Core/KorvelError.h"
#include "Modules/Recorder/RecorderError.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/RecorderTranscription.h"
#include "Modules/Recorder/VoiceRecorderLibrary.h"
#include "Storage/HistoryDatabase.h"

#include <QFileInfo>
#include <QUrl>

namespace korvel {

namespace {

const QString kTranscriptNotSaved = QStringLiteral("The transcript couldn’t be saved: ");
const QString kTranscriptTextNotSaved =
    QStringLiteral("The transcript is saved, but its text copy couldn’t be updated: ");
const QString kTranscriptNotIndexed = QStringLiteral("The transcript couldn’t be indexed: ");

// What saving a transcript's sidecars found: the JSON's failure stops the rest.
struct TranscriptSaving {
    QString jsonError;
    QString textError;
};

} // namespace

VoiceRecorderTranscriber::VoiceRecorderTranscriber(RecorderSpeech speech, VoiceRecorderLibrary& library,
                                                   QObject* parent)
    : QObject(parent), m_speech(std::move(speech)), m_library(library)
{
}

VoiceRecorderTranscriber::~VoiceRecorderTranscriber()
{
    m_cancellation.cancel();
}

void VoiceRecorderTranscriber::start(const RecorderRecording& recording, const QString& language)
{
    const bool wasTranscribing = m_isTranscribing;
    m_isTranscribing = true;
    m_recordingID = recording.id;
    const QUuid requestID = QUuid::createUuid();
    m_requestID = requestID;
    m_cancellation.cancel();
    m_cancellation = CancellationSource();
    const CancellationToken token = m_cancellation.token();
    // No document: the audio file is gone.
    m_worker.run(
        [speech = m_speech, language, path = recording.path,
         token]() -> std::optional<RecorderTranscriptDocument> {
            if (!QFileInfo::exists(path))
                return std::nullopt;
            if (!speech.framework)
                throw Failure<RecorderError>(RecorderError::speechLocaleUnavailable);
            return transcribeRecorderAudio(*speech.framework, path, language, speech.currentLocale, token);
        },
        this,
        [this, recording, requestID, token](Outcome<std::optional<RecorderTranscriptDocument>> outcome) {
            if (token.isCancelled() || outcome.cancelled())
                return;
            if (!outcome.ok())
                fail(recorderFailureMessage(outcome.error()), requestID);
            else if (outcome.get())
                complete(*outcome.get(), recording, requestID);
            else if (m_requestID == requestID) {
                end();
                emit audioMissing(recording.id);
            }
        });
    if (!wasTranscribing)
        emit isTranscribingChanged();
    emit recordingChanged();
}

void VoiceRecorderTranscriber::abandon(const QUuid& id)
{
    if (m_recordingID != id)
        return;
    m_cancellation.cancel();
    end();
}

void VoiceRecorderTranscriber::end()
{
    m_requestID.reset();
    m_recordingID.reset();
    if (!m_isTranscribing)
        return;
    m_isTranscribing = false;
    emit isTranscribingChanged();
    emit recordingChanged();
}

void VoiceRecorderTranscriber::complete(const RecorderTranscriptDocument& document,
                                        const RecorderRecording& recording, const QUuid& requestID)
{
    if (m_requestID != requestID)
        return;
    if (!m_library.find(recording.id))
        return;
    end();
    // Both sidecars are written on the files worker; the list and the index follow the answer.
    m_library.runFileWork(
        [document, path = recording.path] {
            TranscriptSaving saving;
            try {
                writeFileAtomically(recorderTranscriptJsonPath(path), serializeJson(toJson(document)),
                                    FileAccess::ownerOnly);
            } catch (const KorvelError& error) {
                saving.jsonError = error.message();
                return saving;
            }
            try {
                writeFileAtomically(recorderTranscriptTextPath(path), document.text.toUtf8(), FileAccess::ownerOnly);
            } catch (const KorvelError& error) {
                saving.textError = error.message();
            }
            return saving;
        },
        [this, document, recording](Outcome<TranscriptSaving> outcome) {
            const TranscriptSaving saving =
                outcome.ok() ? outcome.get() : TranscriptSaving{recorderFailureMessage(outcome.error()), {}};
            saved(document, recording, saving.jsonError, saving.textError);
        });
}

void VoiceRecorderTranscriber::saved(const RecorderTranscriptDocument& document, const RecorderRecording& recording,
                                     const QString& jsonError, const QString& textError)
{
    if (!jsonError.isEmpty()) {
        emit failed(kTranscriptNotSaved + jsonError);
        return;
    }
    // Deleted meanwhile: its index row is gone with it, and it is neither listed nor indexed again.
    if (!m_library.find(recording.id))
        return;
    emit transcriptSaved(recording.id, document.text);
    RecorderRecording updated = recording;
    updated.transcript = document.text.trimmed().isEmpty() ? std::nullopt : std::optional(document.text);
    updated.segments = document.segments;
    if (!textError.isEmpty())
        emit failed(kTranscriptTextNotSaved + textError);
    m_library.updateIndex(
        [recording, text = document.text](HistoryDatabase& database) {
            database.upsertTranscript(recording.id, QUrl::fromLocalFile(recording.path), recording.date,
                                      recording.duration, text);
        },
        kTranscriptNotIndexed);
    m_library.replace(updated);
}

void VoiceRecorderTranscriber::fail(const QString& message, const QUuid& requestID)
{
    if (m_requestID != requestID)
        return;
    end();
    emit failed(message);
}

} // namespace korvel

#include "moc_VoiceRecorderTranscriber.cpp"
