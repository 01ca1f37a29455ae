/*
 * Checks which links may be opened and what happens when opening fails. The first two tests put
 * tables of links through isOpenableLink alone, so nothing is started. The last one runs
 * DesktopLinkOpener against a shell script that stands in for the desktop's opener and leaves the
 * link it was given in a file beside itself. That test changes the environment of the process and
 * puts it back when it ends.
 */
#include "Platform/LinkOpener/DesktopLinkOpener.h"
#include "Platform/LinkOpener/LinkOpener.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>

namespace korvel {
namespace {

// Each link is judged twice, since the answer depends on where it comes from: the mailto link is
// refused from outside but passes when Korvel itself offers it. The upper-case scheme passes
// because QUrl lowers it while parsing.
TEST(LinkOpener, OnlyWebAndMeetingLinksLeaveFromOutside)
{
    struct Case {
        const char* link;
        bool fromOutside;
        bool fromKorvel;
    };
    const Case cases[] = {
        {"https://meet.example.com/abc-defg", true, true},
        {"http://example.com/join?id=1", true, true},
        {"HTTPS://Example.com/", true, true},
        {"zoommtg://zoom.us/join?confno=123", true, true},
        {"msteams:/l/meetup-join/19%3ameeting", true, true},
        {"mailto:feedback@example.com?subject=Korvel", false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"ssh://host.example.com", false, false},
        {"x-unknown-handler:run", false, false},
        {"https:///no-host", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const QUrl url(QString::fromUtf8(c.link));
        EXPECT_EQ(isOpenableLink(url, LinkOrigin::outside), c.fromOutside) << c.link;
        EXPECT_EQ(isOpenableLink(url, LinkOrigin::korvel), c.fromKorvel) << c.link;
    }
}

// The file scheme alone is not enough: a URL with no path and one that names a server are both
// refused.
TEST(LinkOpener, AListedFilePassesOnlyAsALocalFile)
{
    struct Case {
        QUrl url;
        bool passes;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(QStringLiteral("/home/someone/Report final.pdf")), true},
        {QUrl::fromLocalFile(QStringLiteral("/home/someone/folder")), true},
        {QUrl(QStringLiteral("https://example.com/report.pdf")), false},
        {QUrl(QStringLiteral("mailto:feedback@example.com")), false},
        {QUrl(QStringLiteral("smb://server/share/report.pdf")), false},
        {QUrl(QStringLiteral("file:")), false},
        {QUrl(QStringLiteral("file://server/share/report.pdf")), false},
        {QUrl(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOpenableLink(c.url, LinkOrigin::localFile), c.passes) << c.url.toString().toStdString();
}

// The desktop's opener program is handed the link as it is encoded: a link it finds no
// application for (xdg-open's status 3) is told as such once it ends. Without an opener and
// without a browser Qt knows, it is told at once; a refused link never reaches the opener. What
// is told comes after open() returns.
TEST(DesktopLinkOpener, TellsALinkThatNoApplicationOpens)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // printf '%s' adds no newline, so the file can be compared byte for byte with the encoded
    // link.
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.link\"\nexit 3\n");
    // Closed before it is run: the text must be on disk, and Linux refuses to execute a file that
    // is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Qt finds no browser: none named, none on the PATH.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(bin.filePath(QStringLiteral("empty"))));
    qunsetenv("BROWSER");
    // A failing ASSERT returns early, so the restoring hangs on leaving the scope.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        if (!browser.isEmpty())
            qputenv("BROWSER", browser);
    });

    // The space shows whether the link is handed over encoded: "a b" has to arrive as "a%20b".
    const QUrl link(QStringLiteral("https://example.org/a b?q=1"));
    const struct {
        const char* name;
        QString opener;
        QUrl url;
        bool answer;
        LinkFailure told;
    } cases[] = {
        {"no application", opener, link, true, LinkFailure::noApplication},
        {"refused", opener, QUrl(QStringLiteral("file:///etc/passwd")), false, LinkFailure::refused},
        {"no opener, no browser", QString(), link, false, LinkFailure::noApplication},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a link file behind, which would make the refused case after it
        // look as if the opener had run.
        QFile::remove(opener + QStringLiteral(".link"));
        std::optional<LinkFailure> told;
        DesktopLinkOpener links(c.opener);
        EXPECT_EQ(links.open(c.url, LinkOrigin::outside, [&](LinkFailure failure) { told = failure; }), c.answer);
        // Still empty here, or the failure would have been told from inside open().
        EXPECT_FALSE(told);
        ASSERT_TRUE(test::pumpUntil([&] { return told.has_value(); }));
        EXPECT_EQ(*told, c.told);
        QFile handed(opener + QStringLiteral(".link"));
        // An accepted link is told as failed only after the script has ended, so its file is
        // complete by now.
        if (c.answer) {
            ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
            EXPECT_EQ(handed.readAll(), link.toEncoded());
        } else {
            EXPECT_FALSE(handed.exists());
        }
    }
}

} // namespace
} // namespace korvel
