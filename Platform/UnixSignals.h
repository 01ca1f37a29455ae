#pragma once
// Turns SIGTERM and SIGINT into a clean quit of the Qt event loop.

namespace korvel {

// Installs handlers that make QCoreApplication::quit() run on the main thread.
// Call once, after the application object exists.
void quitOnTerminationSignals();

} // namespace korvel
