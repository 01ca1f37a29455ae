// `stuck_recorder FOLDER`: records a meeting into FOLDER through the sound server, as Korvel
// does, with Korvel's handling of termination signals; prints "ready" once a second and a half
// is recorded, then blocks its main thread for good.

#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Meetings/Capture/MeetingAudioCaptureWorker.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/UnixSignals.h"
#include "TestDoubles/NoSystemSleep.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace korvel;
using namespace std::chrono_literals;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    UnansweredTermination unanswered;
    unanswered.lastWords = [deadline = unanswered.lastWordsDeadline] {
        MeetingAudioCaptureWorker::closeAllTracksBeforeExit(std::chrono::steady_clock::now() + deadline);
    };
    onTerminationSignals([] { QCoreApplication::exit(0); }, std::move(unanswered));
    PulseAudioCaptureSystem audio;
    NoSystemSleep sleep;
    MeetingAudioCapture capture(audio, sleep);
    QObject context;
    capture.start(application.arguments().value(1), &context, [](Outcome<void> started) {
        if (!started.ok()) {
            std::printf("failed\n");
            std::fflush(stdout);
            QCoreApplication::exit(1);
            return;
        }
        QTimer::singleShot(1500ms, [] {
            std::printf("ready\n");
            std::fflush(stdout);
            for (;;)
                std::this_thread::sleep_for(1h);
        });
    });
    return application.exec();
}
