#pragma once
// Every request to quit goes through here: the menu, Ctrl+Q, a second instance, termination
// signals and the end of the session. A meeting recording is never lost: while one starts
// the quit is refused, while one runs the user chooses, and a quit nobody can answer stops
// and saves it first. A voice recording is stopped and its file finished before the end.

#include "Core/Clock.h"

#include <QObject>

#include <functional>

namespace korvel {

class KorvelQuitController : public QObject {
    Q_OBJECT
public:
    // What the guard asks of the stores.
    class Stores {
    public:
        virtual ~Stores() = default;
        virtual bool meetingIsBusy() const = 0; // recording, saving, analysing or deleting
        virtual bool meetingIsStarting() const = 0;
        virtual bool meetingIsRecording() const = 0;
        virtual bool meetingIsRecordingOrStopping() const = 0;
        // Stops and saves an active recording and waits for pending work; then calls back.
        virtual void prepareMeetingToQuit(std::function<void()> done) = 0;
        virtual bool recorderIsBusy() const = 0; // recording or starting a voice recording
        // Stops the voice recording; calls back once its file is finished.
        virtual void stopRecorder(std::function<void()> done) = 0;
        virtual void stopScheduledRecording() = 0;
    };
    enum class Alert { recordingStarting, recordingRunning };
    enum class AlertAnswer { ok, keepRecording, stopAndQuit };
    enum class Request {
        interactive, // someone can answer an alert
        unattended,  // a signal, logout or shutdown: no alert, stop and save, then end
    };
    // The longest wait for anything but an active meeting recording once a quit nobody
    // can answer is under way.
    static constexpr Duration unattendedLimit = std::chrono::seconds(10);

    // `showAlert` asks the user and returns the answer; `stores` outlive the controller.
    KorvelQuitController(Stores& stores, std::function<AlertAnswer(Alert)> showAlert, Scheduler& scheduler,
                         QObject* parent = nullptr);

    // Ends the application now, later, or not at all (the request was refused or cancelled).
    void requestQuit(Request request);
    bool isPreparingToQuit() const { return m_isPreparing; }

signals:
    // Nothing is lost any more: the application ends now. Emitted once.
    void quitConfirmed();

private:
    void prepare();
    void becomeUnattended();
    void watchUnattended();
    void finishIfDone();
    void end();

    Stores& m_stores;
    std::function<AlertAnswer(Alert)> m_showAlert;
    Scheduler& m_scheduler;
    bool m_isPreparing = false;
    bool m_isUnattended = false;
    bool m_ended = false;
    int m_pending = 0;
    TimerHandle m_watch;
    TimerHandle m_deadline;
};

} // namespace korvel
