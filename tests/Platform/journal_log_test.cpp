#include "Platform/JournalLog.h"

#include <gtest/gtest.h>

#include <syslog.h>

using namespace korvel;

// `journalctl -t korvel` finds Korvel's messages by their identifier; the priority lets
// `journalctl -p` filter them, the two Korvel fields tell areas apart.
TEST(JournalLog, EveryMessageCarriesTheIdentifierPriorityAndCategory)
{
    struct Case {
        QtMsgType type;
        const char* category;
        int priority;
        const char* shortCategory;
    };
    const Case cases[] = {
        {QtDebugMsg, "app.korvel.mac.Calendar", LOG_DEBUG, "Calendar"},
        {QtInfoMsg, "app.korvel.mac.App", LOG_INFO, "App"},
        {QtWarningMsg, "app.korvel.mac.Storage", LOG_WARNING, "Storage"},
        {QtCriticalMsg, "qt.qpa.xcb", LOG_ERR, "qt.qpa.xcb"}, // Qt's own categories keep their name
        {QtFatalMsg, "default", LOG_CRIT, "default"},
    };
    const QByteArray message = "Saved “notes.md”\nsecond line";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const QList<QByteArray> expected = {
            "MESSAGE=" + message,
            "PRIORITY=" + QByteArray::number(c.priority),
            "SYSLOG_IDENTIFIER=korvel",
            "KORVEL_SUBSYSTEM=app.korvel.mac",
            QByteArray("KORVEL_CATEGORY=") + c.shortCategory,
        };
        EXPECT_EQ(journalFields(c.type, c.category, message), expected);
    }
}
