/*
 * Loads the recorder panel's QML into a real window, over a store reading a temporary folder and a
 * fake audio backend, and checks which parts are visible as the user moves from recording to the
 * list to one clip. Setup writes the clips and waits for the store to load; show() then builds the
 * view and hands it that store. The test acts through signals and methods called by name and polls
 * for each result, since the view may change later. QML warnings gathered along the way must be
 * none at the end.
 */
#include "Modules/Recorder/RecorderRecordingsModel.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/FakeVoiceAudio.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlError>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace korvel {
namespace {

// The recorder panel on its own in a window, over a store on a folder of two clips.
class RecorderView : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        // Connected before any component is created, so warnings raised while the QML loads are
        // caught as well.
        QObject::connect(&m_engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list)
                warnings << error.toString();
        });
        QDir().mkpath(folder());
        addClip(QStringLiteral("00000000-0000-4000-8000-0000000000A1"),
                RecorderTranscriptDocument{QStringLiteral("Budget review first."), std::nullopt});
        addClip(QStringLiteral("00000000-0000-4000-8000-0000000000B2"), std::nullopt);
        // Built only after both clips are on disk, so that its first load can find them.
        store = std::make_unique<VoiceRecorderStore>(audio, folder(),
                                                     [] { return std::make_unique<HistoryDatabase>(); });
        EXPECT_TRUE(test::pumpUntil([&] { return !store->isLoading(); }));
    }

    QString folder() const { return home.path() + QStringLiteral("/Recordings"); }
    // The file holds just the three bytes "m4a", so the length of 10 comes from the fake, keyed by
    // the same full path.
    void addClip(const QString& id, const std::optional<RecorderTranscriptDocument>& document)
    {
        const QString path = folder() + QLatin1Char('/') + id + QStringLiteral(".m4a");
        test::writeFile(path, "m4a");
        audio->durations[path] = 10;
        if (document)
            writeRecorderTranscript(*document, path);
    }

    void show()
    {
        QQmlComponent component(&m_engine);
        component.setData("import Korvel.Modules.Recorder\nRecorderModuleView { width: 360 }", QUrl());
        view.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        // The item exists before it has a store, so a binding that warns in that gap also fails
        // the final check on warnings.
        view->setProperty("store", QVariant::fromValue(static_cast<QObject*>(store.get())));
        // This sets the visual parent only; the unique_ptr still owns the item.
        view->setParentItem(window.contentItem());
        window.resize(360, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QList<QQuickItem*> all(const QString& name) const { return test::namedItems(view.get(), name); }
    QQuickItem* find(const char* name) const
    {
        const auto found = all(QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    }
    // isVisible() also takes hidden ancestors into account, so an item inside a hidden page does
    // not count as shown.
    bool shows(const char* name) const { return find(name) && find(name)->isVisible(); }

    // Members are destroyed in reverse order: the view goes before its window and engine, and this
    // list outlives the engine whose handler appends to it.
    QStringList warnings;
    test::TemporaryHome home;
    std::shared_ptr<test::FakeVoiceAudio> audio = std::make_shared<test::FakeVoiceAudio>();
    std::unique_ptr<VoiceRecorderStore> store;
    QQmlEngine m_engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(RecorderView, LoadsOnTheCaptureTabAndSwitchesToTheLibraryList)
{
    show();
    ASSERT_TRUE(test::pumpUntil([&] { return shows("capture"); }));
    EXPECT_FALSE(shows("library"));
    EXPECT_TRUE(shows("tabCapture"));
    EXPECT_TRUE(shows("tabLibrary"));
    EXPECT_FALSE(find("tabMeetings")) << "no meeting content, two tabs";
    EXPECT_EQ(find("statusText")->property("text").toString(), "Ready to record");
    QQuickItem* record = find("recordButton");
    ASSERT_TRUE(record && record->isVisible());
    EXPECT_TRUE(record->isEnabled());

    QMetaObject::invokeMethod(find("tabLibrary"), "clicked");
    ASSERT_TRUE(test::pumpUntil([&] { return shows("library"); }));
    EXPECT_FALSE(shows("capture"));
    ASSERT_TRUE(test::pumpUntil([&] { return all(QStringLiteral("recordingRow")).size() == 2; }));
    for (QQuickItem* row : all(QStringLiteral("recordingRow")))
        EXPECT_GT(row->height(), 0);

    auto* panel = view->property("panel").value<QObject*>();
    ASSERT_TRUE(panel);
    auto* rows = panel->property("rows").value<QAbstractItemModel*>();
    ASSERT_TRUE(rows);
    // The id is read from the first row, so the test does not depend on how the two clips are
    // sorted.
    const QString id = rows->index(0, 0).data(RecorderRecordingsModel::RecordingIdRole).toString();
    QMetaObject::invokeMethod(panel, "openRecording", Q_ARG(QString, id));
    ASSERT_TRUE(test::pumpUntil([&] { return shows("detail"); }));
    EXPECT_FALSE(shows("library"));
    EXPECT_EQ(view->property("openDetailId").toString(), id);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace korvel
