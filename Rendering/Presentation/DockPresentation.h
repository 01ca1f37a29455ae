#pragma once
// Moves one rail: ten springs for reveal, peek, panel and pull, stepped once a frame
// while anything moves, published as one DockFrame per step, plus the cross-fade of
// module panels during a module exchange. Main thread only.

#include "Core/Clock.h"
#include "Rendering/Presentation/AnimationProfile.h"
#include "Rendering/Presentation/DockFrame.h"
#include "Rendering/Presentation/DockFrameDriver.h"
#include "Rendering/Presentation/DockPanelContent.h"
#include "Rendering/Presentation/DockSpring.h"
#include "Rendering/Presentation/ReducedMotion.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

namespace korvel {

// What the presentation reads of the module whose panel opens.
struct DockPanelModule {
    QString id;
    double panelHeight = 0;
};

class DockPresentation : public QObject {
    Q_OBJECT
    Q_PROPERTY(korvel::DockFrame frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(QString displayedID READ displayedID NOTIFY displayedIDChanged)
    Q_PROPERTY(korvel::DockPanelContent* content READ content CONSTANT)

public:
    struct Environment {
        const Clock* clock = &SystemClock::shared();
        DockFrameDriver* frames = &QtFrameDriver::shared();
        ReducedMotionQuery reducesMotion = systemReducedMotionQuery();
        bool profiling = animationProfilingRequested();
        // Receives the profiling statistics; standard error when unset.
        std::function<void(const QByteArray&)> writeStatistics;
    };

    explicit DockPresentation(QObject* parent = nullptr);
    explicit DockPresentation(Environment environment, QObject* parent = nullptr);
    ~DockPresentation() override;

    const DockFrame& frame() const { return m_frame; }
    // The module whose panel is open or opening; null when none.
    QString displayedID() const { return m_displayedID; }
    DockPanelContent* content() { return &m_content; }
    const DockPanelContent* content() const { return &m_content; }
    // True while frames are being delivered.
    bool isRunning() const { return m_frameSource != nullptr; }

    // Binds to the rail window (held weakly) and runs frames if anything moves.
    void attach(QWindow* window);
    // Sets every target for a new rail state.
    void move(bool revealed, const std::optional<DockPanelModule>& module, double sourceY, bool peeking,
              QSizeF peekSize, double panelWidth);
    // Follows the pull gesture: `distance` dragged leftward, started at canvas y `at`.
    void updatePull(double distance, double at);
    // Lets the pull spring back; `completion` runs once it has settled, unless a newer
    // release or drag replaces it first.
    void releasePull(std::function<void()> completion);

signals:
    void frameChanged();
    void displayedIDChanged();

private:
    double now() const;
    bool reducesMotion() const;
    void advance(double time);
    bool isSettled() const;
    bool isVisiblyMoving() const;
    void transition(const QString& id, double direction);
    void publish();
    void pause();
    void tick();
    void setDisplayedID(const QString& id);
    void runPullCompletion();
    void finishPullWithoutFrames();

    Environment m_environment;
    DockFrame m_frame;
    QString m_displayedID;
    DockPanelContent m_content;
    DockSpring m_reveal = DockSpring::at(0, 0.40, 0.60, 0.0005);
    DockSpring m_peek = DockSpring::at(0, 0.40, 0.62, 0.0005);
    DockSpring m_peekWidth = DockSpring::at(68, 0.40, 0.62, 0.1);
    DockSpring m_peekHeight = DockSpring::at(92, 0.40, 0.62, 0.1);
    DockSpring m_expansion = DockSpring::at(0, 0.42, 0.62, 0.0005);
    DockSpring m_width = DockSpring::at(384, 0.44, 0.64, 0.1);
    DockSpring m_height = DockSpring::at(560, 0.44, 0.64, 0.1);
    DockSpring m_source = DockSpring::at(-152, 0.42, 0.64, 0.1);
    DockSpring m_exchange = DockSpring::at(0, 0.44, 0.62, 0.0005);
    DockSpring m_pull = DockSpring::at(0, 0.42, 0.48, 0.05);
    double m_pullY = 360;
    std::function<void()> m_pullCompletion;
    double m_handoffElapsed = dockHandoffDuration;
    QPointer<QWindow> m_window;
    std::unique_ptr<DockFrameSource> m_frameSource;
    std::optional<double> m_lastStepTimestamp;
    AnimationProfile m_profile;
};

} // namespace korvel
