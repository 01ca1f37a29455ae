#pragma once
// What the scheduler says of this process's threads, for tests that must know that a thread
// has come to wait (on a lock, a reply, a file) before they let that wait end.

#include <sys/types.h>

namespace korvel::test {

// The calling thread's id, as /proc/self/task names it.
pid_t currentThreadID();

// True when the thread `thread` of this process sleeps: it neither runs nor waits to run. A
// thread that something woke stays runnable until it has run, so once a thread sleeps after
// an event that would have woken it, it has handled that event or was not woken by it.
bool isAsleep(pid_t thread);

// True when every thread of this process but the calling one sleeps.
bool otherThreadsAsleep();
// Waits until otherThreadsAsleep() without running the event loop, so what those threads
// posted stays undelivered; false after `timeoutMs`.
bool awaitOtherThreadsAsleep(int timeoutMs = 30000);

} // namespace korvel::test
