/*
 * Ends a shared task once, whether it finished or was cancelled, and runs the callbacks waiting
 * for that end.
 */
#include "Meetings/Store/MeetingStoreTask.h"

namespace korvel {

void finishMeetingStoreTask(MeetingStoreTaskHandle& field, const MeetingStoreTaskHandle& task)
{
    if (field == task)
        field.reset();
    if (!task || task->ended)
        return;
    // Set before the waiters run, so a waiter that asks about this task again is called at once,
    // not queued.
    task->ended = true;
    task->timer.cancel();
    auto waiters = std::move(task->waiters);
    for (auto& waiter : waiters)
        waiter();
}

void cancelMeetingStoreTask(MeetingStoreTaskHandle& field)
{
    if (!field)
        return;
    field->cancellation.cancel();
    field->timer.cancel();
    // A copy is needed: finishing resets `field`, and a reference to that same handle would turn
    // null before the waiters ran.
    MeetingStoreTaskHandle task = field;
    finishMeetingStoreTask(field, task);
}

void whenMeetingStoreTaskEnded(const MeetingStoreTaskHandle& task, std::function<void()> done)
{
    if (!task || task->ended)
        done();
    else
        task->waiters.push_back(std::move(done));
}

void whenMeetingStoreTasksEnded(QList<MeetingStoreTaskHandle> tasks, std::function<void()> done)
{
    if (tasks.isEmpty()) {
        done();
        return;
    }
    MeetingStoreTaskHandle first = tasks.takeFirst();
    // Tasks that have already ended recurse straight down to `done` within this call.
    whenMeetingStoreTaskEnded(first, [tasks = std::move(tasks), done = std::move(done)]() mutable {
        whenMeetingStoreTasksEnded(std::move(tasks), std::move(done));
    });
}

} // namespace korvel
