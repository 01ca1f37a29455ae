// `termination_child MODE FOLDER`: installs the termination signal handling with short
// deadlines, prints "ready", then:
//   stuck           blocks its main thread; the last words write FOLDER/last-words
//   stuck-words     blocks its main thread; the last words never finish
//   answering       runs its event loop; a signal prints "handled" and ends it with 0 later,
//                   after the watchdog's deadline has passed
//   slow-start      as answering, with a long deadline, but prints "ready" before its event
//                   loop runs and only starts it once a line comes on standard input
//   stuck-start     prints "ready" and blocks its main thread before its event loop runs

#include "Platform/UnixSignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {
[[noreturn]] void blockForever()
{
    for (;;)
        std::this_thread::sleep_for(1h);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString mode = application.arguments().value(1);
    const QString folder = application.arguments().value(2);
    korvel::UnansweredTermination unanswered;
    // Long enough that only a hang exceeds it, where the test waits for the main thread.
    unanswered.answerDeadline = mode == QLatin1String("slow-start") ? 30000ms : 500ms;
    unanswered.startDeadline = unanswered.answerDeadline;
    unanswered.lastWordsDeadline = 500ms;
    unanswered.lastWords = [mode, folder] {
        if (mode == QLatin1String("stuck-words"))
            blockForever();
        QFile file(folder + QStringLiteral("/last-words"));
        if (file.open(QIODevice::WriteOnly))
            file.write("said");
    };
    korvel::onTerminationSignals(
        [] {
            std::printf("handled\n");
            std::fflush(stdout);
            QTimer::singleShot(1500ms, [] { QCoreApplication::exit(0); });
        },
        unanswered);
    if (mode == QLatin1String("slow-start") || mode == QLatin1String("stuck-start")) {
        std::printf("ready\n");
        std::fflush(stdout);
        if (mode == QLatin1String("stuck-start"))
            blockForever();
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 1;
        return application.exec();
    }
    QTimer::singleShot(0, [mode] {
        std::printf("ready\n");
        std::fflush(stdout);
        if (mode != QLatin1String("answering"))
            blockForever();
    });
    return application.exec();
}
