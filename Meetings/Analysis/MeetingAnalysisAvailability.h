#pragma once
// What the analysis can do for a language right now: the speech model, the speaker model
// and the notes.

#include <QString>

#include <optional>

namespace korvel {

class MeetingModelAvailability {
public:
    enum class Kind { unavailable, ready, needsDownload };

    static MeetingModelAvailability unavailable(QString sentence) { return {Kind::unavailable, std::move(sentence)}; }
    static MeetingModelAvailability ready() { return {Kind::ready, {}}; }
    static MeetingModelAvailability needsDownload() { return {Kind::needsDownload, {}}; }

    Kind kind() const { return m_kind; }
    // Why the model cannot be used; empty unless unavailable.
    const QString& sentence() const { return m_sentence; }

    bool operator==(const MeetingModelAvailability&) const = default;

private:
    MeetingModelAvailability(Kind kind, QString sentence) : m_kind(kind), m_sentence(std::move(sentence)) {}
    Kind m_kind;
    QString m_sentence;
};

struct MeetingAnalysisAvailability {
    MeetingModelAvailability speech = MeetingModelAvailability::ready();
    MeetingModelAvailability speakers = MeetingModelAvailability::ready(); // never unavailable
    std::optional<QString> summaryUnavailableReason;

    bool operator==(const MeetingAnalysisAvailability&) const = default;
};

// "On-device transcription is not available for this language on this computer." when no
// recogniser serves the language.
QString speechLanguageUnsupportedSentence();
// "On-device transcription is not available for this language." when a recogniser serves
// it but its model cannot be had.
QString speechModelUnsupportedSentence();

} // namespace korvel
