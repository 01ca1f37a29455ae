// `capture_child FOLDER`: records a meeting from the default PulseAudio server into FOLDER in
// a process of its own, so that a test can stop the whole process (SIGSTOP) as a machine that
// swaps does. Prints "recording" once both sources run; at a line "stop" on its standard
// input it stops, prints "warning: TEXT" for each warning and then "stopped DURATION
// MICROPHONE_OFFSET SYSTEM_OFFSET", and exits.
// A failure prints "failed: MESSAGE" and exits with 1.

#include "Core/KorvelError.h"
#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "TestDoubles/NoSystemSleep.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace korvel;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

template <typename T>
bool failed(const Outcome<T>& outcome)
{
    if (outcome.ok())
        return false;
    say(QStringLiteral("failed: ") + messageOf(outcome.error(), QStringLiteral("unknown")));
    QCoreApplication::exit(1);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString folder = application.arguments().value(1);
    PulseAudioCaptureSystem audio;
    NoSystemSleep sleep;
    MeetingAudioCapture capture(audio, sleep);
    capture.start(folder, &application, [](Outcome<void> outcome) {
        if (!failed(outcome))
            say(QStringLiteral("recording"));
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string line;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) != 1) {
            input.setEnabled(false);
            return;
        }
        if (byte != '\n') {
            line += byte;
            return;
        }
        if (line == "stop") {
            capture.stop(&application, [](Outcome<MeetingCapturedAudio> outcome) {
                if (failed(outcome))
                    return;
                const MeetingCapturedAudio& result = outcome.get();
                for (const QString& warning : result.warnings)
                    say(QStringLiteral("warning: ") + warning);
                say(QStringLiteral("stopped %1 %2 %3")
                        .arg(result.duration, 0, 'f', 6)
                        .arg(result.microphoneOffset, 0, 'f', 6)
                        .arg(result.systemOffset, 0, 'f', 6));
                QCoreApplication::exit(0);
            });
        }
        line.clear();
    });
    return application.exec();
}
