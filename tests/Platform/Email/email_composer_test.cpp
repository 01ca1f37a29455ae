/*
 * Checks that a draft becomes a mailto link without losing a character, and that the portal
 * composer falls back to that link when no portal is on the bus. One composer goes through both
 * routes in the second test: the end of the inner scope takes the fake portal off the bus before
 * the second draft is composed.
 */
#include "Platform/Email/EmailComposer.h"
#include "Platform/Email/PortalEmailComposer.h"
#include "tests/Platform/Email/FakeEmailPortal.h"
#include "tests/Platform/Email/RecordingLinks.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QUrlQuery>

namespace korvel {
namespace {

using test::RecordingLinks;

TEST(MailtoLink, KeepsEverySubjectAndBodyCharacter)
{
    // The first draft holds characters with a meaning of their own in a URL, line breaks and
    // non-ASCII text. The second has null strings, which compare equal to empty ones.
    const EmailDraft cases[] = {
        {QStringLiteral("Plan & budget = 100% #1"), QStringLiteral("Line one\nA+B ?x=y&z\n\n— Café ✓")},
        {QString(), QString()},
    };
    for (const EmailDraft& draft : cases) {
        const QUrl link = mailtoLink(draft);
        EXPECT_EQ(link.scheme(), QStringLiteral("mailto"));
        EXPECT_TRUE(link.path().isEmpty());
        EXPECT_TRUE(isOpenableLink(link, LinkOrigin::korvel));
        const QUrlQuery query(link);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), draft.subject);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), draft.body);
        // QUrlQuery leaves a plus as it is, so the comparisons above would pass even with a raw
        // one.
        EXPECT_FALSE(link.toString(QUrl::FullyEncoded).contains(u'+')) << "a plus would read as a space";
    }
}

TEST(PortalEmailComposer, HandsSubjectAndBodyToThePortalElseOpensAMailtoLink)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "needs the test session bus";
    const EmailDraft draft{QStringLiteral("Plan"), QStringLiteral("Notes\n& more")};
    RecordingLinks links;
    PortalEmailComposer composer(links);
    {
        test::FakeEmailPortal portal;
        ASSERT_TRUE(portal.isRegistered());
        composer.compose(draft);
        ASSERT_TRUE(test::pumpUntil([&] { return !portal.requests().isEmpty(); }));
        const auto& request = portal.requests().front();
        EXPECT_EQ(request.parentWindow, QString());
        // The whole list is compared, so any further option sent would fail here.
        EXPECT_EQ(request.optionKeys, (QStringList{QStringLiteral("body"), QStringLiteral("subject")}));
        EXPECT_EQ(request.subject, draft.subject);
        EXPECT_EQ(request.body, draft.body);
        // Gives calls still queued their turn, so that a link opened besides the portal request
        // would be seen.
        test::deliverPostedCalls();
        EXPECT_TRUE(links.opened.isEmpty());
    }
    composer.compose(draft);
    ASSERT_TRUE(test::pumpUntil([&] { return !links.opened.isEmpty(); }));
    EXPECT_EQ(links.opened, QList<QUrl>{mailtoLink(draft)});
}

} // namespace
} // namespace korvel
