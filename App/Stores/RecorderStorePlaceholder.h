#pragma once
// Stands in for the voice recorder until the recorder module provides it: no recordings,
// never recording; it keeps the speech settings it is given.

#include "App/Stores/RecorderStore.h"

namespace korvel {

class RecorderStorePlaceholder final : public RecorderStore {
    Q_OBJECT
public:
    using RecorderStore::RecorderStore;
    int recordingCount() const override { return 0; }
    bool isRecording() const override { return false; }
    bool isStartingRecording() const override { return false; }
    bool isTranscribing() const override { return false; }
    void configure(const QString& language, bool autoTranscribe) override
    {
        m_language = language;
        m_autoTranscribe = autoTranscribe;
    }
    QString language() const { return m_language; }
    bool autoTranscribe() const { return m_autoTranscribe; }

private:
    QString m_language = QStringLiteral("auto");
    bool m_autoTranscribe = true;
};

} // namespace korvel
