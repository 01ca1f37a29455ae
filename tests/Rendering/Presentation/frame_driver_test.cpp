#include "Rendering/Presentation/DockPresentation.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQuickWindow>

#include <memory>

namespace korvel {
namespace {

// Whatever paces the frames (a shown window, a hidden one, one destroyed mid-motion),
// a revealed rail must finish moving and stop asking for frames.
TEST(QtFrameDriver, MotionFinishesWhateverPacesTheFrames)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWindow>()> make;
        bool destroyMidway;
    } cases[] = {
        {"hidden window", [] { return std::make_unique<QWindow>(); }, false},
        {"shown window",
         [] {
             auto window = std::make_unique<QWindow>();
             window->resize(100, 100);
             window->show();
             return window;
         },
         false},
        {"shown quick window",
         []() -> std::unique_ptr<QWindow> {
             auto window = std::make_unique<QQuickWindow>();
             window->resize(100, 100);
             window->show();
             return window;
         },
         false},
        {"window destroyed midway",
         [] {
             auto window = std::make_unique<QWindow>();
             window->resize(100, 100);
             window->show();
             return window;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DockPresentation::Environment environment;
        environment.reducesMotion = [] { return false; };
        environment.profiling = false;
        DockPresentation presentation(std::move(environment));
        std::unique_ptr<QWindow> window = c.make();
        presentation.attach(window.get());
        presentation.move(true, std::nullopt, 0, false, QSizeF(68, 92), 384);
        ASSERT_TRUE(presentation.isRunning());
        if (c.destroyMidway) {
            ASSERT_TRUE(test::pumpUntil([&] { return presentation.frame().reveal > 0.2; }));
            window.reset();
        }
        EXPECT_TRUE(test::pumpUntil([&] { return !presentation.isRunning(); }, 30000));
        EXPECT_EQ(presentation.frame().reveal, 1.0);
    }
}

// Shown windows may render unpaced (update requests every few milliseconds without a
// compositor); frames must still come no faster than the rate the source asked for.
TEST(QtFrameDriver, ShownWindowsDriveFramesNoFasterThanTheRate)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWindow>()> make;
    } cases[] = {
        {"window", [] { return std::make_unique<QWindow>(); }},
        {"quick window", []() -> std::unique_ptr<QWindow> { return std::make_unique<QQuickWindow>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWindow> window = c.make();
        window->resize(100, 100);
        window->show();
        ASSERT_TRUE(test::pumpUntil([&] { return window->isExposed(); }));

        QElapsedTimer clock;
        int frames = 0;
        qint64 firstMs = 0, lastMs = 0;
        auto source = QtFrameDriver::shared().start(window.get(), [&] {
            lastMs = clock.elapsed();
            if (frames++ == 0)
                firstMs = lastMs;
        });
        ASSERT_TRUE(source);
        const double periodMs = 1000 / source->preferredRate();
        clock.start();
        ASSERT_TRUE(test::pumpUntil([&] { return frames >= 31; }));
        source.reset();
        // 30 intervals of at least most of a period each.
        EXPECT_GE(double(lastMs - firstMs), 30 * 0.9 * periodMs);

        // A stopped source delivers nothing more while another one delivers six frames.
        const int stoppedAt = frames;
        int otherFrames = 0;
        auto other = QtFrameDriver::shared().start(window.get(), [&] { ++otherFrames; });
        ASSERT_TRUE(other);
        ASSERT_TRUE(test::pumpUntil([&] { return otherFrames >= 6; }));
        EXPECT_EQ(frames, stoppedAt);
    }
}

} // namespace
} // namespace korvel
