/*
 * Shares a meeting's notes through the options menu and checks what reaches the mail portal, or
 * the mailto link used when there is no portal. The fixture wires a store, settings and services
 * into the detail model, and the detail model into the menu. The tests pump events until the
 * request or the link has arrived before they compare it.
 */
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/MeetingOptionsMenuModel.h"
#include "Meetings/Export/MeetingNotesRendering.h"
#include "Meetings/Export/MeetingNotesSharing.h"
#include "TestDoubles/FakeClipboard.h"
#include "tests/Platform/Email/FakeEmailPortal.h"
#include "tests/Platform/Email/RecordingLinks.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/ScriptedSaveFileChooser.h"
#include "tests/support/TestSupport.h"
#include "Platform/Email/PortalEmailComposer.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::RecordingLinks;

// "Share notes…" through the desktop's mail portal on the test session bus.
class ShareNotes : public ::testing::Test {
protected:
    void SetUp() override
    {
        record.status = MeetingStatus::ready;
        record.summary = MeetingSummary{};
        record.summary->overview = {MeetingInsight{QStringLiteral("o"), QStringLiteral("Ship on Friday"), {}}};
        store.setRecords({record});
        detail.setDefaults(&defaults);
        detail.setServices(&services);
        detail.setStore(&store);
        detail.setMeetingId(meetingIDText(record.id));
        menu.setDetail(&detail);
    }

    MeetingRecord record;
    QStringList log;
    test::FakeMeetingStore store{log};
    MemoryUserDefaults defaults;
    FakeClipboard clipboard;
    RecordingLinks links;
    PortalEmailComposer composer{links};
    test::ScriptedSaveFileChooser saveFile;
    // Built from clipboard, composer and saveFile, so those members have to be declared above it.
    MeetingDetailServices services{clipboard, composer, saveFile};
    MeetingDetailModel detail;
    MeetingOptionsMenuModel menu;
};

TEST_F(ShareNotes, ThePortalGetsTheSubjectAndTheBodyPerTheAttributionSetting)
{
    // Lives in this test alone, so the next one runs without a portal.
    test::FakeEmailPortal portal;
    ASSERT_TRUE(portal.isRegistered()) << "needs the test session bus";
    for (const bool attribution : {true, false}) {
        // The setting changes between two shares of one record, so it has to be read at each
        // share; request 0 has attribution, request 1 does not.
        defaults.setBool(kMeetingShareAttributionKey, attribution);
        menu.shareNotes();
    }
    ASSERT_TRUE(test::pumpUntil([&] { return portal.requests().size() == 2; }));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(portal.requests()[i].subject, QStringLiteral("Meeting notes")) << "an untitled meeting";
        EXPECT_EQ(portal.requests()[i].body, meetingNotesPlainText(record, false, i == 0));
        EXPECT_TRUE(portal.requests()[i].body.contains(QStringLiteral("Ship on Friday")));
    }
    // Without this, the body checks would also pass if the setting changed nothing in the text.
    EXPECT_NE(portal.requests()[0].body, portal.requests()[1].body);
    // Lets a late fallback arrive before the check that no link was opened.
    test::deliverPostedCalls();
    EXPECT_TRUE(links.opened.isEmpty());
}

TEST_F(ShareNotes, WithoutAPortalTheMailtoLinkCarriesTheSameSubjectAndBody)
{
    menu.shareNotes();
    ASSERT_TRUE(test::pumpUntil([&] { return !links.opened.isEmpty(); }));
    // The setting is untouched here, so the last true shows that attribution is on by default.
    EXPECT_EQ(links.opened, QList<QUrl>{mailtoLink({QStringLiteral("Meeting notes"), meetingNotesPlainText(record, false, true)})});
}

} // namespace
} // namespace korvel
