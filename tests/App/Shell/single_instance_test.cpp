#include "App/Shell/KorvelSingleInstance.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace korvel {
namespace {

TEST(KorvelSingleInstance, LaterStartsHandTheirRequestToTheFirst)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("korvel.instance"));
    KorvelSingleInstance later(path);
    EXPECT_FALSE(later.sendToRunningInstance(QStringLiteral("reopen"))) << "nobody runs yet";

    // A socket left behind by an instance that ended is taken over.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    KorvelSingleInstance first(path);
    ASSERT_TRUE(first.listen());
    QStringList received;
    QObject::connect(&first, &KorvelSingleInstance::messageReceived,
                     [&](const QString& message) { received << message; });

    EXPECT_TRUE(later.sendToRunningInstance(QStringLiteral("reopen")));
    EXPECT_TRUE(later.sendToRunningInstance(QStringLiteral("quit")));
    EXPECT_TRUE(test::pumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QStringList{QStringLiteral("reopen"), QStringLiteral("quit")}));
}

} // namespace
} // namespace korvel
