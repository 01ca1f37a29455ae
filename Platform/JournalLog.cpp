/*
 * Takes over Qt's message handler so that messages reach the journal as structured fields, and
 * standard error too unless that stream already is the journal. installJournalLogHandler settles
 * that question once, and handle then relies on the stored answer for each message.
 */
#include "Platform/JournalLog.h"

#include "Core/Log.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <vector>
#include <sys/uio.h>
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
    // An unset variable gives an empty array and a colon index of -1, so it ends here too.
    if (colon <= 0 || ::fstat(STDERR_FILENO, &info) != 0)
        return false;
    // A child process inherits the variable even when its standard error is redirected, so the
    // numbers must match the device and inode the descriptor has now.
    return stream.left(colon).toULongLong() == info.st_dev && stream.mid(colon + 1).toULongLong() == info.st_ino;
}

bool g_stderrIsJournal = false;

// "app.korvel.mac.Calendar" → "Calendar"
const char* shortCategoryOf(const char* category)
{
    const char* prefix = KORVEL_LOG_SUBSYSTEM ".";
    // The result points into the caller's string, and a category outside the subsystem comes back
    // whole: "qt.qml" stays "qt.qml".
    return std::strncmp(category, prefix, std::strlen(prefix)) == 0 ? category + std::strlen(prefix) : category;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = message.toUtf8();
    const char* category = context.category ? context.category : "default";
    if (!g_stderrIsJournal) {
        std::fprintf(stderr, "korvel [%s] %s\n", shortCategoryOf(category), text.constData());
        std::fflush(stderr);
    }
    // The iovecs below only point into these byte arrays, so `fields` must live until
    // sd_journal_sendv returns.
    const QList<QByteArray> fields = journalFields(type, category, text);
    std::vector<iovec> vector;
    vector.reserve(std::size_t(fields.size()));
    for (const QByteArray& field : fields)
        vector.push_back({const_cast<char*>(field.constData()), std::size_t(field.size())});
    sd_journal_sendv(vector.data(), int(vector.size()));
    // The abort comes last so that the fatal message is handed to the journal first.
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

QList<QByteArray> journalFields(QtMsgType type, const char* category, const QByteArray& message)
{
    return {
        "MESSAGE=" + message,
        "PRIORITY=" + QByteArray::number(priorityOf(type)),
        "SYSLOG_IDENTIFIER=korvel",
        "KORVEL_SUBSYSTEM=" KORVEL_LOG_SUBSYSTEM,
        QByteArray("KORVEL_CATEGORY=") + shortCategoryOf(category),
    };
}

void installJournalLogHandler()
{
    // Set before the handler is installed, because handle reads it without a lock.
    g_stderrIsJournal = standardErrorIsJournal();
    qInstallMessageHandler(handle);
}

} // namespace korvel
