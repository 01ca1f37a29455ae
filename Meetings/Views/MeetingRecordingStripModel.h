#pragma once
// The recording strip's model (`MeetingRecordingStripModel`): state word, dot, buttons and
// their enabling, capture and detail lines, the mark confirmation, the automatic-stop
// countdown read again each second, and the restore link of the rail's recording peek.

#include "Core/Clock.h"
#include "Core/PropertyNotifier.h"
#include "Meetings/Views/MeetingListRules.h"
#include "Meetings/Views/MeetingStoreView.h"
#include "Meetings/Views/RailPeeks.h"

#include <QTimer>

namespace korvel {

class MeetingRecordingStripModel : public MeetingStoreView {
    Q_OBJECT
    QML_ELEMENT
    // The rail's live activity; none hides the restore link.
    Q_PROPERTY(RailPeeks* activity READ activity WRITE setActivity NOTIFY activityChanged)
    // Each group of properties has its own signal, emitted only when one of its values moved:
    // the elapsed time's second moves nothing else.
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTextChanged)
    Q_PROPERTY(QString stateWord READ stateWord NOTIFY stateChanged)
    Q_PROPERTY(QString dotTone READ dotTone NOTIFY stateChanged)
    Q_PROPERTY(bool isStopping READ isStopping NOTIFY stateChanged)
    Q_PROPERTY(QString pauseSymbol READ pauseSymbol NOTIFY stateChanged)
    Q_PROPERTY(QString pauseLabel READ pauseLabel NOTIFY stateChanged)
    Q_PROPERTY(QString pauseHelp READ pauseHelp NOTIFY stateChanged)
    Q_PROPERTY(QString captureText READ captureText NOTIFY stateChanged)
    Q_PROPERTY(QString captureSymbol READ captureSymbol NOTIFY stateChanged)
    Q_PROPERTY(QString detailText READ detailText NOTIFY stateChanged)
    Q_PROPERTY(bool canPause READ canPause NOTIFY stateChanged)
    Q_PROPERTY(bool canStop READ canStop NOTIFY stateChanged)
    Q_PROPERTY(bool canMark READ canMark NOTIFY stateChanged)
    Q_PROPERTY(QString markTitle READ markTitle NOTIFY markChanged)
    Q_PROPERTY(QString markSymbol READ markSymbol NOTIFY markChanged)
    Q_PROPERTY(bool hasCountdown READ hasCountdown NOTIFY countdownChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownTick)
    Q_PROPERTY(QString countdownMessage READ countdownMessage NOTIFY countdownChanged)
    Q_PROPERTY(bool showsRestore READ showsRestore NOTIFY activityChanged)
public:
    explicit MeetingRecordingStripModel(QObject* parent = nullptr);

    RailPeeks* activity() const { return m_activity.data(); }
    void setActivity(RailPeeks* activity);
    // Time for the countdown; the system clock unless a test sets another.
    void setClock(const Clock& clock) { m_clock = &clock; }

    QString elapsedText() const;
    QString stateWord() const { return state().stateWord; }
    QString dotTone() const { return toneName(state().dot); }
    bool isStopping() const { return store() && store()->recording().isStopping(); }
    QString pauseSymbol() const { return state().pauseSymbol; }
    QString pauseLabel() const { return state().pauseLabel; }
    QString pauseHelp() const { return state().pauseHelp; }
    QString captureText() const { return state().captureText; }
    QString captureSymbol() const { return state().captureSymbol; }
    QString detailText() const { return state().detailText; }
    bool canPause() const { return store() && state().canPause; }
    bool canStop() const { return store() && state().canStop; }
    bool canMark() const { return store() && state().canMark; }
    QString markTitle() const;
    QString markSymbol() const;
    bool hasCountdown() const { return store() && store()->callWatch().autoStopCountdown().has_value(); }
    QString countdownText() const;
    QString countdownMessage() const;
    bool showsRestore() const;

    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void markMoment();
    Q_INVOKABLE void keepRecording();
    Q_INVOKABLE void restorePeek();

signals:
    void elapsedTextChanged();
    void stateChanged();
    void markChanged();
    void countdownChanged();
    void activityChanged();
    // The countdown's text moved: the store changed, or a second passed.
    void countdownTick();

protected:
    void updateFromStore() override;

private:
    MeetingStripState state() const;

    PropertyNotifier m_notifier{this, {"activityChanged"}};
    QPointer<RailPeeks> m_activity;
    QMetaObject::Connection m_activityConnection;
    QTimer m_tick;
    const Clock* m_clock;
};

} // namespace korvel
