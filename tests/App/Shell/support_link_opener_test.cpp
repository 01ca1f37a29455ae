/*
 * Puts both support links through the same two rounds: an open that succeeds and must stay silent,
 * then one that fails and must bring up a message box. A recorder takes the links and a fake
 * clipboard takes the copied address, so the test reads both results directly.
 */
#include "App/Shell/KorvelSupportLinkOpener.h"
#include "Onboarding/KorvelSupportLinks.h"
#include "TestDoubles/FakeClipboard.h"
#include "tests/Platform/Email/RecordingLinks.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

namespace korvel {
namespace {

// The guides and the feedback mail: when no application opens one, a message box says so, with
// the address to select or copy; a link that opens shows nothing.
TEST(SupportLinkOpener, ALinkNoApplicationOpensShowsItsAddressToCopy)
{
    // `address` is what the user should be able to copy: the link itself for the guides, but the
    // bare support address for the feedback mail.
    const struct {
        const char* name;
        void (KorvelSupportLinkOpener::*open)();
        QUrl link;
        QString address;
        const char* sentence;
    } cases[] = {
        {"guides", &KorvelSupportLinkOpener::openGuides, KorvelSupportLinks::guides(),
         KorvelSupportLinks::guides().toString(), "The guides couldn’t be opened."},
        {"feedback", &KorvelSupportLinkOpener::sendFeedback, KorvelSupportLinks::feedbackMail(),
         KorvelSupportLinks::supportAddress(), "The feedback mail couldn’t be started."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingLinks links;
        FakeClipboard clipboard;
        KorvelSupportLinkOpener opener(links, clipboard);

        (opener.*c.open)();
        // Runs posted calls first, so a box raised late would be there before the check for none.
        test::deliverPostedCalls();
        EXPECT_EQ(links.opened, QList<QUrl>{c.link});
        EXPECT_EQ(opener.notice(), nullptr) << "a link that opens shows nothing";

        links.failure = LinkFailure::noApplication;
        (opener.*c.open)();
        ASSERT_TRUE(test::pumpUntil([&] { return opener.notice() && opener.notice()->isVisible(); }));
        QMessageBox* notice = opener.notice();
        EXPECT_TRUE(notice->text().contains(QString::fromUtf8(c.sentence))) << notice->text().toStdString();
        EXPECT_TRUE(notice->text().contains(c.address.toHtmlEscaped())) << notice->text().toStdString();
        EXPECT_TRUE(notice->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

        QAbstractButton* copy = nullptr;
        for (QAbstractButton* button : notice->buttons())
            if (button->text() == QStringLiteral("Copy Address"))
                copy = button;
        ASSERT_TRUE(copy);
        copy->click();
        // The clipboard must hold the plain address, without the HTML escaping looked for in the
        // box's text.
        EXPECT_EQ(clipboard.text(), c.address);
        // Once the box has gone, `notice` and `copy` must no longer be used.
        ASSERT_TRUE(test::pumpUntil([&] { return opener.notice() == nullptr; })) << "the box closes and goes";
    }
}

} // namespace
} // namespace korvel
