#pragma once
// Sends Qt's log messages to standard error and to the systemd journal, tagged with
// Korvel's subsystem and the message's category.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace korvel {

void installJournalLogHandler();

// The fields one message is sent to the journal with: MESSAGE, PRIORITY (syslog level),
// SYSLOG_IDENTIFIER=korvel (what `journalctl -t korvel` selects), KORVEL_SUBSYSTEM and
// KORVEL_CATEGORY (the category without the subsystem prefix).
QList<QByteArray> journalFields(QtMsgType type, const char* category, const QByteArray& message);

} // namespace korvel
