#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread, ends the process when the
// main thread does not take such a signal up, and keeps a file-size limit from ending it.

#include <chrono>
#include <functional>

namespace korvel {

// What happens when the main thread does not take up a termination signal in time (it is
// stuck): `lastWords` runs on a thread of its own, with `lastWordsDeadline` to finish, then
// the process ends at once with status 128 + the signal's number, running no destructors.
struct UnansweredTermination {
    // How long the main thread has to take up each signal from its arrival once its event
    // loop runs.
    std::chrono::milliseconds answerDeadline{3000};
    // The same for a signal that comes before the event loop runs: it is taken up once the
    // loop runs, or ends the process when the start has not reached it by then. Nothing is
    // recorded yet, so the last words are brief and the process ends within 3 s.
    std::chrono::milliseconds startDeadline{2000};
    std::function<void()> lastWords;
    std::chrono::milliseconds lastWordsDeadline{1500};
};

// Installs handlers that run `handler` on the main thread's event loop once per signal that
// arrives (signals that arrive together run it once), and a watchdog thread that acts on
// `unanswered` for a signal the main thread has not taken up by its deadline. Call once,
// after the application object exists.
void onTerminationSignals(std::function<void()> handler, UnansweredTermination unanswered = {});

// Ignores SIGXFSZ, so that a write beyond the file-size limit (`ulimit -f`) fails with EFBIG
// and its save reports the error instead of the signal ending the process.
void ignoreFileSizeLimitSignal();

} // namespace korvel
