#pragma once
// A lasting operation of the meeting store: its cancellation, its timer and whoever waits
// for its end. A field holds the running task; main thread only.

#include "Core/Cancellation.h"
#include "Core/Clock.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

namespace korvel {

struct MeetingStoreTask {
    CancellationSource cancellation;
    std::vector<std::function<void()>> waiters;
    TimerHandle timer;
    bool ended = false;
};
using MeetingStoreTaskHandle = std::shared_ptr<MeetingStoreTask>;

// Clears `field` when it still holds `task`, then wakes the task's waiters.
void finishMeetingStoreTask(MeetingStoreTaskHandle& field, const MeetingStoreTaskHandle& task);
// Cancels the task in `field`, if any, and finishes it.
void cancelMeetingStoreTask(MeetingStoreTaskHandle& field);
// Calls `done` after `task` has ended (at once without one).
void whenMeetingStoreTaskEnded(const MeetingStoreTaskHandle& task, std::function<void()> done);
// Calls `done` after every task of the list has ended, one after the other.
void whenMeetingStoreTasksEnded(QList<MeetingStoreTaskHandle> tasks, std::function<void()> done);

} // namespace korvel
