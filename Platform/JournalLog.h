#pragma once
// Sends Qt's log messages to standard error and to the systemd journal, tagged with
// Korvel's subsystem and the message's category.

namespace korvel {

void installJournalLogHandler();

} // namespace korvel
