/*
 * Feeds microphone reports through the debouncer and publishes the result by two signals. A report
 * is posted to this object's thread, where receive() turns it into m_holders and evaluate() asks
 * the debouncer. When a deadline falls between reports, a timer repeats evaluate() with the same
 * holders.
 */
#include "Meetings/CallDetection/MeetingCallDetector.h"

#include "Core/MainThread.h"
#include "Meetings/CallDetection/MeetingCallApps.h"

namespace korvel {

namespace {
// Fires the re-evaluation just after the debouncer's deadline, so "at least the delay" holds.
constexpr double kDeadlineMargin = 0.05;
} // namespace

MeetingCallDetector::MeetingCallDetector(std::unique_ptr<MeetingAudioProcessMonitor> monitor, const Clock& clock,
                                         Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler), m_monitor(std::move(monitor))
{
    // Reports arrive on the monitor's queue; the monitor is stopped and waited for before
    // this object goes, so posting to it is safe.
    m_monitor->setOnChange([this](const std::vector<MeetingAudioProcessMonitor::Client>& clients) {
        postTo(this, [this, clients] { receive(clients); });
    });
}

MeetingCallDetector::~MeetingCallDetector()
{
    // Done here, before the other members and the QObject go, because the change handler posts to
    // this.
    m_monitor.reset();
}

void MeetingCallDetector::setEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    if (enabled) {
        m_monitor->start();
        return;
    }
    m_monitor->stop();
    m_holders.clear();
    m_debouncer.call.reset();
    m_debouncer.heldSince.reset();
    m_debouncer.releasedAt.reset();
    // With no holders and no call left, this publishes the empty values and cancels the pending
    // deadline.
    evaluate();
}

void MeetingCallDetector::receive(const std::vector<MeetingAudioProcessMonitor::Client>& clients)
{
    // A report posted before setEnabled(false) can still arrive after it and must not refill the
    // cleared holders.
    if (!m_isEnabled)
        return;
    std::vector<MeetingCallApp> found;
    for (const auto& client : clients)
        if (auto app = MeetingCallApps::application(client.application, client.bundleIdentifier))
            found.push_back(std::move(*app));
    m_holders = MeetingCallApps::holders(found);
    evaluate();
}

void MeetingCallDetector::evaluate()
{
    const ReferenceDate now = m_clock.now();
    const std::optional<ReferenceDate> next = m_debouncer.update(m_holders, now);
    std::optional<MeetingCallApp> first;
    if (!m_holders.empty())
        first = m_holders.front();
    if (first != m_microphoneApp) {
        m_microphoneApp = std::move(first);
        emit microphoneAppChanged();
    }
    if (m_debouncer.call != m_activeCall) {
        m_activeCall = m_debouncer.call;
        emit activeCallChanged();
    }
    // The deadline is computed afresh on every pass, so the old timer goes first. One 2 s away is
    // set for 2.05 s.
    m_deadline.cancel();
    if (m_isEnabled && next)
        m_deadline = m_scheduler.after(seconds(next->secondsSince(now) + kDeadlineMargin), [this] { evaluate(); });
}

} // namespace korvel

#include "moc_MeetingCallDetector.cpp"
