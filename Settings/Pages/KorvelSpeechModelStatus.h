#pragma once
// The status line below the Speech page's groups: where the recorder's speech model for the
// transcription language stands, and its download.

#include "Modules/Recorder/RecorderSpeechModelState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace korvel {

class RecorderStore;

class KorvelSpeechModelStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host creates the speech-model status")
    Q_PROPERTY(QString text READ text NOTIFY stateChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY stateChanged)
    // "secondary", "accent" or "coral".
    Q_PROPERTY(QString tone READ tone NOTIFY stateChanged)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY stateChanged)
    Q_PROPERTY(bool offersDownload READ offersDownload NOTIFY stateChanged)
public:
    // Shows `state` until setState(); `download` is the download button's action.
    explicit KorvelSpeechModelStatus(RecorderSpeechModelState state, std::function<void()> download,
                                     QObject* parent = nullptr);
    // Follows the store's state; the store outlives the status.
    explicit KorvelSpeechModelStatus(RecorderStore& store, QObject* parent = nullptr);

    const RecorderSpeechModelState& state() const { return m_state; }
    void setState(const RecorderSpeechModelState& state);

    QString text() const;
    QString symbol() const;
    QString tone() const;
    bool showsProgress() const;
    bool offersDownload() const;

    // Asks for the download; only offered while the model can be downloaded.
    Q_INVOKABLE void download();

signals:
    void stateChanged();

private:
    RecorderSpeechModelState m_state;
    std::function<void()> m_download;
};

} // namespace korvel
