#include "Meetings/Model/MeetingNoteTemplate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <iterator>

using namespace korvel;

namespace korvel {
void PrintTo(MeetingNoteTemplate value, std::ostream* out) { *out << rawValue(value); }
} // namespace korvel

namespace {
using korvel::test::u;
} // namespace

TEST(NoteTemplateDetection, TitleTable)
{
    using T = MeetingNoteTemplate;
    struct Case {
        const char* title;
        T expected;
    };
    const Case cases[] = {
        {"Weekly 1:1", T::oneOnOne},
        {"1-on-1", T::oneOnOne},
        {"One on one", T::oneOnOne},
        {"1on1", T::oneOnOne},
        {"１対１", T::oneOnOne},           // full-width digits fold to 1対1
        {"Ann / Bo 1 / 1", T::oneOnOne},   // standalone expression with spaces
        {"Q1:12 review", T::general},      // digits belong to longer numbers
        {"Reunión individual", T::oneOnOne},
        {"Réunion individuelle", T::general},
        {"Vier-Augen-Gespräch", T::oneOnOne},
        {"Daily stand-up", T::standup},
        {"Stand\u2011up", T::standup},     // non-breaking hyphen
        {"Stand_up", T::standup},
        {"Standups", T::standup},
        {"Günlük toplantı", T::standup},   // dotless ı and the \p{L}* tail
        {"Customer interview", T::customer},
        {"Interview with candidate", T::interview},
        {"Entretien d’embauche", T::interview}, // curly apostrophe
        {"Weekly sync 面接", T::interview},
        {"Customer call 面接", T::interview},
        {"Sprint planning", T::planning},
        {"Q3 roadmap", T::planning},
        {"Produktplanung", T::planning},
        {"Product demo", T::customer},
        {"Sales", T::customer},
        {"Presales sync", T::general},
        {"", T::general},
        {"Sync", T::general},
        // Japanese, Korean and Chinese entries, including kana with voicing marks.
        {"デモ", T::customer},
        {"製品デモ会", T::customer},
        {"ﾃﾞﾓ", T::customer},             // half-width kana
        {"デイリー", T::standup},
        {"チームのスタンドアップ", T::standup},
        {"スプリント計画", T::planning},
        {"スプリント", T::planning},
        {"ワンオンワン", T::oneOnOne},
        {"스탠드업 회의", T::standup},
        {"킥오프", T::planning},
        {"데모", T::customer},
        {"고객 미팅", T::customer},
        {"每日例會", T::standup},
        {"一对一", T::oneOnOne},
        {"产品演示", T::customer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectNoteTemplate(u(c.title)), c.expected) << c.title;
}

TEST(NoteTemplateDetection, WorksOnOtherThreads)
{
    MeetingNoteTemplate result = MeetingNoteTemplate::automatic;
    QThread* thread = QThread::create([&] { result = detectNoteTemplate(u("デイリー")); });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_EQ(result, MeetingNoteTemplate::standup);
}

TEST(NoteTemplate, RawValuesAndDisplayNames)
{
    using T = MeetingNoteTemplate;
    struct Row {
        T value;
        const char* raw;  // stored in meeting files
        const char* name; // shown in the template menu
    };
    const Row rows[] = {
        {T::automatic, "automatic", "Automatic"}, {T::general, "general", "General"},
        {T::oneOnOne, "oneOnOne", "1:1"},         {T::standup, "standup", "Standup"},
        {T::interview, "interview", "Interview"}, {T::customer, "customer", "Customer call"},
        {T::planning, "planning", "Planning"},
    };
    // Every template has a row here: a new one needs its stored and shown names checked.
    for (T value : allCases<MeetingNoteTemplate>())
        EXPECT_EQ(std::count_if(std::begin(rows), std::end(rows), [&](const Row& row) { return row.value == value; }), 1)
            << rawString(value).toStdString();
    for (const Row& row : rows) {
        EXPECT_EQ(rawString(row.value), u(row.raw));
        EXPECT_EQ(displayName(row.value), u(row.name));
        EXPECT_EQ(enumFromRaw<MeetingNoteTemplate>(u(row.raw)), row.value);
    }
    EXPECT_FALSE(enumFromRaw<MeetingNoteTemplate>(u("retro")));
    EXPECT_FALSE(meetingNoteTemplateFromJson(Json(3)));
}
