/*
 * Presents the running recording and passes the user's actions on to the store's recording and
 * call-watch parts. Texts and flags are computed on read; store changes and a one-second timer
 * both run the notifier, which signals the properties that moved. The timer runs only while an
 * automatic stop is counting down. The rail's peek state is separate and has its own connection
 * and signal.
 */
#include "Meetings/Views/MeetingRecordingStripModel.h"

#include "Meetings/Model/MeetingTexts.h"

namespace korvel {

namespace {

// Both the dismissal test and the restore call use this key, so they act on the same peek.
const QString kRecordingPeekModule = QStringLiteral("calendar");

const Clock& systemClock()
{
    // Created on first use and kept until the program ends, so the pointer each model takes in its
    // constructor stays valid.
    static const SystemClock clock;
    return clock;
}

} // namespace

MeetingRecordingStripModel::MeetingRecordingStripModel(QObject* parent)
    : MeetingStoreView(parent), m_clock(&systemClock())
{
    m_tick.setInterval(1000);
    // The store need not change while a countdown runs; the clock alone moves its text, so each
    // tick asks for a new comparison.
    connect(&m_tick, &QTimer::timeout, this, [this] { m_notifier.notifyMoved(); });
    connect(this, &MeetingStoreView::changed, this, [this] { m_notifier.notifyMoved(); });
}

// Starts the timer only when it is idle, because starting a running QTimer begins its interval
// again: with store updates every 400 ms, the 1000 ms tick would never come.
void MeetingRecordingStripModel::updateFromStore()
{
    // The countdown is redrawn each second from the moment it is shown.
    if (hasCountdown() && !m_tick.isActive())
        m_tick.start();
    else if (!hasCountdown())
        m_tick.stop();
}

void MeetingRecordingStripModel::setActivity(RailPeeks* activity)
{
    if (activity == m_activity)
        return;
    // On the first call the handle is empty, and disconnecting it has no effect.
    disconnect(m_activityConnection);
    m_activity = activity;
    if (activity)
        m_activityConnection = connect(activity, &RailPeeks::dismissalsChanged, this, &MeetingRecordingStripModel::activityChanged);
    emit activityChanged();
}

MeetingStripState MeetingRecordingStripModel::state() const
{
    const MeetingStore* s = store();
    // A default input still gives complete texts, but canPause, canStop and canMark also test the
    // store, so the buttons stay disabled.
    if (!s)
        return meetingStripState({});
    return meetingStripState({s->recording().isPaused(), s->recording().isStopping(), s->recording().isChangingPause(), s->callWatch().detectedCall(),
                              s->callWatch().stopsWhenCallEnds()});
}

QString MeetingRecordingStripModel::elapsedText() const { return meetingDurationText(store() ? store()->recording().elapsed() : 0); }

QString MeetingRecordingStripModel::markTitle() const
{
    return meetingMarkTitle(store() ? store()->recording().markedMoment() : std::nullopt);
}

QString MeetingRecordingStripModel::markSymbol() const
{
    return meetingMarkSymbol(store() ? store()->recording().markedMoment() : std::nullopt);
}

QString MeetingRecordingStripModel::countdownText() const
{
    if (!hasCountdown())
        return {};
    // hasCountdown has just checked both the store and the optional, so both can be dereferenced
    // here. The time left is measured from the deadline rather than counted in ticks, so a late
    // tick causes no drift.
    return meetingCountdownText(meetingCountdownSeconds(store()->callWatch().autoStopCountdown()->deadline, m_clock->now()));
}

QString MeetingRecordingStripModel::countdownMessage() const
{
    return hasCountdown() ? store()->callWatch().autoStopCountdown()->message() : QString();
}

bool MeetingRecordingStripModel::showsRestore() const
{
    // The link needs all three: a rail, one that can manage this peek, and a peek that is
    // dismissed now.
    return m_activity && m_activity->canManagePeek(kRecordingPeekModule) && m_activity->isPeekDismissed(kRecordingPeekModule);
}

void MeetingRecordingStripModel::togglePause()
{
    if (store())
        store()->recording().togglePause();
}

void MeetingRecordingStripModel::stop()
{
    if (store())
        store()->recording().stop(std::nullopt);
}

void MeetingRecordingStripModel::markMoment()
{
    if (store())
        store()->recording().markMoment();
}

void MeetingRecordingStripModel::keepRecording()
{
    if (store())
        store()->callWatch().keepRecording();
}

void MeetingRecordingStripModel::restorePeek()
{
    if (m_activity)
        m_activity->restorePeek(kRecordingPeekModule);
}

} // namespace korvel

#include "moc_MeetingRecordingStripModel.cpp"
