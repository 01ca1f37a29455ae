#pragma once
// The language-model row of the meeting settings page: the model's state for the meetings'
// language, read again every 3 s while the row is shown, and the way to its settings. Each
// tick asks the client for a state no older than its probe lifetime on a pool thread and
// shows it when it arrives, so the main thread never waits on the network.

#include "Core/Clock.h"
#include "Meetings/Store/MeetingStore.h"
#include "Meetings/Views/MeetingSettingsRules.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <functional>
#include <memory>

namespace korvel {

class LanguageModelClient;

class MeetingIntelligenceSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the application with its language-model client.")
    // The store whose analysis language the state is for.
    Q_PROPERTY(MeetingStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detailText READ detailText NOTIFY stateChanged)
    // "none", "checkmark" or "openSettings".
    Q_PROPERTY(QString trailing READ trailing NOTIFY stateChanged)
    Q_PROPERTY(QString openSettingsTitle READ openSettingsTitle CONSTANT)
    Q_PROPERTY(QString checkmarkLabel READ checkmarkLabel CONSTANT)
public:
    static constexpr Duration kTick = std::chrono::seconds(3);

    // `openSettings` opens the model's settings.
    MeetingIntelligenceSettingsModel(std::shared_ptr<LanguageModelClient> client, std::function<void()> openSettings,
                                     Scheduler& scheduler = QtScheduler::shared(), QObject* parent = nullptr);
    ~MeetingIntelligenceSettingsModel() override;

    MeetingStore* store() const { return m_store; }
    void setStore(MeetingStore* store);
    QString title() const { return meetingIntelligenceTitle(); }
    QString detailText() const { return meetingIntelligenceRow(m_state, m_address).detail; }
    QString trailing() const { return meetingIntelligenceTrailingName(meetingIntelligenceRow(m_state).trailing); }
    QString openSettingsTitle() const;
    QString checkmarkLabel() const;
    MeetingIntelligence state() const { return m_state; }

    // The row is shown: the known state at once, then a fresh one every 3 s until hidden().
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();
    Q_INVOKABLE void openSettings();

signals:
    void storeChanged();
    void stateChanged();

private:
    void tick();
    void show();

    std::shared_ptr<LanguageModelClient> m_client;
    std::function<void()> m_openSettings;
    Scheduler& m_scheduler;
    QPointer<MeetingStore> m_store;
    TimerHandle m_timer;
    MeetingIntelligence m_state = MeetingIntelligence::modelNotReady;
    QString m_address;
    bool m_isAsking = false;
    int m_viewers = 0;
};

} // namespace korvel
