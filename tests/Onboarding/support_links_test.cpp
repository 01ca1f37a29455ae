/*
 * Checks the feedback mail link, the system description placed in it and whether the links may be
 * opened. The mail link is compared in its encoded form and again as decoded query items, since a
 * text can look right in one and be broken in the other. The description is tested with fixed
 * os-release texts, so its results don't depend on the machine.
 */
#include "Onboarding/KorvelSupportLinks.h"
#include "Platform/LinkOpener/LinkOpener.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace korvel {
namespace {

TEST(KorvelSupportLinks, FeedbackMailIsFullyEncodedWithSubjectThenBody)
{
    struct Case {
        std::optional<QString> version;
        // A missing build and an empty one both appear as "unknown" in the mail.
        std::optional<QString> build;
        QString system;
        const char* url;
    };
    const QString debian = QStringLiteral("Debian GNU/Linux 12 (6.1.0-18-amd64)");
    const std::vector<Case> cases{
        {QStringLiteral("1.2.0"), QStringLiteral("45"), debian,
         "mailto:help@example.org?subject=Korvel%20feedback&body=%0A%0A%0A%E2%80%94%0AKorvel%201.2.0%20%2845%29%0A"
         "Debian%20GNU%2FLinux%2012%20%286.1.0-18-amd64%29%0A"},
        {std::nullopt, std::nullopt, debian,
         "mailto:help@example.org?subject=Korvel%20feedback&body=%0A%0A%0A%E2%80%94%0AKorvel%20unknown%20%28unknown%29%0A"
         "Debian%20GNU%2FLinux%2012%20%286.1.0-18-amd64%29%0A"},
        {QStringLiteral("1.2.0"), QString(), QStringLiteral("Linux"),
         "mailto:help@example.org?subject=Korvel%20feedback&body=%0A%0A%0A%E2%80%94%0AKorvel%201.2.0%20%28unknown%29%0A"
         "Linux%0A"},
        // Query delimiters, a plus and a percent sign stay inside their value.
        {QStringLiteral("1.0+git&x=1#y"), QStringLiteral("50%"), QStringLiteral("Linux"),
         "mailto:help@example.org?subject=Korvel%20feedback&body=%0A%0A%0A%E2%80%94%0AKorvel%201.0%2Bgit%26x%3D1%23y%20"
         "%2850%25%29%0ALinux%0A"},
    };
    for (const Case& c : cases) {
        const QUrl url = KorvelSupportLinks::feedbackMail(c.version, c.build, c.system, QStringLiteral("help@example.org"));
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.url));
        // What a mail application reads back: the texts as they were, the em dash included.
        const QUrlQuery query(url);
        // A raw "&" in the version would start a third item here, and a raw "#" would cut the body
        // off as a fragment. Encoded as %26 and %23 they stay in the body.
        EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Korvel feedback"));
        // The arg() call with several texts fills the places in one pass, so a percent sign inside
        // a value, as in "50%", can't be taken for another place.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                  QStringLiteral("\n\n\n\u2014\nKorvel %1 (%2)\n%3\n")
                      .arg(c.version.value_or("unknown"), c.build && !c.build->isEmpty() ? *c.build : "unknown", c.system));
        EXPECT_EQ(url.path(), QStringLiteral("help@example.org"));
    }
}

TEST(KorvelSupportLinks, DescribesTheSystemFromOsReleaseAndTheKernel)
{
    struct Case {
        const char* osRelease;
        const char* kernel;
        const char* expected;
    };
    // The Debian result equals NAME plus VERSION_ID, without the codename in PRETTY_NAME. Without
    // a VERSION_ID the name stands alone, and empty or absent values fall back to "Linux". Quotes
    // of either kind are removed, backslash escapes in double quotes are undone, and an empty
    // kernel leaves out the brackets.
    const std::vector<Case> cases{
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n",
         "6.1.0-18-amd64", "Debian GNU/Linux 12 (6.1.0-18-amd64)"},
        {"NAME=Fedora\nVERSION_ID=40\n", "6.8.5-301.fc40.x86_64", "Fedora 40 (6.8.5-301.fc40.x86_64)"},
        {"NAME='Arch Linux'\nBUILD_ID=rolling\n", "6.6.1-arch1-1", "Arch Linux (6.6.1-arch1-1)"},
        {"# comment\nNAME=\"Say \\\"hi\\\" \\$HOME\"\nVERSION_ID=\"1\"", "", "Say \"hi\" $HOME 1"},
        {"", "6.1.0", "Linux (6.1.0)"},
        {"NAME=\"\"\nVERSION_ID=\"\"\n", "", "Linux"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorvelSupportLinks::systemDescription(QString::fromUtf8(c.osRelease), QString::fromUtf8(c.kernel)),
                  QString::fromUtf8(c.expected))
            << c.osRelease;
    // Reads the machine the test runs on, so no exact text can be expected.
    EXPECT_FALSE(KorvelSupportLinks::currentSystemDescription().isEmpty());
}

// Both links pass the one link opener as Korvel's own; the mail link would not pass as an outside one.
TEST(KorvelSupportLinks, TheConfiguredLinksPassTheLinkOpener)
{
    EXPECT_TRUE(isOpenableLink(KorvelSupportLinks::guides(), LinkOrigin::korvel));
    // Called without arguments, it has to fill in the version, build, system and address by
    // itself.
    const QUrl mail = KorvelSupportLinks::feedbackMail();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), KorvelSupportLinks::supportAddress());
    EXPECT_TRUE(isOpenableLink(mail, LinkOrigin::korvel));
    EXPECT_FALSE(isOpenableLink(mail, LinkOrigin::outside));
}

} // namespace
} // namespace korvel
