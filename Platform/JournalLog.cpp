#include "Platform/JournalLog.h"

#include "Core/Log.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <systemd/sd-journal.h>

namespace korvel {

namespace {

int priorityOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return LOG_DEBUG;
    case QtInfoMsg: return LOG_INFO;
    case QtWarningMsg: return LOG_WARNING;
    case QtCriticalMsg: return LOG_ERR;
    case QtFatalMsg: return LOG_CRIT;
    }
    return LOG_NOTICE;
}

// True when standard error already goes to the journal (a systemd service or a desktop
// session that logs its applications there): the message is then written once, to the journal.
bool standardErrorIsJournal()
{
    const QByteArray stream = qgetenv("JOURNAL_STREAM"); // "<device>:<inode>"
    const qsizetype colon = stream.indexOf(':');
    struct stat info {};
    if (colon <= 0 || ::fstat(STDERR_FILENO, &info) != 0)
        return false;
    return stream.left(colon).toULongLong() == info.st_dev && stream.mid(colon + 1).toULongLong() == info.st_ino;
}

bool g_stderrIsJournal = false;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = message.toUtf8();
    const char* category = context.category ? context.category : "default";
    // "app.korvel.mac.Calendar" → "Calendar"
    const char* prefix = KORVEL_LOG_SUBSYSTEM ".";
    const char* shortCategory =
        std::strncmp(category, prefix, std::strlen(prefix)) == 0 ? category + std::strlen(prefix) : category;
    if (!g_stderrIsJournal) {
        std::fprintf(stderr, "korvel [%s] %s\n", shortCategory, text.constData());
        std::fflush(stderr);
    }
    sd_journal_send("MESSAGE=%s", text.constData(), "PRIORITY=%i", priorityOf(type), "SYSLOG_IDENTIFIER=korvel",
                    "KORVEL_SUBSYSTEM=%s", KORVEL_LOG_SUBSYSTEM, "KORVEL_CATEGORY=%s", shortCategory, nullptr);
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void installJournalLogHandler()
{
    g_stderrIsJournal = standardErrorIsJournal();
    qInstallMessageHandler(handle);
}

} // namespace korvel
