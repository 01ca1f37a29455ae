#pragma once
// Follows the speaker-engine settings ("meetingSpeakerEngine", "meetingSpeakerModelBaseURL")
// and gives the analyzer the chosen engine's voice separation; the settings view reads which
// engine runs and why the other is unavailable. Main thread.

#include "Meetings/Analysis/MeetingSpeakerEngineChoice.h"

#include <QObject>

#include <memory>

namespace korvel {

class MeetingAnalyzer;
class UserDefaults;

class MeetingSpeakerEngineSetting final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
public:
    // `defaults` and `analyzer` outlive this object; `network` is the build's network, if any.
    MeetingSpeakerEngineSetting(UserDefaults& defaults, std::shared_ptr<MeetingAnalyzer> analyzer,
                                std::optional<MeetingSpeakerNetwork> network, QObject* parent = nullptr);

    const MeetingSpeakerEngineChoice& choice() const { return m_choice; }
    QString title() const { return m_choice.title; }
    QString reason() const { return m_choice.unavailableReason.value_or(QString()); }

signals:
    void changed();

private:
    void apply();

    UserDefaults& m_defaults;
    std::shared_ptr<MeetingAnalyzer> m_analyzer;
    std::optional<MeetingSpeakerNetwork> m_network;
    MeetingSpeakerEngineChoice m_choice;
};

} // namespace korvel
