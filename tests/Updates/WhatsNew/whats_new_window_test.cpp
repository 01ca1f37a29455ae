/*
 * Checks the what's-new window from the outside: the frame worked out for a screen area, the
 * window's life over several shows, and what each of its controls does. Window builds a controller
 * with a screen area and hero folder chosen by the test and records when the meetings button's
 * signal arrives. The Qt Quick window exists only after the first show(), so items are looked up
 * after that call, by object name.
 */
#include "Updates/WhatsNew/KorvelWhatsNewWindowController.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

using namespace korvel;

namespace {

TEST(KorvelWhatsNewWindowController, FrameIsCappedInsetAndCentredInTheScreenArea)
{
    struct Case {
        const char* name;
        std::optional<QRect> area;
        QRect frame;
    };
    // The frame is 760 by 690 at most, leaves 24 on each side and is centred. An area of 700 by
    // 600 gives 700 - 48 = 652 and 600 - 48 = 552. On the second screen x is 1920 + (1920 - 760) /
    // 2 = 2500 and y is 32 + (1048 - 690) / 2 = 211. Without a screen the result is that of an
    // area of 1280 by 800 at the origin.
    const Case cases[] = {
        {"large screen", QRect(0, 0, 2560, 1440), QRect(900, 375, 760, 690)},
        {"small screen", QRect(0, 0, 700, 600), QRect(24, 24, 652, 552)},
        {"second screen with a panel", QRect(1920, 32, 1920, 1048), QRect(2500, 211, 760, 690)},
        {"no screen", std::nullopt, QRect(260, 55, 760, 690)},
        {"odd sizes round down", QRect(0, 0, 2561, 1441), QRect(900, 375, 760, 690)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorvelWhatsNewWindowController::windowFrame(c.area), c.frame) << c.name;
}

// The callbacks set up in the constructor hold this object's address, so it must stay where it was
// made. The controller is the last member and is destroyed first, while the area and events are
// still there.
struct Window {
    std::optional<QRect> area;
    std::vector<std::string> events;
    std::unique_ptr<KorvelWhatsNewWindowController> controller;

    explicit Window(std::optional<QRect> screenArea, QString heroFolder = {}) : area(screenArea)
    {
        KorvelWhatsNewWindowController::Parts parts;
        // Read at each call, so a test can change the area between two shows.
        parts.screenArea = [this] { return area; };
        parts.heroFolder = std::move(heroFolder);
        controller = std::make_unique<KorvelWhatsNewWindowController>(std::move(parts));
        QObject::connect(controller.get(), &KorvelWhatsNewWindowController::tryMeetingsChosen, [this] {
            // Visibility is noted at the moment of the signal. Looking afterwards could not tell
            // whether the window closed before or after it.
            events.push_back(controller->isVisible() ? "agenda opened over the window" : "agenda opened");
        });
    }
    QQuickItem* item(const char* name) const
    {
        // Gives null when no item has that object name.
        return controller->window()->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
};

TEST(KorvelWhatsNewWindowController, SizesToTheScreenAndIsMadeOnceAndReused)
{
    // One area smaller than the full frame, giving 592 by 432, and one where the cap of 760 by 690
    // applies.
    for (const QRect& area : {QRect(0, 0, 640, 480), QRect(0, 0, 2560, 1440)}) {
        Window window(area);
        EXPECT_EQ(window.controller->window(), nullptr);
        ASSERT_TRUE(window.controller->show());
        ASSERT_TRUE(window.controller->loadError().isEmpty()) << window.controller->loadError().toStdString();
        QQuickView* view = window.controller->window();
        const QRect expected = KorvelWhatsNewWindowController::windowFrame(area);
        EXPECT_EQ(view->size(), expected.size());
        EXPECT_EQ(view->position(), expected.topLeft());
        EXPECT_EQ(view->title(), QStringLiteral("New in Korvel"));
        EXPECT_EQ(view->rootObject()->size(), QSizeF(expected.size()));
        EXPECT_TRUE(window.item("hero")->isVisible());

        // Closing hides; the next show brings back the same window where it was.
        view->close();
        EXPECT_FALSE(window.controller->isVisible());
        // A frame worked out afresh from this area would be 252 by 252, so the unchanged size
        // below shows that it was kept.
        window.area = QRect(0, 0, 300, 300);
        ASSERT_TRUE(window.controller->show());
        EXPECT_EQ(window.controller->window(), view);
        EXPECT_EQ(view->size(), expected.size());
    }
}

TEST(KorvelWhatsNewWindowController, EscapeAndTheCloseButtonDismissTryMeetingsClosesFirst)
{
    Window window(QRect(0, 0, 1280, 800));
    ASSERT_TRUE(window.controller->show());
    QQuickView* view = window.controller->window();
    ASSERT_TRUE(test::pumpUntil([&] { return view->isExposed(); }));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns after the key has been handled, so the result can be checked on the next
    // line.
    QCoreApplication::sendEvent(view, &escape);
    EXPECT_FALSE(window.controller->isVisible());

    window.controller->show();
    // Emits the button's signal directly, so the test depends on neither the layout nor a pointer
    // position.
    QMetaObject::invokeMethod(window.item("closeButton"), "clicked");
    EXPECT_FALSE(window.controller->isVisible());
    // Neither way of dismissing the window may count as choosing the meetings.
    EXPECT_TRUE(window.events.empty());

    window.controller->show();
    QMetaObject::invokeMethod(window.item("tryMeetingsButton"), "clicked");
    EXPECT_FALSE(window.controller->isVisible());
    EXPECT_EQ(window.events, std::vector<std::string>{"agenda opened"});
}

TEST(KorvelWhatsNewWindowController, WithoutAHeroThePictureIsLeftOut)
{
    // A folder that exists but holds no files, so no candidate can be loaded, not even the English
    // one.
    QTemporaryDir empty;
    Window window(QRect(0, 0, 1280, 800), empty.path());
    ASSERT_TRUE(window.controller->show());
    ASSERT_TRUE(window.controller->loadError().isEmpty()) << window.controller->loadError().toStdString();
    EXPECT_FALSE(window.item("hero")->isVisible());
    EXPECT_TRUE(window.item("tryMeetingsButton")->isVisible());
}

} // namespace
