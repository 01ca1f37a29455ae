/*
 * Checks that playing a sound with no reachable sound server logs exactly one warning and still
 * goes idle, by swapping in a Qt message handler that keeps the warnings of the sound category.
 */
#include "Platform/Sound/PulseSoundOutput.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <mutex>

namespace korvel {
namespace {

std::mutex g_mutex;
QStringList g_soundWarnings;

void captureSoundWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && QString::fromLatin1(context.category) == QLatin1String(lcSound().categoryName())) {
        // Qt calls the handler on whichever thread logs, so the list is guarded.
        std::lock_guard lock(g_mutex);
        g_soundWarnings << message;
    }
}

TEST(PulseSoundOutput, FailsQuietlyWithoutASoundServer)
{
    const QtMessageHandler previous = qInstallMessageHandler(captureSoundWarnings);
    {
        // The inner block destroys the output before the old handler returns, so a warning logged
        // during teardown would be counted too.
        PulseSoundOutput output(QStringLiteral("unix:/nonexistent/korvel-test/native"));
        output.play(PcmSound{44100, std::vector<qint16>(4410, 1000)}, 1.0);
        output.waitUntilIdle();
    }
    qInstallMessageHandler(previous);
    std::lock_guard lock(g_mutex);
    ASSERT_EQ(g_soundWarnings.size(), 1);
    EXPECT_TRUE(g_soundWarnings[0].contains("connecting to the sound server")) << g_soundWarnings[0].toStdString();
}

} // namespace
} // namespace korvel
