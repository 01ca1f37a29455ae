/*
 * Turns a recording into a transcript in two stages. start() runs the recognition on m_worker, and
 * its answer goes to complete() or fail(), where m_requestID must still match. complete() ends the
 * run and passes the document to write(), which has the library's file work put both files on
 * disk. saved() then announces the transcript and updates the index and the listed recording. If
 * the disk is full, it parks the transcript in m_unsaved instead, and the retry timer sends it
 * through write() again.
 */
#include "Modules/Recorder/VoiceRecorderTranscriber.h"

#include "Core/AtomicFile.h"
#include "Core/KorvelError.h"
#include "Modules/Recorder/RecorderError.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/RecorderTranscription.h"
#include "Modules/Recorder/VoiceRecorderLibrary.h"
#include "Platform/AacAudio/VoiceAudio.h"
#include "Storage/HistoryDatabase.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace korvel {

namespace {

const QString kTranscriptNotSaved = QStringLiteral("The transcript couldn’t be saved: ");
const QString kTranscriptTextNotSaved =
    QStringLiteral("The transcript is saved, but its text copy couldn’t be updated: ");
const QString kTranscriptNotIndexed = QStringLiteral("The transcript couldn’t be indexed: ");

} // namespace

// What saving a transcript's sidecars found: the JSON's failure stops the rest.
struct VoiceRecorderTranscriber::Saving {
    // Empty once the JSON is written; saved() goes on to list and index the transcript just in
    // that case.
    QString jsonError;
    bool diskFull = false; // the JSON found no room
    // Does not undo the save: the transcript is still listed and indexed when only the text copy
    // failed.
    QString textError;
};

VoiceRecorderTranscriber::VoiceRecorderTranscriber(RecorderSpeech speech, std::shared_ptr<VoiceAudio> audio,
                                                   VoiceRecorderLibrary& library, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_speech(std::move(speech)), m_audio(std::move(audio)), m_library(library), m_scheduler(scheduler)
{
}

VoiceRecorderTranscriber::~VoiceRecorderTranscriber()
{
    m_cancellation.cancel();
}

void VoiceRecorderTranscriber::start(const RecorderRecording& recording, const QString& language, bool asked)
{
    const bool wasTranscribing = m_isTranscribing;
    m_isTranscribing = true;
    m_asked = asked;
    m_recordingID = recording.id;
    m_unsaved.erase(recording.id); // the new run writes its own
    // A fresh identifier for each run, so a late answer is told apart even from an earlier run of
    // the same recording.
    const QUuid requestID = QUuid::createUuid();
    m_requestID = requestID;
    // The old source is cancelled before it is replaced, as the superseded job holds a token of
    // that source and not of the new one.
    m_cancellation.cancel();
    m_cancellation = CancellationSource();
    const CancellationToken token = m_cancellation.token();
    // No document: the audio file is gone.
    m_worker.run(
        [speech = m_speech, audio = m_audio, language, path = recording.path,
         token]() -> std::optional<RecorderTranscriptDocument> {
            if (!QFileInfo::exists(path))
                return std::nullopt;
            if (!speech.framework)
                throw Failure<RecorderError>(RecorderError::speechLocaleUnavailable);
            return transcribeRecorderAudio(*speech.framework, *audio, path, language, speech.currentLocale, token);
        },
        this,
        [this, recording, requestID, token](Outcome<std::optional<RecorderTranscriptDocument>> outcome) {
            // Returns without touching the state, which by now may belong to a newer run.
            if (token.isCancelled() || outcome.cancelled())
                return;
            if (!outcome.ok())
                fail(recorderFailureMessage(outcome.error()), requestID);
            else if (outcome.get())
                complete(*outcome.get(), recording, requestID);
            else if (m_requestID == requestID) {
                // The run ends before the signal, so a slot that reacts to the missing file finds
                // the transcriber idle.
                end();
                emit audioMissing(recording.id);
            }
        });
    if (!wasTranscribing)
        emit isTranscribingChanged();
    emit recordingChanged();
}

// A transcript waiting for space is forgotten even while another recording is being transcribed;
// the run itself stops only when it is this recording's.
void VoiceRecorderTranscriber::abandon(const QUuid& id)
{
    m_unsaved.erase(id);
    if (m_recordingID != id)
        return;
    m_cancellation.cancel();
    end();
}

// Clearing m_requestID makes a late complete() or fail() of this run miss its comparison. When
// already idle it emits nothing.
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
    // Read before end(), whose signals may lead to a new start() that overwrites m_asked.
    const bool asked = m_asked;
    end();
    write({document, recording}, asked);
}

// Both sidecars are written on the files worker; the list and the index follow the answer.
void VoiceRecorderTranscriber::write(const Unsaved& transcript, bool asked)
{
    m_library.runFileWork(
        [document = transcript.document, path = transcript.recording.path] {
            Saving saving;
            try {
                writeFileAtomically(recorderTranscriptJsonPath(path), serializeJson(toJson(document)),
                                    FileAccess::ownerOnly);
            } catch (const DiskFullError& error) {
                saving.jsonError = error.message();
                saving.diskFull = true;
                // Leaves before the text copy is tried, so the later retry writes both files.
                return saving;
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
        [this, transcript, asked](Outcome<Saving> outcome) {
            // An exception the job did not catch is treated as a JSON failure without a full disk,
            // so it is not retried.
            saved(transcript, outcome.ok() ? outcome.get() : Saving{recorderFailureMessage(outcome.error()), false, {}},
                  asked);
        });
}

void VoiceRecorderTranscriber::saved(const Unsaved& transcript, const Saving& saving, bool asked)
{
    const RecorderTranscriptDocument& document = transcript.document;
    const RecorderRecording& recording = transcript.recording;
    // Deleted meanwhile: its index row is gone with it, and it is neither listed nor indexed again.
    // A newer run of the recording, or one under way, writes its own transcript.
    const bool superseded = !m_library.find(recording.id) || m_recordingID == recording.id;
    if (saving.diskFull) {
        if (superseded || m_unsaved.count(recording.id))
            return;
        m_unsaved.emplace(recording.id, transcript);
        emit waitingForSpace(recording.id);
        scheduleRetry();
        return;
    }
    // The transcript is not kept here; only a full disk puts it in m_unsaved.
    if (!saving.jsonError.isEmpty()) {
        if (asked)
            emit failed(kTranscriptNotSaved + saving.jsonError);
        return;
    }
    if (!m_library.find(recording.id))
        return;
    // With nothing left waiting, the next full disk starts again at the shortest delay.
    if (m_unsaved.empty()) {
        m_retryTimer.cancel();
        m_retryDelay = kFirstRetryDelay;
    }
    emit transcriptSaved(recording.id, document.text);
    RecorderRecording updated = recording;
    // A blank text is listed as no transcript, though the files and the index still receive the
    // text as it is.
    updated.transcript = document.text.trimmed().isEmpty() ? std::nullopt : std::optional(document.text);
    updated.segments = document.segments;
    if (!saving.textError.isEmpty() && asked)
        emit failed(kTranscriptTextNotSaved + saving.textError);
    m_library.updateIndex(
        [recording, text = document.text](HistoryDatabase& database) {
            database.upsertTranscript(recording.id, QUrl::fromLocalFile(recording.path), recording.date,
                                      recording.duration, text);
        },
        kTranscriptNotIndexed);
    m_library.replace(updated);
}

void VoiceRecorderTranscriber::scheduleRetry()
{
    // One timer serves all waiting transcripts, so a second one joins the retry already set.
    if (m_retryTimer.isActive())
        return;
    m_retryTimer = m_scheduler.after(seconds(m_retryDelay), [this] {
        m_retryTimer.cancel();
        // Raised before the writes answer: the waits run 5, 10, 20, 40 and then 60 seconds, since
        // min(80, 60) is 60.
        m_retryDelay = std::min(2 * m_retryDelay, kLongestRetryDelay);
        writeUnsavedAgain();
    });
}

// Each goes back to the waiting ones if the disk is still full.
void VoiceRecorderTranscriber::writeUnsavedAgain()
{
    // The map is emptied before writing. Were the entries still there, saved() would find them on
    // another full disk and return without setting a new timer.
    std::map<QUuid, Unsaved> unsaved;
    unsaved.swap(m_unsaved);
    for (const auto& [id, transcript] : unsaved)
        if (m_library.find(id))
            write(transcript, true);
}

void VoiceRecorderTranscriber::fail(const QString& message, const QUuid& requestID)
{
    if (m_requestID != requestID)
        return;
    const bool asked = m_asked;
    end();
    if (asked)
        emit failed(message);
}

} // namespace korvel

#include "moc_VoiceRecorderTranscriber.cpp"
