#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread.

#include <functional>

namespace korvel {

// Installs handlers that run `handler` on the main thread's event loop once per signal that
// arrives (signals that arrive together run it once). Call once, after the application
// object exists.
void onTerminationSignals(std::function<void()> handler);

} // namespace korvel
