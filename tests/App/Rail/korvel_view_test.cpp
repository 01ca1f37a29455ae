#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRailView.h"
#include "Meetings/Export/MeetingNotesRendering.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingHub.h"
#include "Modules/Media/MediaSpectrumStore.h"
#include "Shared/Catalog/KorvelModule.h"
#include "TestDoubles/FakeDesktopWindows.h"
#include "tests/App/Model/FakeStores.h"
#include "tests/App/Rail/RailFakes.h"
#include "tests/App/Rail/RailMeetings.h"
#include "tests/support/QuickItems.h"
#include "tests/support/SystemMeetingStoreParts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

#include <functional>

namespace korvel {
namespace {

// A spectrum capture that starts at once and passes on the frames the test sends.
class HandCapture final : public MediaSpectrumCapture {
public:
    explicit HandCapture(FrameCallback& sink) : m_sink(sink) {}
    void setOnFrame(FrameCallback onFrame) override { m_sink = std::move(onFrame); }
    void start(StartCompletion completion) override { completion(nullptr); }
    void stop(std::function<void()> stopped) override
    {
        m_sink = nullptr;
        if (stopped)
            stopped();
    }

private:
    FrameCallback& m_sink;
};

// The real spectrum store over a hand capture, for the fake media store to hand out.
struct SpectrumSource {
    MediaSpectrumCapture::FrameCallback sendFrame;
    MediaSpectrumStore spectrum{[this] { return std::make_unique<HandCapture>(sendFrame); }};
};

// The real rail window hosting the root view on the offscreen platform, over a rail of the
// fixture's model whose springs are stepped by hand. The media store hands out a real
// spectrum store; `liveActivity` builds the real activity model on the fake stores; `prepare`
// sets the factory up further before the model is built.
struct KorvelViewFixture : SpectrumSource, test::RailsFixture {
    explicit KorvelViewFixture(bool liveActivity = false, const std::function<void(test::FakeStoreFactory&)>& prepare = {})
        : RailsFixture([this, liveActivity, &prepare](test::FakeStoreFactory& stores) {
              stores.media.spectrumStore = &spectrum;
              stores.buildsActivity = liveActivity;
              if (prepare)
                  prepare(stores);
          })
    {
        preferences().update([](auto& v) { v.enabledIDs = {"calendar", "recorder", "notes", "media", "files"}; });
        server.connected = {test::screen("A", QRect(0, 0, 1512, 982), true)};
        rails->refreshDisplays(false);
        // The pointer rests on the rail's strip, so the rail stays as the test sets it.
        moveTo(QPointF(1512 - 20, 491));
        window = std::make_unique<KorvelPanel>(server);
        window->hostRootView(*model, state(), rail("A").presentation());
        rail("A").presentation().attach(window.get());
    }
    KorvelRailState& state() const { return rail("A").state(); }
    // Lets the springs settle and the view catch up.
    void settle()
    {
        for (int i = 0; i < 400; ++i) {
            advance(1.0 / 120);
            frames.fire();
        }
        QCoreApplication::processEvents();
    }
    QList<QQuickItem*> all(const QString& name) const
    {
        QList<QQuickItem*> out = test::namedItems(window->contentItem(), name);
        // A hidden rail's panels and strip are out of the window; they stay children of the view.
        if (QQuickItem* root = window->rootItem())
            for (QQuickItem* item : root->findChildren<QQuickItem*>(Qt::FindDirectChildrenOnly))
                if (!item->parentItem())
                    out.append(test::namedItems(item, name));
        return out;
    }
    ~KorvelViewFixture() { rail("A").presentation().attach(nullptr); }
    QQuickItem* find(const QString& name) const
    {
        const QList<QQuickItem*> found = all(name);
        return found.isEmpty() ? nullptr : found.front();
    }
    // The named item inside `within`, searched depth first.
    static QQuickItem* inside(QQuickItem* within, const QString& name)
    {
        if (!within)
            return nullptr;
        for (QQuickItem* child : within->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = inside(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* panel(const QString& moduleID) const
    {
        for (QQuickItem* candidate : all(QStringLiteral("modulePanel")))
            if (candidate->property("moduleID").toString() == moduleID)
                return candidate;
        return nullptr;
    }
    QQuickItem* shelfItem(const QString& moduleID) const
    {
        for (QQuickItem* item : all(QStringLiteral("shelfItem")))
            if (moduleOf(item).id == moduleID)
                return item;
        return nullptr;
    }
    // The catalogue row a rail item shows.
    static KorvelModule moduleOf(QQuickItem* item) { return item->property("module").value<KorvelModule>(); }
    std::unique_ptr<KorvelPanel> window;
};

// A focus loss Qt tells of while the panel's own activation is on its way is from before it,
// also while the window manager names no window active between the two; one told once
// another window is active is the user's, and the panel resigns.
TEST(KorvelPanelKeys, AFocusLossToldWhileTheActivationIsOnItsWayIsFromBeforeIt)
{
    const DesktopWindow editor{42, QStringLiteral("Editor"), 4242};
    const DesktopWindow browser{43, QStringLiteral("Browser"), 4343};
    const struct {
        const char* meanwhile;
        std::function<void(FakeDesktopWindows&)> activeThen;
        int resignations;
    } cases[] = {
        {"the editor still active", [](FakeDesktopWindows&) {}, 0},
        {"no window active", [](FakeDesktopWindows& windows) { windows.deactivate(); }, 0},
        {"the user went to the browser", [&](FakeDesktopWindows& windows) { windows.activateByUser(browser); }, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.meanwhile);
        test::FakeDisplayServer server;
        FakeDesktopWindows windows;
        windows.activatesOnRequest = false;
        windows.activateByUser(editor);
        KorvelPanel panel(server, nullptr, &windows);
        windows.open({panel.winId(), {}, 0});
        int resignations = 0;
        RailPanel::Callbacks callbacks;
        callbacks.resignedKey = [&] { ++resignations; };
        panel.setCallbacks(callbacks);
        panel.makeKey();
        ASSERT_EQ(windows.activationRequests, QList<std::uint64_t>{panel.winId()});
        each.activeThen(windows);
        QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(&panel, &lost);
        EXPECT_EQ(resignations, each.resignations);
    }
}

// The window manager still names active the panel of a Korvel that has ended, whose id the
// new panel got: the panel has not got the keys, and asks for them.
TEST(KorvelPanelKeys, AnActiveWindowLeftByAPanelThatHasGoneIsNotThisPanels)
{
    test::FakeDisplayServer server;
    FakeDesktopWindows windows;
    KorvelPanel panel(server, nullptr, &windows);
    windows.open({panel.winId(), QStringLiteral("Korvel"), 0});
    windows.leaveActiveName({panel.winId(), QStringLiteral("Korvel"), 4242});
    panel.makeKey();
    EXPECT_EQ(windows.activationRequests, QList<std::uint64_t>{panel.winId()});
}

TEST(KorvelView, LoadsWithOneItemPerModuleAndOpensAPanel)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    QQuickItem* strip = f.find(QStringLiteral("railStrip"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(f.all(QStringLiteral("shelfItem")).size(), 5);
    // Collapsed: the strip takes no input and is transparent.
    f.settle();
    EXPECT_FALSE(strip->isEnabled());
    EXPECT_DOUBLE_EQ(strip->opacity(), 0);

    f.state().reveal(false);
    f.settle();
    EXPECT_TRUE(strip->isEnabled());
    EXPECT_DOUBLE_EQ(strip->opacity(), 1);
    EXPECT_EQ(strip->property("tooltipText").toString(), QStringLiteral("Pull left to keep open"));

    f.state().open(QStringLiteral("notes"));
    f.settle();
    const QList<QQuickItem*> panels = f.all(QStringLiteral("modulePanel"));
    QQuickItem* notes = nullptr;
    for (QQuickItem* panel : panels)
        if (panel->isVisible())
            notes = panel;
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->property("moduleID").toString(), QStringLiteral("notes"));
    EXPECT_TRUE(notes->isEnabled());
    EXPECT_TRUE(notes->property("hasContent").toBool());
    EXPECT_EQ(strip->property("tooltipText").toString(), QString());
    // A panel's view is made when the panel first shows: the others have none yet.
    for (QQuickItem* panel : panels)
        EXPECT_EQ(panel->property("hasContent").toBool(), panel == notes) << panel->property("moduleID").toString().toStdString();

    // Every module's panel loads its own view; the back button closes the panel and
    // leaves the rail revealed.
    for (const QString& id : {QStringLiteral("calendar"), QStringLiteral("recorder"), QStringLiteral("media"),
                             QStringLiteral("files")}) {
        f.state().open(id);
        f.settle();
        QQuickItem* panel = nullptr;
        for (QQuickItem* candidate : f.all(QStringLiteral("modulePanel")))
            if (candidate->property("moduleID").toString() == id)
                panel = candidate;
        ASSERT_TRUE(panel) << id.toStdString();
        EXPECT_TRUE(panel->isVisible()) << id.toStdString();
        EXPECT_TRUE(panel->property("hasContent").toBool()) << id.toStdString();
    }
    // The capture module's view gets the Meetings tab.
    bool hostsMeetings = false;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        const QVariant content = item->property("meetingContent");
        hostsMeetings = hostsMeetings || (content.isValid() && !content.isNull() && content.value<QObject*>());
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(f.window->contentItem());
    EXPECT_TRUE(hostsMeetings);
    QQuickItem* back = nullptr;
    for (QQuickItem* button : f.all(QStringLiteral("panelBackButton")))
        if (button->isEnabled() && button->parentItem()->parentItem()->property("moduleID").toString() == "files")
            back = button;
    ASSERT_TRUE(back);
    QMetaObject::invokeMethod(back, "clicked");
    EXPECT_FALSE(f.state().selectedID().has_value());
    EXPECT_TRUE(f.state().isRevealed());

    // A reorder moves the modules' items: each keeps its panel with its loaded view.
    QQuickItem* notesPanel = f.panel(QStringLiteral("notes"));
    QQuickItem* notesItem = f.shelfItem(QStringLiteral("notes"));
    ASSERT_TRUE(notesPanel);
    ASSERT_TRUE(notesItem);
    const QStringList before = f.window->rootView()->moduleIDs();
    ASSERT_NE(before.first(), QStringLiteral("notes"));
    f.model->preferences().update([](KorvelPreferencesValues& values) {
        values.orderedIDs.move(values.orderedIDs.indexOf(QStringLiteral("notes")), 0);
    });
    f.settle();
    EXPECT_EQ(f.window->rootView()->moduleIDs().first(), QStringLiteral("notes"));
    EXPECT_EQ(f.panel(QStringLiteral("notes")), notesPanel);
    EXPECT_EQ(f.shelfItem(QStringLiteral("notes")), notesItem);
    EXPECT_TRUE(notesPanel->property("hasContent").toBool());
}

// Opens the capture module's Meetings tab and expands its first row.
void openFirstMeetingDetail(KorvelViewFixture& f)
{
    f.state().reveal(false);
    f.state().open(QStringLiteral("recorder"));
    f.settle();
    QMetaObject::invokeMethod(f.find(QStringLiteral("tabMeetings")), "clicked");
    QCoreApplication::processEvents();
    QQuickItem* row = f.find(QStringLiteral("meetingRow"));
    ASSERT_TRUE(row);
    QMetaObject::invokeMethod(row, "open");
    QCoreApplication::processEvents();
}

// Gives the store `meeting` alone and opens it as above.
void openMeetingDetail(KorvelViewFixture& f, const MeetingRecord& meeting)
{
    f.stores->meetings.setRecords({meeting});
    openFirstMeetingDetail(f);
}

TEST(KorvelView, TheMeetingsTabOpensARecordInItsDetailView)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    const MeetingRecord meeting = test::plannedMeeting();
    openMeetingDetail(f, meeting);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The expanded record's detail view, with its playback row, notes, checklist and topics.
    for (const char* piece : {"notesTab", "playButton", "overviewSection", "actionRow", "topicCard"}) {
        EXPECT_TRUE(test::pumpUntil([&] {
            QQuickItem* item = f.find(QString::fromLatin1(piece));
            return item && item->isVisible();
        })) << piece;
    }
    QQuickItem* actionText = f.find(QStringLiteral("actionText"));
    ASSERT_TRUE(actionText);
    EXPECT_EQ(actionText->property("text").toString(), QStringLiteral("Send the deck"));

    // The now-playing bar sits under the panel while the record plays.
    QQuickItem* bar = nullptr;
    for (QQuickItem* accessory : f.all(QStringLiteral("moduleAccessory")))
        if (accessory->parentItem()->property("moduleID").toString() == QStringLiteral("recorder"))
            bar = accessory;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height(), 0);
    f.stores->meetings.setPlaying(meeting.id, true);
    EXPECT_TRUE(test::pumpUntil([&] { return bar->height() > 0; }));
}

TEST(KorvelView, TheMediaPanelDrawsTheSpectrumBehindItsContent)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    const QList<QColor> palette(4, QColor(255, 40, 20));
    f.stores->media.setArtwork(QImage(8, 8, QImage::Format_RGB32), palette);
    f.state().reveal(false);
    f.state().open(QStringLiteral("media"));
    f.settle();
    QQuickItem* media = f.panel(QStringLiteral("media"));
    ASSERT_TRUE(media && media->isVisible());
    QQuickItem* backdrop = f.inside(media, QStringLiteral("spectrumBackdrop"));
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(media->childItems().front(), backdrop) << "behind the header and the content";
    EXPECT_EQ(backdrop->size(), media->size());
    auto* spectrumView = backdrop->property("item").value<QQuickItem*>();
    ASSERT_TRUE(spectrumView);
    EXPECT_TRUE(spectrumView->isVisible());
    EXPECT_EQ(spectrumView->size(), media->size());
    EXPECT_EQ(spectrumView->property("palette").value<QList<QColor>>(), palette);
    EXPECT_FALSE(spectrumView->property("isActive").toBool()) << "the spectrum does not run yet";

    // The store's frames reach the view, whose clock runs while the bands have energy.
    f.spectrum.start();
    ASSERT_TRUE(test::pumpUntil([&] { return bool(f.sendFrame); }));
    MediaSpectrumFrame frame;
    frame.bands.fill(0.95f);
    f.sendFrame(frame);
    EXPECT_TRUE(test::pumpUntil([&] { return spectrumView->property("isRendering").toBool(); }));
    EXPECT_EQ(spectrumView->property("bands").value<QList<qreal>>().value(0), qreal(0.95f));
    EXPECT_TRUE(spectrumView->property("isActive").toBool());
    f.spectrum.stop();
    EXPECT_TRUE(test::pumpUntil([&] { return !spectrumView->property("isRendering").toBool(); }, 30000))
        << "silence stops the clock";

    // No other module's panel has a background of its own.
    f.state().open(QStringLiteral("notes"));
    f.settle();
    QQuickItem* notesBackdrop = f.inside(f.panel(QStringLiteral("notes")), QStringLiteral("spectrumBackdrop"));
    ASSERT_TRUE(notesBackdrop);
    EXPECT_FALSE(notesBackdrop->property("item").value<QQuickItem*>());
}

TEST(KorvelView, TheMediaGlyphShowsTheArtworkAndGlowsInItsColours)
{
    KorvelViewFixture f(true);
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    test::FakeMediaStore& media = f.stores->media;
    media.setTitle(QStringLiteral("Song"));
    media.setPlaying(true);
    QImage cover(64, 48, QImage::Format_RGB32);
    cover.fill(QColor(250, 160, 20));
    const QList<QColor> palette{QColor(250, 160, 20), QColor(20, 90, 240), Qt::white, Qt::black};
    media.setArtwork(cover, palette);
    f.state().reveal(false);
    f.settle();

    QQuickItem* shelf = f.shelfItem(QStringLiteral("media"));
    ASSERT_TRUE(shelf);
    QQuickItem* glyph = f.inside(shelf, QStringLiteral("activityGlyph"));
    QQuickItem* glow = f.inside(shelf, QStringLiteral("glyphGlow"));
    ASSERT_TRUE(glyph && glow);
    EXPECT_EQ(glyph->property("mediaArtwork").toUrl().scheme(), QStringLiteral("image"));
    QQuickItem* artwork = f.inside(glyph, QStringLiteral("mediaArtwork"));
    ASSERT_TRUE(artwork);
    EXPECT_TRUE(test::pumpUntil([&] { return artwork->isVisible(); })) << "the provider served the artwork";
    EXPECT_EQ(artwork->property("sourceSize").toSize(), QSize(64, 48));
    EXPECT_EQ(artwork->width(), 27);
    EXPECT_EQ(glow->property("accent").value<QColor>(), palette[0]);
    EXPECT_EQ(glow->property("secondaryAccent").value<QColor>(), palette[1]);

    // A new cover replaces the old one.
    media.setArtwork(QImage(40, 30, QImage::Format_RGB32), palette);
    EXPECT_TRUE(test::pumpUntil([&] { return artwork->property("sourceSize").toSize() == QSize(40, 30); }));

    // Paused, the rail keeps no artwork (the track is not the notice); without artwork the
    // glow is the module's accent again.
    media.setPlaying(false);
    EXPECT_TRUE(test::pumpUntil([&] { return glyph->property("mediaArtwork").toUrl().isEmpty(); }));
    media.setPlaying(true);
    media.setArtwork(QImage(), {});
    EXPECT_TRUE(glyph->property("mediaArtwork").toUrl().isEmpty());
    const QColor accent = f.moduleOf(shelf).accent;
    EXPECT_EQ(glow->property("accent").value<QColor>(), accent);
    EXPECT_EQ(glow->property("secondaryAccent").value<QColor>(), accent);
}

// The recording glyphs' buttons reach the recording they show: the voice recorder's on its
// own glyph, the meeting's and the detected call's on the agenda's.
TEST(KorvelView, TheActivityGlyphsButtonsReachTheirRecording)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    f.state().reveal(false);
    f.settle();
    const auto press = [&](const QString& moduleID, const char* button) {
        QQuickItem* glyph = f.inside(f.shelfItem(moduleID), QStringLiteral("activityGlyph"));
        ASSERT_TRUE(glyph) << moduleID.toStdString();
        ASSERT_TRUE(QMetaObject::invokeMethod(glyph, button)) << button;
    };
    f.stores->log.clear();
    press(QStringLiteral("recorder"), "pause");
    press(QStringLiteral("recorder"), "stop");
    EXPECT_EQ(f.stores->log, (QStringList{QStringLiteral("recorder.togglePause"), QStringLiteral("recorder.stop")}));

    f.stores->meetings.calls.clear();
    press(QStringLiteral("calendar"), "pause");
    press(QStringLiteral("calendar"), "keepRecording");
    press(QStringLiteral("calendar"), "stop");
    press(QStringLiteral("calendar"), "recordCall");
    EXPECT_EQ(f.stores->meetings.calls, (QStringList{QStringLiteral("togglePause"), QStringLiteral("keepRecording"),
                                                     QStringLiteral("stop"), QStringLiteral("recordDetectedCall")}));
}

// Files another application drops on the rail reach the tray with their addresses.
TEST(KorvelView, FilesDroppedOnTheRailReachTheTray)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    f.state().reveal(false);
    f.settle();
    QQuickItem* shelf = f.shelfItem(QStringLiteral("files"));
    ASSERT_TRUE(shelf);
    const QPoint at = shelf->mapToScene(QPointF(shelf->width() / 2, shelf->height() / 2)).toPoint();
    QMimeData data;
    const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))};
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &drop);
    EXPECT_EQ(f.stores->tray.acceptCalls, 1);
    EXPECT_EQ(f.stores->tray.acceptedUrls, urls);
}

TEST(KorvelView, ANewPeekRisesInAsTheOldOneRisesAway)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    const auto layers = [&] {
        std::map<QString, QQuickItem*> shown;
        for (QQuickItem* layer : f.all(QStringLiteral("peekLayer")))
            if (layer->isVisible())
                shown[layer->property("moduleID").toString()] = layer;
        return shown;
    };
    const auto phase = [](QQuickItem* layer) { return layer->property("phase").toDouble(); };
    // How far below its place a layer is drawn, in points.
    const auto drop = [](QQuickItem* layer) { return layer->mapToItem(layer->parentItem(), QPointF()).y(); };

    f.stores->activity.setPeek(QStringLiteral("calendar"));
    f.rails->activityChanged();
    auto shown = layers();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(shown.contains(QStringLiteral("calendar")));
    QQuickItem* calendar = shown[QStringLiteral("calendar")];
    EXPECT_TRUE(test::pumpUntil([&] { return std::abs(phase(calendar)) < 0.01; }, 30000));

    f.stores->activity.setPeek(QStringLiteral("media"));
    f.rails->activityChanged();
    shown = layers();
    ASSERT_EQ(shown.size(), 2u) << "both are drawn while they change places";
    QQuickItem* media = shown[QStringLiteral("media")];
    ASSERT_TRUE(media);
    EXPECT_GT(drop(media), 9) << "the new peek starts 10 pt below";
    EXPECT_LT(media->opacity(), 0.1);
    EXPECT_TRUE(media->isEnabled());
    EXPECT_FALSE(calendar->isEnabled()) << "only the new peek takes clicks";

    EXPECT_TRUE(test::pumpUntil([&] { return drop(calendar) < -0.5; }, 30000)) << "the old peek moves up";
    EXPECT_NEAR(calendar->opacity(), 1 + phase(calendar), 1e-9);
    EXPECT_LT(drop(media), 9.5);
    EXPECT_NEAR(media->opacity(), 1 - phase(media), 1e-9);

    EXPECT_TRUE(test::pumpUntil([&] { return layers().size() == 1; }, 30000)) << "the old peek goes once it has left";
    EXPECT_TRUE(layers().contains(QStringLiteral("media")));
    EXPECT_TRUE(test::pumpUntil([&] { return std::abs(drop(media)) < 0.05; }, 30000)) << "the spring settles in place";
    EXPECT_NEAR(media->opacity(), 1, 0.005);
}

// The detail view the rail shows carries the options menu and the application's services:
// each item reaches the clipboard or the mail composer, and the export writes the shown
// meeting's notes, through a real meeting store over a temporary library, to the path the
// save dialog answered.
TEST(KorvelView, TheDetailViewsOptionsMenuCopiesSharesAndExports)
{
    QTemporaryDir library;
    const MeetingRecord meeting = test::plannedMeeting();
    ASSERT_TRUE(QDir().mkpath(meetingFolderPath(library.path(), meeting.id)));
    test::writeFile(meetingRecordPath(library.path(), meeting.id), encodeMeetingRecord(meeting));
    auto made = std::make_unique<MeetingHub>(test::systemMeetingStoreParts(library.path()));
    MeetingStore* store = made.get();
    KorvelViewFixture f(false, [&](test::FakeStoreFactory& stores) { stores.meetingsInstead = std::move(made); });
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    ASSERT_TRUE(test::pumpUntil([&] { return !store->list().isLoading() && store->list().records().size() == 1; }, 30000));
    openFirstMeetingDetail(f);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QQuickItem* button = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        button = f.find(QStringLiteral("optionsButton"));
        return button && button->isVisible();
    })) << "the playback row ends with the options menu";

    const auto trigger = [&](const char* name) {
        QMetaObject::invokeMethod(button, "clicked");
        QQuickItem* item = nullptr;
        EXPECT_TRUE(test::pumpUntil([&] {
            item = f.find(QString::fromLatin1(name));
            return item && item->isVisible() && item->isEnabled();
        })) << name;
        if (item)
            QMetaObject::invokeMethod(item, "triggered");
        QCoreApplication::processEvents();
    };
    test::RecordingDetailOutlets& outlets = f.stores->detailOutlets;
    trigger("copyNotesItem");
    EXPECT_TRUE(outlets.clipboardText().contains(QStringLiteral("Agreed on the plan")));
    trigger("copyTranscriptItem");
    EXPECT_TRUE(outlets.clipboardText().contains(QStringLiteral("We agreed on the plan")));
    trigger("shareNotesItem");
    ASSERT_EQ(outlets.drafts.size(), 1);
    EXPECT_EQ(outlets.drafts.front().subject, QStringLiteral("Plan"));
    EXPECT_TRUE(outlets.drafts.front().body.contains(QStringLiteral("Agreed on the plan")));

    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("Chosen name.md"));
    f.stores->saveFile.answer = chosen;
    trigger("exportItem");
    ASSERT_EQ(f.stores->saveFile.requests.size(), 1);
    EXPECT_TRUE(f.stores->saveFile.requests.front().proposedPath.endsWith(QStringLiteral("/Plan.md")));
    ASSERT_TRUE(test::pumpUntil([&] { return QFile::exists(chosen); }, 30000)) << "the export reaches the disk";
    // The shown meeting's notes with its transcript, as Markdown for a ".md" name.
    const QString written = QString::fromUtf8(test::readFile(chosen));
    EXPECT_EQ(written, meetingNotesMarkdown(store->list().records().first(), true, true));
    for (const char* part : {"Plan", "Agreed on the plan", "Send the deck", "We agreed on the plan"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(part))) << part;
    EXPECT_FALSE(store->recording().errorMessage());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("Chosen name.md")})
        << "no temporary file is left beside it";
}

} // namespace
} // namespace korvel
