/*
 * Checks what KorvelClipboardPasting does with each outcome of a paste, using a real
 * ClipboardPasteController over fake windows and a fake clipboard. A paste first asks for the
 * copy, then looks up the rail and has it finish its interaction, and the controller sends the key
 * to the window that was active. One log takes the copy, the rail's calls, the guidance signal and
 * failure messages, so their order can be compared, while sent keys are counted apart. Nothing
 * moves on until a test advances the manual scheduler.
 */
#include "App/Shell/KorvelClipboardPasting.h"
#include "TestDoubles/FakeClipboard.h"
#include "TestDoubles/FakeDesktopWindows.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace korvel {
namespace {

const DesktopWindow kEditor{10, QStringLiteral("Gedit"), 100, true, false};

// The callbacks capture this, so a fixture must stay where it was built. The pasting object is
// declared after the controller it refers to and is therefore destroyed before it.
struct PastingFixture {
    FakeDesktopWindows windows;
    FakeClipboard clipboard;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    // Read when the callbacks run, so a test can change them after construction. The editor is a
    // constructor argument instead, because it is activated before the controller exists.
    bool trusted = true, copies = true, railExists = true;
    QStringList log;
    std::unique_ptr<ClipboardPasteController> controller;
    std::unique_ptr<KorvelClipboardPasting> pasting;
    TimerHandle copying;

    explicit PastingFixture(bool editorOpen = true)
    {
        if (editorOpen)
            windows.activateByUser(kEditor);
        controller = std::make_unique<ClipboardPasteController>(windows, clipboard, 4242, [this] { return trusted; },
                                                                clock, scheduler);
        KorvelClipboardPasting::Parts parts;
        // The content is read off the main thread: the copy ends a moment after it is asked for.
        parts.copy = [this](const ClipboardEntry&, std::function<void(bool)> done) {
            // Logged when the copy is asked for, so a copy that fails later still leaves this
            // line.
            log << QStringLiteral("copy");
            copying = scheduler.after(std::chrono::milliseconds(10), [this, done] {
                // The text is offered before done runs, so the clipboard already holds the entry
                // when the paste goes on. A failed copy leaves the clipboard as it was.
                if (copies)
                    clipboard.offerText(QStringLiteral("entry"));
                done(copies);
            });
        };
        parts.changeCount = [this] { return clipboard.changeCount(); };
        parts.rail = [this](const QString&) -> std::optional<KorvelClipboardPasting::Rail> {
            if (!railExists)
                return std::nullopt;
            return KorvelClipboardPasting::Rail{[this] { log << QStringLiteral("finish interaction"); },
                                                [this] { log << QStringLiteral("show clipboard"); },
                                                [] { return true; }};
        };
        parts.permissionListName = [] { return QStringLiteral("Accessibility"); };
        pasting = std::make_unique<KorvelClipboardPasting>(*controller, parts);
        QObject::connect(pasting.get(), &KorvelClipboardPasting::accessibilityRequired,
                         [this] { log << QStringLiteral("guidance"); });
        QObject::connect(pasting.get(), &KorvelClipboardPasting::failed,
                         [this](const QString& message) { log << message; });
    }
};

TEST(KorvelClipboardPasting, RoutesEachOutcome)
{
    struct Case {
        const char* name;
        std::function<void(PastingFixture&)> setUp;
        bool editorOpen;
        QStringList log;
        int keysSent;
    };
    const Case cases[] = {
        {"pasted", [](PastingFixture&) {}, true, {QStringLiteral("copy"), QStringLiteral("finish interaction")}, 1},
        {"copy fails", [](PastingFixture& f) { f.copies = false; }, true, {QStringLiteral("copy")}, 0},
        {"no rail", [](PastingFixture& f) { f.railExists = false; }, true, {QStringLiteral("copy")}, 0},
        {"no permission", [](PastingFixture& f) { f.trusted = false; }, true,
         {QStringLiteral("copy"), QStringLiteral("finish interaction"), QStringLiteral("guidance")}, 0},
        {"no destination", [](PastingFixture&) {}, false,
         {QStringLiteral("copy"), QStringLiteral("Copied. Open the app you want to paste into, then try again."),
          QStringLiteral("show clipboard")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PastingFixture f(c.editorOpen);
        c.setUp(f);
        f.pasting->paste(ClipboardEntry{}, QStringLiteral("rail"));
        // Well past the 10 ms of the copy, which leaves the controller time to finish as well.
        f.scheduler.advance(std::chrono::milliseconds(200));
        EXPECT_EQ(f.log, c.log);
        EXPECT_EQ(f.windows.sentKeys.size(), c.keysSent);
        // Holds for failures too: a paste still marked as running would make the next one be
        // dropped.
        EXPECT_FALSE(f.pasting->isPasting());
    }
}

TEST(KorvelClipboardPasting, SecondPasteWhileOneRunsIsDropped)
{
    PastingFixture f;
    f.pasting->paste(ClipboardEntry{}, QStringLiteral("rail"));
    // No time has passed since the first paste, so its copy is still pending.
    f.pasting->paste(ClipboardEntry{}, QStringLiteral("rail"));
    f.scheduler.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(f.log.count(QStringLiteral("copy")), 1);
    EXPECT_EQ(f.windows.sentKeys.size(), 1);

    // While the copy is still being read, a second paste is dropped too, and a cancel ends the
    // paste once the copy is done, with no key sent.
    f.pasting->paste(ClipboardEntry{}, QStringLiteral("rail"));
    f.pasting->paste(ClipboardEntry{}, QStringLiteral("rail"));
    EXPECT_TRUE(f.pasting->isPasting());
    // Comes before the 10 ms of the copy are over, so the cancel has to be remembered until done
    // is called.
    f.pasting->cancel();
    f.scheduler.advance(std::chrono::milliseconds(200));
    // One copy from the first paste and one from this pair; the number of keys stays at 1.
    EXPECT_EQ(f.log.count(QStringLiteral("copy")), 2);
    EXPECT_FALSE(f.pasting->isPasting());
    EXPECT_EQ(f.windows.sentKeys.size(), 1);

    // Held modifiers keep the key from being sent, which leaves the paste waiting after its copy.
    f.windows.modifiersHeld = true;
    f.pasting->paste(ClipboardEntry{}, QStringLiteral("rail"));
    // Just enough to end the copy, so this cancel meets a later stage than the one above: the rail
    // has already finished its interaction.
    f.scheduler.advance(std::chrono::milliseconds(10));
    f.pasting->cancel();
    f.scheduler.advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(f.pasting->isPasting());
    EXPECT_EQ(f.windows.sentKeys.size(), 1) << "a cancelled paste sends nothing and reports nothing";
    // No failure message or guidance follows the rail's line, so the cancel stayed silent.
    EXPECT_EQ(f.log.last(), QStringLiteral("finish interaction"));
}

} // namespace
} // namespace korvel
