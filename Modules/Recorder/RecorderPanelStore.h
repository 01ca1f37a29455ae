#pragma once
// What the recorder's panel uses of the voice-recorder store besides what the shell does: the
// meter, the library and its search, the selection, playback, transcription and the clipboard
// the views copy to.

#include "Modules/Recorder/RecorderRecording.h"
#include "Modules/Recorder/RecorderStore.h"

#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace korvel {

class ClipboardWriter;

class RecorderPanelStore : public RecorderStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application's store factory.")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString libraryError READ libraryError NOTIFY libraryErrorChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playbackChanged)
    Q_PROPERTY(double playbackTime READ playbackTime NOTIFY playbackChanged)
public:
    using RecorderStore::RecorderStore;

    // Recording.
    virtual void startRecording() = 0;
    // The last kRecorderLevelCount input levels, oldest first.
    virtual const std::vector<double>& meterLevels() const = 0;
    // Where the views copy transcripts; null copies nothing.
    virtual ClipboardWriter* clipboard() const = 0;
    // The last failure of a recording, for the panel's error line; empty when there is none.
    virtual const QString& errorMessage() const = 0;

    // Library.
    virtual const std::vector<RecorderRecording>& recordings() const = 0;
    // The recordings the query finds.
    virtual const std::vector<RecorderRecording>& filteredRecordings() const = 0;
    virtual const QString& query() const = 0;
    virtual void setQuery(const QString& query) = 0;
    virtual std::optional<QUuid> selectedRecordingID() const = 0;
    virtual const QString& libraryError() const = 0;
    // The library has not arrived yet.
    virtual bool isLoading() const = 0;
    virtual void deleteRecording(const RecorderRecording& recording) = 0;

    // Playback.
    virtual std::optional<QUuid> playingRecordingID() const = 0;
    virtual bool isPlaying() const = 0;
    virtual double playbackTime() const = 0;
    virtual void play(const RecorderRecording& recording) = 0;
    virtual void seek(const RecorderRecording& recording, double seconds, bool play) = 0;
    // Selects the recording and moves its playback to the passage the query finds.
    virtual void open(const RecorderRecording& recording) = 0;

    // Transcription: a start while recording does nothing.
    virtual std::optional<QUuid> transcribingRecordingID() const = 0;
    virtual void transcribe(const RecorderRecording& recording) = 0;

signals:
    void errorMessageChanged();
    void queryChanged();
    void libraryErrorChanged();
    void isLoadingChanged(); // once, when the library has arrived
    void playbackChanged();
    void selectionChanged();
    void meterLevelsChanged();
    void transcribingRecordingChanged();
};

} // namespace korvel
