/*
 * Checks the rules behind the transcript, the spelling correction and the options menu without
 * loading a view. The first tests call rule functions on hand-built segments and records, mostly
 * as tables of cases, and read rich text back through QTextDocument to see what a reader of the
 * HTML would. The OptionsMenu tests run the menu model over a detail model and a fake store, whose
 * list of calls shows what a menu action did. There show() puts a record in the store and then
 * gives its id to the detail model.
 */
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/MeetingOptionsMenuModel.h"
#include "Meetings/Detail/Spelling/MeetingSpellingCorrection.h"
#include "Meetings/Detail/Transcript/MeetingTranscriptModel.h"
#include "Meetings/Detail/Transcript/MeetingTranscriptRules.h"
#include "TestDoubles/FakeClipboard.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/ScriptedSaveFileChooser.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

namespace korvel {
namespace {

// Segments share one speaker and the system track, so a test varies id, text and time.
MeetingTranscriptSegment rulesSegment(const QString& id, const QString& text, double start, double end)
{
    return MeetingTranscriptSegment{id, QStringLiteral("speaker-1"), text, start, end, MeetingAudioTrack::system};
}

// Takes id, speaker, track and start from the first segment and end from the last. The list must
// not be empty, as front() and back() are called on it.
MeetingTranscriptTurn turnOf(QList<MeetingTranscriptSegment> segments)
{
    MeetingTranscriptTurn turn;
    turn.id = segments.front().id;
    turn.speakerID = segments.front().speakerID;
    turn.track = segments.front().track;
    turn.start = segments.front().start;
    turn.end = segments.back().end;
    // Moved last, because the fields above still read from the list.
    turn.segments = std::move(segments);
    return turn;
}

// One run of the rendered text; href is empty for text without a link.
struct Anchor {
    QString href;
    QString text;
    // Invalid when the run has no background, which is how a test tells a plain piece from the
    // highlighted one.
    QColor background;
};

// The anchors of rich text as Qt reads it, one per run of characters.
QList<Anchor> anchorsOf(const QString& html, QString* plain)
{
    QTextDocument document;
    // Parsing with Qt's own reader undoes the escaping, so the tests compare the text shown and
    // not the markup.
    document.setHtml(html);
    *plain = document.toPlainText();
    QList<Anchor> anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment is a stretch of text in one character format, and it can be smaller than a
        // piece of the turn.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A brush without a style still reports a colour, so the style is what tells whether a
            // background was set.
            const QColor background = format.background().style() == Qt::NoBrush ? QColor() : format.background().color();
            // Neighbours with the same link and background are joined, so a piece split into
            // several fragments still counts once. Text without links has an empty href throughout
            // and becomes a single entry, as the case without audio expects.
            if (!anchors.isEmpty() && anchors.back().href == format.anchorHref() && anchors.back().background == background)
                anchors.back().text += fragment.text();
            else
                anchors.append(Anchor{format.anchorHref(), fragment.text(), background});
        }
    }
    return anchors;
}

TEST(MeetingTurnText, EscapedPiecesWithOneSegmentLinkEachAndTheActiveOneHighlighted)
{
    // Holds a quote, angle brackets and a whole link, and serves as both id and text below. Put in
    // unescaped, it would end the href early or add a second link.
    const QString hostile = QStringLiteral("\"><a href=\"file:///etc/passwd\">x</a>");
    // The um segment is a filler: the clean wording leaves it out, so four segments give three
    // pieces, while the original wording gives four.
    const MeetingTranscriptTurn turn = turnOf({
        rulesSegment(QStringLiteral("Seg<1>&\""), QStringLiteral("Tom & Jerry <b>bold</b>"), 0, 2),
        rulesSegment(QStringLiteral("s2"), QStringLiteral("um"), 2, 3),
        rulesSegment(hostile, hostile, 3, 4),
        rulesSegment(QStringLiteral("s4"), QStringLiteral("'quoted' end"), 4, 5),
    });
    MeetingTurnTextStyle style;
    style.showsOriginal = false;
    style.localeIdentifier = QStringLiteral("en_US");
    style.linkColor = QColor(Qt::white);
    style.accent = QColor(255, 0, 0);

    // The space between two pieces belongs to the later one, inside its link. Links carry the id
    // percent-encoded, so Seg<1>&" becomes Seg%3C1%3E%26%22. In the active row s4 is piece 2,
    // counted from 0 with the filler gone.
    const struct {
        const char* name;
        bool hasAudio;
        bool original;
        std::optional<QString> active;
        QStringList texts;  // the pieces in order
        QStringList links;  // each piece's link; empty without
        int highlighted;    // the piece on the accent, -1 for none
    } cases[] = {
        {"clean with audio", true, false, std::nullopt,
         {QStringLiteral("Tom & Jerry <b>bold</b>"), u' ' + hostile, QStringLiteral(" 'quoted' end")},
         {QStringLiteral("korvel-segment://Seg%3C1%3E%26%22"),
          QStringLiteral("korvel-segment://%22%3E%3Ca%20href%3D%22file%3A%2F%2F%2Fetc%2Fpasswd%22%3Ex%3C%2Fa%3E"),
          QStringLiteral("korvel-segment://s4")},
         -1},
        {"original keeps the filler", true, true, std::nullopt,
         {QStringLiteral("Tom & Jerry <b>bold</b>"), QStringLiteral(" um"), u' ' + hostile, QStringLiteral(" 'quoted' end")},
         {QStringLiteral("korvel-segment://Seg%3C1%3E%26%22"), QStringLiteral("korvel-segment://s2"),
          QStringLiteral("korvel-segment://%22%3E%3Ca%20href%3D%22file%3A%2F%2F%2Fetc%2Fpasswd%22%3Ex%3C%2Fa%3E"),
          QStringLiteral("korvel-segment://s4")},
         -1},
        // Without links the pieces read as one run.
        {"no audio, no links", false, false, std::nullopt,
         {QStringLiteral("Tom & Jerry <b>bold</b> ") + hostile + QStringLiteral(" 'quoted' end")}, {QString()}, -1},
        {"the active segment", true, false, QStringLiteral("s4"),
         {QStringLiteral("Tom & Jerry <b>bold</b>"), u' ' + hostile, QStringLiteral(" 'quoted' end")},
         {QStringLiteral("korvel-segment://Seg%3C1%3E%26%22"),
          QStringLiteral("korvel-segment://%22%3E%3Ca%20href%3D%22file%3A%2F%2F%2Fetc%2Fpasswd%22%3Ex%3C%2Fa%3E"),
          QStringLiteral("korvel-segment://s4")},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        style.hasAudio = c.hasAudio;
        style.showsOriginal = c.original;
        style.activeSegmentID = c.active;
        QString plain;
        const QList<Anchor> anchors = anchorsOf(meetingTurnText(turn, style), &plain);
        // Joined without a separator, because the pieces already bring their own spaces.
        EXPECT_EQ(plain, c.texts.join(QString()));
        EXPECT_EQ(meetingTurnPlainText(turn, style), plain) << "Copy passage copies the text shown";
        // Stops here on a wrong count, since the loop indexes texts and links by anchor.
        ASSERT_EQ(anchors.size(), c.texts.size()) << plain.toStdString();
        for (qsizetype i = 0; i < anchors.size(); ++i) {
            EXPECT_EQ(anchors[i].text, c.texts[i]) << i;
            EXPECT_EQ(anchors[i].href, c.links[i]) << i;
            // The expected piece alone has a background; with -1 no index matches, so none may
            // have one.
            EXPECT_EQ(anchors[i].background.isValid(), i == c.highlighted) << i;
        }
        if (c.highlighted >= 0) {
            EXPECT_EQ(anchors[c.highlighted].background.rgb(), QColor(255, 0, 0).rgb());
            // The accent is blended at about 22 per cent; the tolerance allows for rounding of the
            // alpha.
            EXPECT_NEAR(anchors[c.highlighted].background.alphaF(), 0.22, 0.01);
        }
    }
}

TEST(MeetingTurnText, EmptyWordingsAddNothingNotEvenASpace)
{
    MeetingTurnTextStyle style;
    style.hasAudio = true;
    style.localeIdentifier = QStringLiteral("en_US");
    // Two fillers and an empty text surround Hello, so a space added for a dropped piece would
    // show at the front or the end.
    const MeetingTranscriptTurn turn = turnOf({rulesSegment(QStringLiteral("a"), QStringLiteral("um"), 0, 1),
                                               rulesSegment(QStringLiteral("b"), QString(), 1, 2),
                                               rulesSegment(QStringLiteral("c"), QStringLiteral("Hello"), 2, 3),
                                               rulesSegment(QStringLiteral("d"), QStringLiteral("uh"), 3, 4)});
    EXPECT_EQ(meetingTurnPlainText(turn, style), QStringLiteral("Hello"));
    QString plain;
    const QList<Anchor> anchors = anchorsOf(meetingTurnText(turn, style), &plain);
    ASSERT_EQ(anchors.size(), 1);
    EXPECT_EQ(anchors.front().href, QStringLiteral("korvel-segment://c"));
    // The fillers return, and the empty segment b still leaves one space and not two between um
    // and Hello.
    style.showsOriginal = true;
    EXPECT_EQ(meetingTurnPlainText(turn, style), QStringLiteral("um Hello uh"));
}

TEST(MeetingSegmentLink, HandlesOnlySegmentsOfTheMeetingAndSeeksOnlyWithAudioAndNothingRecording)
{
    MeetingRecord meeting;
    // An audio file name is what makes the record playable here; the silent copy below drops it.
    meeting.microphoneFile = kMeetingMicrophoneFileName;
    meeting.transcript = {rulesSegment(QStringLiteral("Seg-AbC"), QStringLiteral("one"), 12.5, 14),
                          rulesSegment(QStringLiteral("a b/c"), QStringLiteral("two"), 20, 21)};
    MeetingRecord silent = meeting;
    silent.microphoneFile.reset();
    // The handled column says that the link names a segment of the record, and seek says where
    // playback should go. Recording or missing audio takes away the seek but leaves the link
    // handled, while a wrong scheme or id gives neither. Ids are matched by case, so seg-abc does
    // not find Seg-AbC.
    const struct {
        const char* name;
        QString link;
        const MeetingRecord* record;
        bool recording;
        bool handled;
        std::optional<double> seek;
    } cases[] = {
        {"a segment with audio", meetingSegmentLink(QStringLiteral("Seg-AbC")), &meeting, false, true, 12.5},
        {"an encoded id", meetingSegmentLink(QStringLiteral("a b/c")), &meeting, false, true, 20.0},
        {"a mixed-case id keeps its case", QStringLiteral("korvel-segment://seg-abc"), &meeting, false, false, std::nullopt},
        {"an unknown id", meetingSegmentLink(QStringLiteral("missing")), &meeting, false, false, std::nullopt},
        {"an empty id", QStringLiteral("korvel-segment://"), &meeting, false, false, std::nullopt},
        {"a web link", QStringLiteral("https://example.com/Seg-AbC"), &meeting, false, false, std::nullopt},
        {"a file link", QStringLiteral("file:///etc/passwd"), &meeting, false, false, std::nullopt},
        {"another scheme's look-alike", QStringLiteral("korvel-segments://Seg-AbC"), &meeting, false, false, std::nullopt},
        {"while recording", meetingSegmentLink(QStringLiteral("Seg-AbC")), &meeting, true, true, std::nullopt},
        {"without audio", meetingSegmentLink(QStringLiteral("Seg-AbC")), &silent, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const MeetingSegmentLinkOutcome outcome = meetingSegmentLinkOutcome(c.link, *c.record, c.recording);
        EXPECT_EQ(outcome.handled, c.handled) << c.name;
        EXPECT_EQ(outcome.seekTo, c.seek) << c.name;
    }
}

TEST(MeetingTranscriptRows, MarksEmptyStatesAndTheActiveSegment)
{
    const MeetingTranscriptTurn turn = turnOf({rulesSegment(QStringLiteral("a"), QStringLiteral("x"), 10, 20)});
    // The turn runs from 10 to 20 and a bookmark counts up to one second outside it, ends
    // included: 9 and 21 are in, 8.99 and 21.01 are out.
    const struct {
        double time;
        bool marked;
    } bookmarks[] = {{8.99, false}, {9, true}, {15, true}, {21, true}, {21.01, false}};
    for (const auto& b : bookmarks)
        EXPECT_EQ(meetingTurnIsMarked(turn, {MeetingBookmark{QUuid::createUuid(), b.time}}), b.marked) << b.time;

    // The transcript stays empty throughout, so status and audio file alone choose the text. While
    // summarizing there is no message; once ready, a saved audio file changes the wording.
    MeetingRecord meeting;
    meeting.status = MeetingStatus::summarizing;
    EXPECT_EQ(meetingTranscriptEmptyText(meeting), QString());
    meeting.status = MeetingStatus::ready;
    EXPECT_EQ(meetingTranscriptEmptyText(meeting), QStringLiteral("No transcript was saved for this meeting."));
    meeting.systemFile = kMeetingSystemFileName;
    EXPECT_EQ(meetingTranscriptEmptyText(meeting),
              QStringLiteral("No transcript yet. Your audio is saved and ready to play."));

    const QUuid id = QUuid::createUuid();
    const QString a = QStringLiteral("a");
    // The braces hold whether there is audio, the meeting that plays and the segment being played;
    // the row's own meeting and segment follow. All have to agree, and each line below breaks one
    // of them.
    EXPECT_TRUE(meetingSegmentIsActive({true, id, a}, id, a));
    EXPECT_FALSE(meetingSegmentIsActive({false, id, a}, id, a)) << "no audio";
    EXPECT_FALSE(meetingSegmentIsActive({true, QUuid::createUuid(), a}, id, a)) << "another meeting plays";
    EXPECT_FALSE(meetingSegmentIsActive({true, std::nullopt, a}, id, a)) << "nothing plays";
    EXPECT_FALSE(meetingSegmentIsActive({true, id, std::nullopt}, id, a)) << "in a gap";
    EXPECT_FALSE(meetingSegmentIsActive({true, id, QStringLiteral("b")}, id, a));
}

TEST(MeetingSpellingCorrection, WordsOnceEachInOrderAtMostForty)
{
    QStringList many;
    // The letter comes from i % 26 and the number of x from i / 26, so no two words are alike: 1
    // gives wbx, 26 gives waxx and 41 gives wpxx.
    for (int i = 1; i <= 41; ++i)
        many.append(QStringLiteral("w%1").arg(QChar(u'a' + (i % 26))) + QString(i / 26 + 1, u'x'));
    QStringList firstForty = many.mid(0, 40);
    // Repeats are found without regard to case and across texts, and the first spelling is kept.
    // The 41 words are split after 20 to show that the limit spans texts: wpxx is the 41st and
    // falls away, and the closing wbx repeats the first. Punctuation goes from the ends of a word
    // but stays inside v1.5.
    const struct {
        const char* name;
        QStringList texts;
        QStringList words;
    } cases[] = {
        {"case-only repeats", {QStringLiteral("Hello hello HELLO world.")}, {QStringLiteral("Hello"), QStringLiteral("world")}},
        {"41 distinct words", {many.mid(0, 20).join(u' '), many.mid(20).join(u' ') + QStringLiteral(" w") + many[0].mid(1)},
         firstForty},
        {"numbers, punctuation and later segments",
         {QStringLiteral("Ship 2 builds, v1.5 by Q3!"), QStringLiteral("ship 2 more — 2024")},
         {QStringLiteral("Ship"), QStringLiteral("2"), QStringLiteral("builds"), QStringLiteral("v1.5"),
          QStringLiteral("by"), QStringLiteral("Q3"), QStringLiteral("more"), QStringLiteral("2024")}},
        {"nothing", {QString(), QStringLiteral(" … ")}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeetingSpellingCorrection::words(c.texts), c.words) << c.name;
}

TEST(MeetingSpellingCorrection, PairValidityAndTheForm)
{
    // A pair needs something other than spaces and tabs on both sides, and two different
    // spellings. They are compared as typed, so kuper and " Kuper" both differ from Kuper.
    const struct {
        const char* heard;
        const char* term;
        bool valid;
    } pairs[] = {
        {"cooper", "Kuper", true},   {"kuper", "Kuper", true},   {"  ", "Kuper", false}, {"\t", "Kuper", false},
        {"Kuper", "Kuper", false},   {"Kuper", " ", false},      {"", "", false},        {" Kuper", "Kuper", true},
        {"\n", "Kuper", true}, // only spaces and tabs are trimmed; the store trims newlines
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(MeetingSpellingCorrection::isValidPair(QString::fromUtf8(p.heard), QString::fromUtf8(p.term)), p.valid)
            << p.heard << "|" << p.term;
    }

    MemoryUserDefaults defaults;
    MeetingSpellingCorrectionForm form;
    form.setDefaults(&defaults);
    EXPECT_TRUE(form.remember()) << "remembers by default";
    QStringList saved;
    // Writes each signal as one string, with remember as 1 or 0, so the test sees both how often
    // it came and what it carried.
    QObject::connect(&form, &MeetingSpellingCorrectionForm::saved, [&](const QString& h, const QString& t, bool r) {
        saved << QStringLiteral("%1|%2|%3").arg(h, t).arg(r);
    });
    form.choose(QStringLiteral("Cooper"));
    EXPECT_EQ(form.heard(), QStringLiteral("Cooper"));
    EXPECT_EQ(form.term(), QStringLiteral("Cooper")) << "an empty \"Should be\" takes the word";
    form.save();
    EXPECT_TRUE(saved.isEmpty()) << "the same spelling twice";
    form.setTerm(QStringLiteral("Kuper "));
    form.choose(QStringLiteral("Coopers"));
    EXPECT_EQ(form.term(), QStringLiteral("Kuper ")) << "a filled \"Should be\" stays";
    // The choice goes to the defaults at once, before save() is called.
    form.setRemember(false);
    EXPECT_EQ(defaults.boolValue(kMeetingSpellingRememberKey), false);
    form.save();
    EXPECT_EQ(saved, QStringList{QStringLiteral("Coopers|Kuper |0")}) << "untrimmed, with the choice";
}

// The options menu over a fake store: which items show and work.
class OptionsMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The title appears in the fake store's calls, so the tests below expect Plan in them.
        base.event.title = QStringLiteral("Plan");
        base.status = MeetingStatus::ready;
        base.noteTemplate = MeetingNoteTemplate::standup;
        base.summary = MeetingSummary{};
        base.summary->overview = {MeetingInsight{QStringLiteral("o"), QStringLiteral("Ship it"), {}}};
        base.transcript = {rulesSegment(QStringLiteral("s1"), QStringLiteral("Ship it"), 0, 3)};
        detail.setDefaults(&defaults);
        detail.setServices(&services);
        detail.setStore(&store);
        menu.setDetail(&detail);
    }
    // Replaces the store's records with this one, then points the detail model at it.
    void show(const MeetingRecord& record)
    {
        store.setRecords({record});
        detail.setMeetingId(meetingIDText(record.id));
    }

    // Sends nothing and keeps each draft, so a test can read what the menu handed over.
    struct NoMail final : EmailComposer {
        void compose(const EmailDraft& draft) override { drafts.append(draft); }
        QList<EmailDraft> drafts;
    };

    // A ready meeting with notes and a transcript; tests that need another one change a copy.
    MeetingRecord base;
    QStringList log;
    test::FakeMeetingStore store{log};
    MemoryUserDefaults defaults;
    FakeClipboard clipboard;
    NoMail mail;
    test::ScriptedSaveFileChooser saveFile;
    MeetingDetailServices services{clipboard, mail, saveFile};
    MeetingDetailModel detail;
    MeetingOptionsMenuModel menu;
};

TEST_F(OptionsMenu, ShowsAndEnablesItemsByNotesTranscriptAndTheStore)
{
    // Each row names the whole expected state. Summarizing turns off the sixth flag, recording the
    // sixth and seventh, and deletion the fourth, sixth and seventh. These three rows also set
    // store.regenerates to false themselves.
    const struct {
        const char* name;
        std::function<void(MeetingRecord&)> change;
        MeetingOptionsMenuState state;
    } cases[] = {
        {"everything", [](MeetingRecord&) {}, {true, true, true, true, true, true, true, {}}},
        {"no notes", [](MeetingRecord& r) { r.summary.reset(); }, {false, true, true, true, true, true, true, {}}},
        {"no transcript", [](MeetingRecord& r) { r.transcript.clear(); }, {true, false, false, true, false, true, true, {}}},
        {"summarizing",
         [this](MeetingRecord& r) {
             r.status = MeetingStatus::summarizing;
             store.regenerates = false;
         },
         {true, true, true, true, true, false, true, {}}},
        {"recording",
         [this](MeetingRecord& r) {
             store.active = r.id;
             store.regenerates = false;
         },
         {true, true, true, true, true, false, false, {}}},
        {"being deleted",
         [this](MeetingRecord& r) {
             store.deleting = {r.id};
             store.regenerates = false;
         },
         {true, true, true, false, true, false, false, {}}},
    };
    for (const auto& c : cases) {
        // Some rows change the shared store, so it is put back before each one.
        store.regenerates = true;
        store.active.reset();
        store.deleting.clear();
        MeetingRecord record = base;
        // A fresh id gives the detail model a different meeting on each row.
        record.id = QUuid::createUuid();
        // Runs after the id is set, because the recording and deletion rows copy r.id into the
        // store.
        c.change(record);
        show(record);
        EXPECT_EQ(meetingOptionsMenuState(record, store), c.state) << c.name;
        EXPECT_EQ(menu.canDelete(), c.state.canDelete) << c.name;
    }
}

TEST_F(OptionsMenu, RewriteStylesCarryTheCheckAndTheCurrentOneRegeneratesToo)
{
    show(base);
    const MeetingNoteTemplatesModel& styles = *menu.noteTemplates();
    // Checks that the model keeps the QAbstractItemModel contract and aborts on a breach, so it is
    // attached before the rows are read.
    QAbstractItemModelTester tester(menu.noteTemplates(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(styles.count(), 7);
    QStringList titles;
    for (int row = 0; row < styles.count(); ++row) {
        titles << styles.value(row, "title").toString();
        // The base record uses the standup template, so the check belongs on that row and on no
        // other.
        EXPECT_EQ(styles.value(row, "isCurrent").toBool(), titles.back() == QLatin1String("Standup"));
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Automatic"), QStringLiteral("General"), QStringLiteral("1:1"),
                                   QStringLiteral("Standup"), QStringLiteral("Interview"), QStringLiteral("Customer call"),
                                   QStringLiteral("Planning")}));
    // Row 3 is Standup, the current style, and still regenerates; row 0 is Automatic.
    menu.rewrite(3);
    menu.rewrite(0);
    store.regenerates = false;
    // General is chosen while the store does not allow it, so the list below holds two calls and
    // not three.
    menu.rewrite(1);
    EXPECT_EQ(store.calls, (QStringList{QStringLiteral("regenerateNotes Plan standup"),
                                        QStringLiteral("regenerateNotes Plan automatic")}));
}

// While notes cannot be written, the styles say why and choosing one changes nothing.
TEST_F(OptionsMenu, RewriteWaitsForTheLanguageModelAndSaysWhy)
{
    // Answers with whatever current holds, so the test can change the state while the menu is in
    // use.
    struct Notes final : MeetingNotesAvailability {
        MeetingIntelligence current = MeetingIntelligence::available;
        MeetingIntelligence state() const override { return current; }
        QString serverAddress() const override { return u"http://127.0.0.1:11434/v1"_qs; }
        void openSettings() override {}
    } notes;
    services.setNotesAvailability(&notes);
    show(base);
    const struct {
        MeetingIntelligence state;
        const char* says;
    } cases[] = {
        {MeetingIntelligence::unavailable, "No language-model server answered"},
        {MeetingIntelligence::noModel, "The language-model server has no model"},
        {MeetingIntelligence::modelNotReady, "The language model is getting ready"},
        {MeetingIntelligence::notEnabled, "Turn on the language model for meeting notes"},
    };
    for (const auto& c : cases) {
        notes.current = c.state;
        // A blocked rewrite is still offered: canRewrite stays true and the text gives the reason.
        EXPECT_TRUE(menu.canRewrite()) << c.says;
        EXPECT_EQ(menu.rewriteBlockedText(), QString::fromUtf8(c.says));
        menu.rewrite(3);
    }
    EXPECT_TRUE(store.calls.isEmpty()) << "nothing is saved or started";

    // The meeting is not shown again after this change, so the menu has to pick up the new state
    // by itself.
    notes.current = MeetingIntelligence::available;
    EXPECT_EQ(menu.rewriteBlockedText(), QString());
    menu.rewrite(1);
    EXPECT_EQ(store.calls, QStringList{u"regenerateNotes Plan general"_qs});
}

TEST_F(OptionsMenu, DeleteOnlyAsksAndSpellingFromTheMenuClosesOnSaveAndCancel)
{
    show(base);
    menu.requestDelete();
    EXPECT_TRUE(detail.confirmDelete());
    EXPECT_TRUE(store.calls.isEmpty()) << "nothing is deleted before the confirmation";

    // Sets the spelling turn first, so that beginSpelling has something to clear.
    detail.setSpellingTurnID(QStringLiteral("s1"));
    menu.beginSpelling();
    EXPECT_TRUE(detail.correctsSpellingFromMenu());
    EXPECT_TRUE(detail.spellingTurnID().isEmpty()) << "one popover at a time";
    menu.cancelSpelling();
    EXPECT_FALSE(detail.correctsSpellingFromMenu());
    EXPECT_TRUE(store.calls.isEmpty());
    // Cancelling left no call, so the one call expected below comes from this second round.
    menu.beginSpelling();
    menu.saveSpelling(QStringLiteral("Ship"), QStringLiteral("Shipp"), true);
    EXPECT_FALSE(detail.correctsSpellingFromMenu());
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("correctSpelling Plan [Ship] [Shipp] remember")});
}

TEST_F(OptionsMenu, CopiesReplaceTheClipboardAndShareSubjectFallsBackToMeetingNotes)
{
    show(base);
    // An image and old text are there first; if copying merely added to them, image/png would
    // still be listed.
    clipboard.offer({{QStringLiteral("image/png"), QByteArray("png")}, {kPlainTextMimeType, QByteArray("old")}});
    menu.copyTranscript();
    EXPECT_EQ(clipboard.types(), QStringList{kPlainTextMimeType});
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("Ship it")));
    menu.copyNotes();
    // Notes are offered as both plain text and Markdown, while the transcript is plain text alone.
    EXPECT_EQ(clipboard.types(), (QStringList{kPlainTextMimeType, kMarkdownClipboardType}));

    for (const auto& [title, subject] : {std::pair{QString(), QStringLiteral("Meeting notes")},
                                         std::pair{QStringLiteral("Plan"), QStringLiteral("Plan")}}) {
        EXPECT_EQ(meetingShareSubject(title), subject);
    }
    MeetingRecord untitled = base;
    untitled.event.title.clear();
    show(untitled);
    menu.shareNotes();
    ASSERT_EQ(mail.drafts.size(), 1);
    EXPECT_EQ(mail.drafts.front().subject, QStringLiteral("Meeting notes"));
    // The setting is not touched in this test, so the true here is the default for attribution.
    EXPECT_EQ(mail.drafts.front().body, meetingNotesEmail(untitled, true).body);
}

TEST_F(OptionsMenu, ExportAsksWhereWithTheTitleAndWritesOnlyTheMeetingStillShown)
{
    MeetingRecord record = base;
    // A slash cannot stand in a file name, so the proposed name has a dash, while the store's call
    // keeps the title as it is.
    record.event.title = QStringLiteral("Plans 2/3");
    show(record);
    // This path differs from the proposal in name and ending, and has to reach the store
    // unchanged.
    saveFile.answer = QStringLiteral("/tmp/Plans.TXT");
    menu.exportNotes();
    ASSERT_EQ(saveFile.requests.size(), 1);
    EXPECT_EQ(QFileInfo(saveFile.requests.front().proposedPath).fileName(), QStringLiteral("Plans 2-3.md"));
    EXPECT_EQ(saveFile.requests.front().nameFilters,
              (QStringList{QStringLiteral("Markdown (*.md)"), QStringLiteral("Plain text (*.txt)"),
                           QStringLiteral("All files (*)")}));
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("exportNotes Plans 2/3 /tmp/Plans.TXT")});

    // Cancelled, or the meeting gone or replaced while the dialog was open: nothing is written.
    store.calls.clear();
    // An answer without a value is a cancelled dialog.
    saveFile.answer.reset();
    menu.exportNotes();
    // Holds the answer back until answerPending, so the dialog is still open when the meeting
    // changes.
    saveFile.answersAtOnce = false;
    menu.exportNotes();
    MeetingRecord other = base;
    other.id = QUuid::createUuid();
    // The store now has the other meeting alone, so the late path belongs to one that is neither
    // stored nor shown.
    show(other);
    saveFile.answerPending(QStringLiteral("/tmp/late.md"));
    EXPECT_TRUE(store.calls.isEmpty()) << store.calls.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace korvel
