/*
 * Runs KWinBackgroundBlur against a live X server: one test reads back the region it stores on a
 * window, the other follows its availability. Both skip when there is no X server. The second
 * plays the compositor's part through announceBlur, which sets or deletes the root window property
 * over Qt's own connection.
 */
#include "Platform/WindowBlur/KWinBackgroundBlur.h"

#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace korvel {
namespace {

// Puts up or takes down a blurring compositor's announcement: KWin sets an empty property
// of the effect's atom on the root window.
void announceBlur(bool offered)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    // The length leaves out the terminating null, since X counts the characters of an atom name.
    // The 0 asks the server to create the atom if no client has yet.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, sizeof(KWinBackgroundBlur::kPropertyName) - 1, KWinBackgroundBlur::kPropertyName),
        nullptr);
    ASSERT_TRUE(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (offered)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, atom->atom, 8, 0, nullptr);
    else
        xcb_delete_property(c, root, atom->atom);
    std::free(atom);
    // Property requests have no reply and can wait in xcb's buffer. Asking for a reply sends them,
    // and the server handles one connection's requests in order.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the server has it now
}

TEST(KWinBackgroundBlur, WritesAndRemovesTheBlurRegionOnX11)
{
    if (!test::onX11())
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    QWindow window;
    window.resize(100, 200);
    // Makes the native window without showing it.
    window.create();
    KWinBackgroundBlur blur;
    blur.setBlurRegion(&window, QRegion(10, 20, 30, 40) + QRegion(50, 60, 5, 6));
    // Four numbers per rectangle: x, y, width, height.
    EXPECT_EQ(KWinBackgroundBlur::blurRegionProperty(&window), (QList<quint32>{10, 20, 30, 40, 50, 60, 5, 6}));
    blur.setBlurRegion(&window, QRegion());
    EXPECT_TRUE(KWinBackgroundBlur::blurRegionProperty(&window).isEmpty());
}

TEST(KWinBackgroundBlur, IsAvailableWhileTheCompositorAnnouncesIt)
{
    if (!test::onX11())
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    KWinBackgroundBlur blur;
    EXPECT_FALSE(blur.isAvailable()) << "a bare X server blurs nothing";
    announceBlur(true);
    EXPECT_TRUE(blur.isAvailable());
    announceBlur(false);
    EXPECT_FALSE(blur.isAvailable());
}

} // namespace
} // namespace korvel
