/*
 * Keeps the state and address of the language-model row, which only show() changes, and signals
 * when either differs. tick() has the client refresh itself on a pool thread, then returns to the
 * main thread, where show() reads the client again. The timer runs from the first shown() to the
 * last hidden(), so the two calls must come in pairs.
 */
#include "Meetings/Views/MeetingIntelligenceSettingsModel.h"

#include "Platform/LanguageModel/LanguageModelClient.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace korvel {

MeetingIntelligenceSettingsModel::MeetingIntelligenceSettingsModel(std::shared_ptr<LanguageModelClient> client,
                                                                   std::function<void()> openSettings,
                                                                   Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_client(std::move(client)), m_openSettings(std::move(openSettings)), m_scheduler(scheduler)
{
}

MeetingIntelligenceSettingsModel::~MeetingIntelligenceSettingsModel() = default;

void MeetingIntelligenceSettingsModel::setStore(MeetingStore* store)
{
    if (store == m_store)
        return;
    m_store = store;
    emit storeChanged();
    show();
}

QString MeetingIntelligenceSettingsModel::openSettingsTitle() const
{
    return QCoreApplication::translate("MeetingSettings", "Open Settings");
}

QString MeetingIntelligenceSettingsModel::checkmarkLabel() const
{
    return QCoreApplication::translate("MeetingSettings", "On");
}

void MeetingIntelligenceSettingsModel::shown()
{
    // Counts viewers so two visible rows share one timer: the count goes 0, 1, 2 and only the
    // first call gets past this line.
    if (m_viewers++ > 0)
        return;
    show();
    tick();
    m_timer = m_scheduler.every(kTick, [this] { tick(); });
}

void MeetingIntelligenceSettingsModel::hidden()
{
    // The zero check keeps an unmatched hidden() from taking the count below zero, after which the
    // next shown() would not see a first viewer. A probe already running is not stopped by the
    // cancel below.
    if (m_viewers == 0 || --m_viewers > 0)
        return;
    m_timer.cancel();
}

void MeetingIntelligenceSettingsModel::tick()
{
    // One probe at a time: when one outlasts the 3 s interval, the ticks in between return here
    // instead of occupying more pool threads.
    if (!m_client || m_isAsking)
        return;
    m_isAsking = true;
    // The model may be destroyed while the probe runs, so the worker carries a QPointer that is
    // tested only back on the main thread. The shared_ptr copy keeps the client alive without the
    // model.
    QPointer<MeetingIntelligenceSettingsModel> self(this);
    std::shared_ptr<LanguageModelClient> client = m_client;
    QThreadPool::globalInstance()->start([client, self] {
        client->freshState();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self] {
            if (!self)
                return;
            self->m_isAsking = false;
            self->show();
        });
    });
}

void MeetingIntelligenceSettingsModel::show()
{
    if (!m_client)
        return;
    const QString locale = m_store ? m_store->processing().localeIdentifier() : QString();
    const MeetingIntelligence state = meetingIntelligenceState(*m_client, locale);
    const QString address = m_client->probedEndpoint();
    // An unchanged answer emits nothing, so bindings are not evaluated again at every tick.
    if (state == m_state && address == m_address)
        return;
    m_state = state;
    m_address = address;
    emit stateChanged();
}

void MeetingIntelligenceSettingsModel::openSettings()
{
    if (m_openSettings)
        m_openSettings();
}

} // namespace korvel

#include "moc_MeetingIntelligenceSettingsModel.cpp"
