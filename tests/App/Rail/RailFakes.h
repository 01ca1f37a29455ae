/*
 * Stands in for the screen, pointer and windows so that rail tests run without a display. A test
 * writes the fakes' public fields, which the rails read back through the DisplayServer and
 * RailPanel interfaces, and reads the counters and flags that the rails' calls leave behind.
 * Writing a field tells nobody: the rails see it at their next pass, which the test starts with
 * moveTo, advance, refreshDisplays or a stored handler. RailsFixture ties the fakes to one model,
 * clock and scheduler.
 */
#pragma once
// A display server and panels driven by hand, and a fixture that builds the rails of a model
// on them with a hand-moved clock and scheduler.

#include "App/Rail/KorvelRails.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "TestDoubles/ManualFrameDriver.h"
#include "tests/App/Model/ModelFixture.h"

#include <QRectF>

#include <map>

namespace korvel::test {

class FakeDisplayServer final : public DisplayServer {
public:
    QStringList missingCapabilities() const override { return {}; }
    void setPointerHandler(std::function<void(PointerEventType)> handler) override { pointerHandler = std::move(handler); }
    void setPointerQuietRegion(const QRegion& region) override { quietRegion = region; }
    void setScreensChangedHandler(std::function<void()> handler) override { screensChanged = std::move(handler); }
    QPointF pointerLocation() const override { return pointer; }
    bool isMouseButtonPressed() const override { return buttonPressed; }
    // With no press time to offer, code under test has to manage without the display server's
    // clock.
    std::optional<std::uint32_t> pointerPressTime() const override { return std::nullopt; }
    QList<DisplayScreen> screens() const override
    {
        // Counts reads of the screen list, so a test can tell whether it was read again; the
        // counter is mutable because this method is const.
        ++screenReads;
        return connected;
    }
    void prepareRailWindow(QWindow&) override {}
    void setAcceptsPointer(QWindow&, const QRegion&) override {}
    void setAcceptsKeyboard(QWindow&, bool) override {}
    std::optional<Duration> inputIdleTime() const override { return idle; }
    bool isDisplayAsleep(const QString& key) const override { return asleep.contains(key); }

    // Empty at first: a test fills it and then calls refreshDisplays on the rails, as nothing
    // watches the list.
    QList<DisplayScreen> connected;
    // Far outside a screen placed at the origin, so no rail is under the pointer until a test
    // moves it.
    QPointF pointer{-1000, -1000};
    bool buttonPressed = false;
    std::optional<Duration> idle = seconds(1);
    QSet<QString> asleep;
    mutable int screenReads = 0;
    std::function<void(PointerEventType)> pointerHandler;
    QRegion quietRegion;
    std::function<void()> screensChanged;
};

class FakePanel final : public RailPanel {
public:
    QRect frame() const override { return m_frame; }
    void setFrame(const QRect& frame) override
    {
        m_frame = frame;
        // Counts each call, also one that sets the frame the panel already has.
        ++frameSets;
    }
    void setIgnoresMouseEvents(bool ignores) override { ignoring = ignores; }
    bool ignoresMouseEvents() const override { return ignoring; }
    void orderFront() override { ++frontOrders; }
    void makeKey() override { isKey = true; }
    void resignKey() override
    {
        // The flag is cleared before the callback runs, so a callback that resigns again finds it
        // false and does not recurse. A panel that was not key reports nothing.
        const bool was = isKey;
        isKey = false;
        if (was && callbacks.resignedKey)
            callbacks.resignedKey();
    }
    bool isExposed() const override { return exposed; }
    bool hasOpenDialog() const override { return dialogOpen; }
    bool hasPopupAt(QPointF point) const override { return popup.contains(point); }
    // The whole frame takes the pointer unless the panel ignores the mouse; the input region given
    // to the display server plays no part.
    bool takesPointerAt(QPointF point) const override { return !ignoring && QRectF(m_frame).contains(point); }
    void setCallbacks(Callbacks c) override { callbacks = std::move(c); }
    QWindow* window() override { return nullptr; }
    // Only noted here: the object stays until its owner destroys it.
    void close() override { closed = true; }

    QRect m_frame;
    int frameSets = 0;
    int frontOrders = 0;
    bool ignoring = false;
    bool isKey = false;
    bool exposed = true;
    bool dialogOpen = false;
    // Empty by default, and an empty rectangle contains no point, so no menu is open.
    QRectF popup; // an open menu's global frame
    bool closed = false;
    Callbacks callbacks;
};

inline DisplayScreen screen(const char* key, QRect frame, bool primary = false)
{
    return {QString::fromLatin1(key), QStringLiteral("Display %1").arg(QLatin1String(key)), frame, false, primary};
}

// Rails on fake displays. A closed rail's panel lives until events are next processed.
struct RailsFixture : ModelFixture {
    explicit RailsFixture(const std::function<void(FakeStoreFactory&)>& prepare = {})
        : ModelFixture(prepare), displays(defaults)
    {
        KorvelRailController::Environment environment;
        // The controllers and their presentation share one clock, so both see the same time.
        environment.clock = &clock;
        environment.scheduler = &scheduler;
        environment.haptic = [this](HapticAction action) { haptics.push_back(action); };
        environment.presentation.clock = &clock;
        environment.presentation.frames = &frames;
        rails = std::make_unique<KorvelRails>(
            *model, displays, server,
            [this] {
                // The rails own the panel; the fixture keeps a plain pointer for the tests to look
                // through.
                auto panel = std::make_unique<FakePanel>();
                panels.push_back(panel.get());
                return panel;
            },
            environment, answers());
        QObject::connect(rails.get(), &KorvelRails::pasteInterrupted, [this] { ++pasteCancels; });
    }

    // Each answer reads its field when asked, so a test can change the field after the rails are
    // built.
    KorvelRails::Answers answers()
    {
        KorvelRails::Answers h;
        h.onboardingHoldsRail = [this] { return onboardingHolds; };
        h.accessibilityPanelPresented = [this] { return accessibilityPanel; };
        h.settingsWindowVisible = [this] { return settingsVisible; };
        h.hasModalWindow = [this] { return modal; };
        // A suppressed question gets false even while the field says a drag is on.
        h.fileDrag = [this](std::optional<PointerEventType>, bool, bool suppressed) { return fileDrag && !suppressed; };
        return h;
    }

    // The key must belong to a display that has a rail, as the result is dereferenced at once.
    KorvelRailController& rail(const char* key) const { return *rails->rail(QString::fromLatin1(key)); }
    // The cast holds because the factory above makes only FakePanels.
    FakePanel& panel(const char* key) const { return static_cast<FakePanel&>(rail(key).panel()); }
    // Moves the pointer and runs one pass, as a global move event does.
    void moveTo(QPointF p)
    {
        // updatePointer is given only the kind of event, so the position has to be in the server
        // before the pass runs.
        server.pointer = p;
        rails->updatePointer(PointerEventType::mouseMoved);
    }
    // Runs what is scheduled within s seconds but draws no frame; springs also need frames.fire().
    void advance(double s) { scheduler.advance(seconds(s)); }

    ManualScheduler scheduler{clock};
    ManualFrameDriver frames;
    FakeDisplayServer server;
    KorvelDisplayPreferences displays;
    // In order of creation and never pruned, so an entry for a closed rail dangles once its panel
    // is destroyed.
    std::vector<FakePanel*> panels;
    std::vector<HapticAction> haptics;
    bool onboardingHolds = false;
    bool accessibilityPanel = false;
    bool settingsVisible = false;
    bool modal = false;
    bool fileDrag = false;
    int pasteCancels = 0;
    // Declared last and so destroyed first, while the server, the preferences, the scheduler and
    // the fields its callbacks use still exist.
    std::unique_ptr<KorvelRails> rails;
};

} // namespace korvel::test
