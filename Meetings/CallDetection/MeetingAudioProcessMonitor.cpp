/*
 * Lists the input streams of the sound server, resolves each one's process to an application and
 * reports the list when it differs from the last one. start(), stop(), the server's watch and the
 * poll all post to one serial queue, so the state is touched there alone and needs no lock. Each
 * refresh also decides whether the watch suffices or the poll must run.
 */
#include "Meetings/CallDetection/MeetingAudioProcessMonitor.h"

#include <unistd.h>

namespace korvel {

std::int32_t MeetingAudioProcessMonitor::currentProcess()
{
    return std::int32_t(::getpid());
}

MeetingAudioProcessMonitor::MeetingAudioProcessMonitor(AudioInputClients& clients, RunningApplications& applications,
                                                       Scheduler* pollScheduler, std::int32_t ownPID)
    : m_clients(clients), m_applications(applications), m_pollScheduler(pollScheduler), m_ownPID(ownPID)
{
}

MeetingAudioProcessMonitor::~MeetingAudioProcessMonitor()
{
    // Waiting here lets the watch, the timer and the cached state go on the queue's thread while
    // the members they use still exist.
    m_queue.async([this] { stopOnQueue(); }).wait();
}

void MeetingAudioProcessMonitor::start()
{
    m_queue.post([this] { startOnQueue(); });
}

void MeetingAudioProcessMonitor::stop()
{
    m_queue.post([this] { stopOnQueue(); });
}

void MeetingAudioProcessMonitor::startOnQueue()
{
    if (m_isRunning)
        return;
    m_isRunning = true;
    m_lastClients.reset();
    // The watch and the poll go on the queue's thread before the queue itself goes: stop()
    // drops them there, and the destructor stops before the queue.
    m_wake = [this] { m_queue.post([this] { refresh(); }); };
    refresh();
}

void MeetingAudioProcessMonitor::followServer()
{
    // When no watch could be made, each later refresh tries again, so the poll is also what finds
    // a server that starts late.
    if (!m_watch)
        m_watch = m_clients.watch(m_wake);
    if (m_watch && m_watch->isLive()) {
        m_poll.cancel();
        return;
    }
    // A running poll is left alone; starting it again on each refresh would push its next tick
    // back.
    if (m_poll.isActive())
        return;
    Scheduler& scheduler = m_pollScheduler ? *m_pollScheduler : m_queue.scheduler();
    m_poll = scheduler.every(kMeetingAudioProcessPollInterval, m_wake);
}

void MeetingAudioProcessMonitor::stopOnQueue()
{
    if (!m_isRunning)
        return;
    m_isRunning = false;
    m_poll.cancel();
    m_watch.reset();
    m_lastClients.reset();
    m_processes.clear();
}

const MeetingAudioProcessMonitor::Process& MeetingAudioProcessMonitor::process(std::int32_t pid,
                                                                                std::map<std::int32_t, Process>& seen)
{
    // A process with several streams is resolved once per refresh.
    if (const auto it = seen.find(pid); it != seen.end())
        return it->second;
    // Moves the facts from the last refresh's map into this one's without copying. What is not
    // moved over belongs to processes that no longer record and goes when refresh() replaces the
    // map, so a pid reused later is read afresh.
    auto known = m_processes.extract(pid);
    if (!known) {
        Process facts;
        facts.responsiblePID = m_applications.responsibleProcess(pid);
        facts.sandboxAppId = m_applications.sandboxAppId(pid);
        // refresh() skips this application's helpers, so their application is not looked up.
        if (facts.responsiblePID != m_ownPID)
            facts.application = m_applications.application(facts.responsiblePID);
        return seen.emplace(pid, std::move(facts)).first->second;
    }
    return seen.insert(std::move(known)).position->second;
}

void MeetingAudioProcessMonitor::refresh()
{
    // A wake posted before stop() can still run after it and must not report.
    if (!m_isRunning)
        return;
    std::vector<Client> clients;
    std::map<std::int32_t, Process> seen;
    // Listed first: a listing connects again to a server that came back, and the watch
    // follows it there.
    const std::vector<AudioInputClient> streams = m_clients.current();
    followServer();
    for (const AudioInputClient& stream : streams) {
        if (stream.pid <= 0 || stream.pid == m_ownPID)
            continue;
        const Process& facts = process(stream.pid, seen);
        if (facts.responsiblePID == m_ownPID)
            continue; // a helper of this application
        QString identity = facts.sandboxAppId;
        // The first identity that is not empty wins: the sandbox id read from the process, then
        // the stream's own sandbox id, application id and binary.
        for (const QString* candidate : {&stream.sandboxAppId, &stream.applicationId, &stream.binary})
            if (identity.isEmpty())
                identity = *candidate;
        clients.push_back(Client{stream.pid, facts.responsiblePID,
                                 identity.isEmpty() ? std::nullopt : std::optional<QString>(identity),
                                 facts.application});
    }
    m_processes = std::move(seen);
    // An unset last list differs from an empty one, so the first refresh after a start reports
    // even when nobody records. The comparison includes order.
    if (m_lastClients && *m_lastClients == clients)
        return;
    m_lastClients = clients;
    if (m_onChange)
        m_onChange(clients);
}

} // namespace korvel
