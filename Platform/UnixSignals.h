#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread, and keeps a file-size
// limit from ending the process.

#include <functional>

namespace korvel {

// Installs handlers that run `handler` on the main thread's event loop once per signal that
// arrives (signals that arrive together run it once). Call once, after the application
// object exists.
void onTerminationSignals(std::function<void()> handler);

// Ignores SIGXFSZ, so that a write beyond the file-size limit (`ulimit -f`) fails with EFBIG
// and its save reports the error instead of the signal ending the process.
void ignoreFileSizeLimitSignal();

} // namespace korvel
