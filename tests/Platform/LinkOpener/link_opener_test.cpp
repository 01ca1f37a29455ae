#include "Platform/LinkOpener/LinkOpener.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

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

} // namespace
} // namespace korvel
