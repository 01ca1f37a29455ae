#pragma once
// Reads the calendar occurrences around a moment for scheduled recording: the window from
// 300 s before to 86400 s after it, skipping all-day, cancelled, ended and declined events.

#include "Core/Cancellation.h"
#include "Core/SerialWorker.h"
#include "Meetings/Scheduling/MeetingScheduledEvent.h"
#include "Platform/Calendar/CalendarFolderWatch.h"
#include "Platform/Calendar/CalendarSource.h"

#include <QObject>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace korvel {

// An http or https link without user or password to a meeting host or one of its subdomains.
bool isConferenceLink(const QUrl& url);

// The events of `source` around `now`, in the source's order. Without full access the list is
// empty; after `cancel` fires, the events not yet looked at are skipped.
std::vector<MeetingScheduledEvent> loadScheduledEvents(CalendarSource& source, ReferenceDate now,
                                                       const QTimeZone& zone, const CancellationToken& cancel);

// What the scheduled recording controller loads its events through.
class MeetingScheduledEventLoader {
public:
    using Completion = std::function<void(std::vector<MeetingScheduledEvent>)>;

    virtual ~MeetingScheduledEventLoader() = default;
    // Loads off the main thread; `completion` runs on `context`'s thread, not at all once
    // `context` is gone. A cancelled load still completes, with what it had read.
    virtual void loadEvents(ReferenceDate now, CancellationToken cancel, QObject* context, Completion completion) = 0;
    // The calendar may be read in full.
    virtual bool hasFullAccess() const = 0;
};

// The loader on a reader of its own of the calendar folders, on a worker thread, with a
// watch of those folders that reports their changes. Made and dropped on one thread.
class CalendarScheduledEventLoader final : public MeetingScheduledEventLoader {
public:
    // `configure` runs on the calling thread before each load, to bring the reader's folder
    // and own addresses up to date with the settings.
    CalendarScheduledEventLoader(std::unique_ptr<CalendarSource> source, std::unique_ptr<CalendarFolderWatch> watch,
                                 std::function<void(CalendarSource&)> configure, QTimeZone zone);

    void loadEvents(ReferenceDate now, CancellationToken cancel, QObject* context, Completion completion) override;
    bool hasFullAccess() const override;
    // Watches `rootPath` and its subfolders from now on (empty stops watching). The loads asked
    // for from now on read once the folders are watched, so that no change between a read and
    // the watch goes unreported.
    void watchFolder(const QString& rootPath) { m_watch->watch(rootPath, &m_worker); }
    // Reports a change in the watched folders, on the thread that made the loader.
    const CalendarFolderWatch& folderWatch() const { return *m_watch; }

private:
    std::shared_ptr<CalendarSource> m_source;
    std::function<void(CalendarSource&)> m_configure;
    QTimeZone m_zone;
    std::unique_ptr<CalendarFolderWatch> m_watch; // outlives the worker it may hold
    SerialWorker m_worker{QStringLiteral("app.korvel.meeting-schedule")};
};

} // namespace korvel
