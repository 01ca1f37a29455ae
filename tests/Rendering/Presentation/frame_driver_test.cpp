#include "Rendering/Presentation/DockPresentation.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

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
        EXPECT_TRUE(test::pumpUntil([&] { return !presentation.isRunning(); }, 10000));
        EXPECT_EQ(presentation.frame().reveal, 1.0);
    }
}

} // namespace
} // namespace korvel
