/*
 * Drives the settings pages as a user would: each test loads a QML view into a real window, clicks
 * its controls or emits their signals, then checks the items on show and what reached the settings
 * file or a test double. The SettingsPage fixture owns the chain from a temporary file through
 * JsonFileUserDefaults and KorvelPreferences to the controller the views bind to. RecordingSound,
 * RecordingHaptics and ScriptedService stand in for the hardware and the login-item service. A
 * test calls load first, looks items up by object name, and calls settle after a change that
 * rebuilds rows.
 */
#include "Core/KorvelError.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/Sound/SoundOutput.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/Pages/KorvelFeedbackPreview.h"
#include "Settings/Pages/KorvelSpeechModelStatus.h"
#include "Shared/Feedback/KorvelFeedback.h"
#include "Shared/LoginItem/AutostartLoginItem.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include "tests/Settings/Pages/SampleCatalogue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace korvel {
namespace {

class RecordingSound final : public SoundOutput {
public:
    // Keeps the volume of every call, so a test sees both how often a sound was played and how
    // loud; the samples are ignored.
    void play(PcmSound, double volume) override { volumes.push_back(volume); }
    std::vector<double> volumes;
};

class RecordingHaptics final : public HapticPerformer {
public:
    // Notes the pattern without touching a device, so the length of the list tells whether a click
    // got through.
    void perform(Pattern pattern) override { performed.push_back(pattern); }
    std::vector<Pattern> performed;
};

// One page of the settings module in a window, on a real settings file.
class SettingsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The window is wider than the 528 given to a page in load, so a page fits across it.
        // Clicks are sent to window positions, so a control has to lie within these bounds to be
        // reached.
        window.resize(584, 900);
        window.show();
        // Waiting for exposure comes before any load, because load waits for a frame and an
        // unexposed window need not draw one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // The page goes first: it may still hold raw pointers to the row components that the next
        // line deletes.
        page.reset();
        components.clear();
    }

    // Loads `source` (a view of Korvel.Settings.Pages) with the given properties; a page's
    // controller is the settings controller unless given.
    QQuickItem* load(const QByteArray& source, QVariantMap properties = {})
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Korvel.Settings\nimport Korvel.Settings.Pages\n" + source, QUrl());
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The login-item tests pass a KorvelLoginItemController under the same name, so the
        // default must not overwrite it.
        if (!properties.contains("controller"))
            properties.insert("controller", QVariant::fromValue(&controller));
        properties.insert("width", 528);
        // A page's groups sit still only while their page is the current one.
        const QString key = properties.take("key").toString();
        // The page has to be current before it is created; selecting it afterwards would start a
        // page change, and the groups would be moving while the test clicks. The key is taken out
        // of the properties above, so it is not set as an initial property here.
        if (!key.isEmpty())
            controller.select(key);
        // The new page is created before reset deletes the old one, and item pointers from an
        // earlier load are dangling after this line. The initial properties are in place before
        // the bindings are first evaluated. The component is local to load, but the created item
        // outlives it.
        page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        EXPECT_TRUE(page) << component.errorString().toStdString();
        if (page)
            page->setParentItem(window.contentItem());
        // As the settings view does: the page learns its key once loaded.
        if (page && !key.isEmpty())
            page->setProperty("key", key);
        // Laid out and drawn once, so clicks land where the items show.
        EXPECT_TRUE(test::nextFrame(window));
        return page.get();
    }
    // A component of one 44 pt row named `name`, as a host passes hosted content.
    QVariant row(const QString& name)
    {
        // The QVariant carries a raw pointer, so the fixture keeps the component alive in
        // components. Growing that vector moves the unique_ptrs, not the components, so earlier
        // pointers stay valid. The name is pasted into QML source and must not contain a quote.
        auto component = std::make_unique<QQmlComponent>(&engine);
        component->setData(QStringLiteral("import QtQuick\nItem { objectName: \"%1\"; height: 44 }").arg(name).toUtf8(),
                           QUrl());
        components.push_back(std::move(component));
        return QVariant::fromValue(components.back().get());
    }

    // Lets rebuilt rows replace the old ones.
    void settle()
    {
        // The posted calls run before the frame is awaited, so that the frame already shows their
        // result.
        test::deliverPostedCalls();
        EXPECT_TRUE(test::nextFrame(window));
    }
    // Includes hidden items, which lets a test check that a group exists but is not shown. It
    // searches the loaded page, not the whole window.
    QList<QQuickItem*> all(const QString& name) const { return test::namedItems(page.get(), name); }
    // isVisible also takes the parents into account, so an item inside a hidden group is left out
    // even if its own flag is on.
    QList<QQuickItem*> visible(const QString& name) const
    {
        QList<QQuickItem*> out;
        for (QQuickItem* item : all(name))
            if (item->isVisible())
                out << item;
        return out;
    }
    // Fails the test unless exactly one such item is on show. With none it returns null, which
    // click reports; with several it returns the first.
    QQuickItem* one(const QString& name) const
    {
        const auto items = visible(name);
        EXPECT_EQ(items.size(), 1) << name.toStdString();
        return items.value(0);
    }
    // The fraction picks the point across the width: 0.5 is the middle, 0.99 lies just inside the
    // right end and 0.02 just inside the left. The assertion leaves this helper only, and the test
    // that called it goes on.
    void click(QQuickItem* item, double fraction = 0.5)
    {
        ASSERT_TRUE(item);
        const QPointF point = item->mapToScene(QPointF(item->width() * fraction, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, point.toPoint());
    }
    // The preferences as the settings file holds them.
    Json stored()
    {
        // Flushing first makes sure the file is compared in its latest state. Without stored
        // preferences the result is an empty Json, so a lookup of a field does not match an
        // expected value.
        defaults->flush();
        const Json file = Json::parse(test::readFile(path).toStdString());
        return file.contains(KorvelPreferences::storageKey) ? file[KorvelPreferences::storageKey] : Json();
    }

    // The order of these members matters: each of path, defaults, preferences and controller is
    // built from the one before it, and destruction runs the other way. The engine and the page
    // come after the controller, so the views are gone before the objects they bind to.
    QTemporaryDir folder;
    QString path = folder.filePath("defaults.json");
    std::unique_ptr<JsonFileUserDefaults> defaults = std::make_unique<JsonFileUserDefaults>(path);
    KorvelPreferences preferences{*defaults};
    KorvelSettingsController controller{&preferences, test::sampleCatalogue(), [] { return false; }};
    QQmlEngine engine;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQmlComponent>> components;
    std::unique_ptr<QQuickItem> page;
};

TEST_F(SettingsPage, ActivityGroupsKeepTheirSlotsAndHostedRowsTheirSeparators)
{
    load("KorvelActivityPage {}", {{"key", "Activity"}, {"markMomentShortcutContent", row("markRow")}});
    // The group is found among all items because it is hidden, not absent. The frames below show
    // why: the other groups keep their indices 1 and 3, and index 0 is merely missing until
    // startup content arrives.
    EXPECT_FALSE(all("startupGroup").value(0)->isVisible()) << "no launch-at-login content";
    EXPECT_TRUE(one("markRow"));
    EXPECT_TRUE(visible("keyboardSeparator").isEmpty()) << "a lone mark-moment row has no separator";
    EXPECT_TRUE(controller.surfaceFrames().contains({"Activity", 1}));
    EXPECT_TRUE(controller.surfaceFrames().contains({"Activity", 3}));
    EXPECT_FALSE(controller.surfaceFrames().contains({"Activity", 0}));

    load("KorvelActivityPage {}", {{"key", "Activity"},
                                    {"loginItemContent", row("loginRow")},
                                                       {"clipboardShortcutContent", row("clipboardRow")},
                                                       {"meetingSearchShortcutContent", row("searchRow")},
                                                       {"markMomentShortcutContent", row("markRow")}});
    EXPECT_TRUE(one("loginRow"));
    // Three hosted rows make two separators, one before meeting search and one before mark moment.
    EXPECT_EQ(visible("keyboardSeparator").size(), 2);
    EXPECT_TRUE(controller.surfaceFrames().contains({"Activity", 0}));

    // Six peek rows, the last without a separator; they follow a reorder at once.
    const auto ids = [&] {
        QStringList out;
        for (QQuickItem* item : all("peekRow"))
            out << item->property("moduleID").toString();
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{"calendar", "recorder", "media", "files", "clipboard", "reminders"}));
    EXPECT_EQ(visible("peekSeparator").size(), 5);
    // The order is changed behind the view's back, through the preferences. Notes and calculator
    // are in it but have no peek row, so six of the eight ids come back.
    preferences.update([](KorvelPreferencesValues& v) {
        v.orderedIDs = {"reminders", "notes", "calendar", "calculator", "files", "clipboard", "media", "recorder"};
    });
    settle();
    EXPECT_EQ(ids(), (QStringList{"reminders", "calendar", "files", "clipboard", "media", "recorder"}));
}

TEST_F(SettingsPage, ActivityControlsWriteTheSettingsFile)
{
    load("KorvelActivityPage {}", {{"key", "Activity"}});
    // Index 5 is reminders, the sixth row in the default order.
    QQuickItem* reminders = all("peekMenu").value(5);
    ASSERT_TRUE(reminders);
    EXPECT_EQ(reminders->property("currentTitle").toString(), "Briefly") << "no entry reads as brief";
    EXPECT_EQ(reminders->property("accessibleLabel").toString(), "REMINDERS peek");
    // Emits the menu's signal directly, so the test does not depend on opening a popup and hitting
    // an entry.
    QMetaObject::invokeMethod(reminders, "picked", Q_ARG(QString, "off"));
    settle();
    EXPECT_EQ(stored()["peekPolicies"]["reminders"], "off");
    // The menu is looked up again, since the rows may have been rebuilt and the pointer from above
    // may no longer be valid.
    EXPECT_EQ(all("peekMenu").value(5)->property("currentTitle").toString(), "Off");

    // Clicking the right end of the "Brief peek" slider stores its maximum; the read-out follows.
    QQuickItem* slider = all("settingsSlider").value(0);
    // A click a little short of the end is enough, because the value snaps to the nearest whole
    // second and is held at 15.
    click(slider, 0.99);
    EXPECT_EQ(stored()["peekDuration"], 15.0);
    EXPECT_EQ(all("sliderReadout").value(0)->property("text").toString(), "15");
    // The playback delay shows one digit.
    EXPECT_EQ(all("sliderReadout").value(2)->property("text").toString(), "2.0");
}

TEST_F(SettingsPage, FeedbackPreviewsFollowTheirSwitchesAndTheChimeReadsTheValuesAtTheClick)
{
    RecordingSound sound;
    RecordingHaptics haptics;
    KorvelFeedback feedback(sound, haptics);
    KorvelFeedbackPreview preview(feedback, preferences);
    load("KorvelFeedbackPage {}", {{"key", "Feedback"}, {"feedback", QVariant::fromValue(&preview)}});

    const auto switches = all("hapticSwitch");
    const auto previews = all("hapticPreview");
    ASSERT_EQ(switches.size(), 4);
    ASSERT_EQ(previews.size(), 4);
    // The indices follow the order of hapticRows: reveal, stretch threshold, pin, unpin.
    click(switches[2]); // Pin off
    const Json stored = this->stored();
    EXPECT_EQ(stored["haptics"], Json::parse(R"(["reveal","stretchThreshold","unpin"])"));
    EXPECT_FALSE(previews[2]->isEnabled());
    EXPECT_TRUE(previews[3]->isEnabled());

    click(previews[2]);
    EXPECT_TRUE(haptics.performed.empty()) << "a disabled preview ignores clicks";
    click(previews[1]);
    // The list holds exactly one pattern, so this also shows that the earlier click on the
    // disabled preview left nothing behind.
    EXPECT_EQ(haptics.performed, std::vector{HapticPerformer::Pattern::levelChange});

    // The chime preview plays even with the meeting sound off, at the volume set now.
    ASSERT_FALSE(preferences.meetingSoundEnabled());
    QQuickItem* volume = one("volumeRow");
    click(all("settingsSlider").value(0), 0.02);
    EXPECT_EQ(this->stored()["meetingVolume"], 0.0);
    // A value between whole percents separates the two uses: the read-out rounds to 46, while the
    // chime has to play at 0.456. It is also set after the page was loaded, so a volume remembered
    // from loading would fail here.
    preferences.update([](KorvelPreferencesValues& v) { v.meetingVolume = 0.456; });
    EXPECT_EQ(test::namedItems(volume, "sliderReadout").value(0)->property("text").toString(), "46");
    click(one("chimePreview"));
    EXPECT_EQ(sound.volumes, std::vector{0.456});
}

TEST_F(SettingsPage, SpeechControlsWriteTheirFieldsAndTheStatusOffersTheDownloadOnlyWhenPossible)
{
    int downloads = 0;
    KorvelSpeechModelStatus status(RecorderSpeechModelState::checking(), [&] { ++downloads; });
    // One supported locale plus the system entry makes the two menu options checked below; the
    // stored "xx-YY" is shown as the title but adds no option.
    controller.setSupportedLocales({"en-US"});
    preferences.update([](KorvelPreferencesValues& v) { v.transcriptionLanguage = "xx-YY"; });
    // The status is declared as a property of the page's root, and the hosted component reads it
    // through the id speech. That way load can set it like the other initial properties.
    load("KorvelSpeechPage { id: speech\n"
         "  property var status\n"
         "  transcriptionContent: Component { KorvelTranscriptionSettings { status: speech.status } } }",
         {{"key", "Speech"}, {"status", QVariant::fromValue(&status)}});

    EXPECT_FALSE(all("meetingsGroup").value(0)->isVisible()) << "no meeting settings content";
    QQuickItem* language = one("languageMenu");
    EXPECT_EQ(language->property("currentTitle").toString(), "xx-YY") << "an unknown identifier stays";
    EXPECT_EQ(language->property("options").value<QJSValue>().property("length").toInt(), 2);
    QMetaObject::invokeMethod(language, "picked", Q_ARG(QString, "en-US"));
    EXPECT_EQ(stored()["transcriptionLanguage"], "en-US");
    EXPECT_EQ(language->property("currentTitle").toString(), "English (United States)");

    click(one("autoTranscribeSwitch"));
    // Transcription is on by default, so a single click stores false.
    EXPECT_EQ(stored()["recorderAutoTranscribe"], false);

    EXPECT_EQ(one("speechModelText")->property("text").toString(), "Checking this computer's speech model…");
    EXPECT_TRUE(visible("downloadLanguageModel").isEmpty());
    status.setState(RecorderSpeechModelState::downloadRequired("en-US"));
    click(one("downloadLanguageModel"));
    // The callback just counts and leaves the state alone, so the button stays until the test sets
    // the next state.
    EXPECT_EQ(downloads, 1);
    status.setState(RecorderSpeechModelState::failed("No space left"));
    EXPECT_TRUE(visible("downloadLanguageModel").isEmpty());
    EXPECT_EQ(one("speechModelText")->property("text").toString(), "No space left");
}

// A login-item service whose answers the test sets.
class ScriptedService final : public LoginItemService {
public:
    // Public, so a test can change the state outside the controller, as a system setting would;
    // the controller is told with refresh.
    Status current = Status::notRegistered;
    QString failure; // thrown by the next register
    int registrations = 0, settingsOpened = 0;
    Status status() const override { return current; }
    void registerItem() override
    {
        ++registrations;
        // std::exchange empties the message as it throws, so one failure is used up by one attempt
        // and the next succeeds. The throw also skips the line that sets enabled, leaving the
        // status as it was.
        if (!failure.isEmpty())
            throw KorvelError(std::exchange(failure, {}));
        current = Status::enabled;
    }
    void unregisterItem() override { current = Status::notRegistered; }
    void openSettings() override { ++settingsOpened; }
};

constexpr char kLoginView[] = "KorvelLoginItemSettings { }";

TEST_F(SettingsPage, LoginItemAwaitingApprovalLeadsToTheSettings)
{
    MemoryUserDefaults memory;
    ScriptedService service;
    service.current = LoginItemService::Status::requiresApproval;
    KorvelLoginItemController login(memory, service);
    // Cast to QObject* because the view receives its controller as a plain object here, in place
    // of the fixture's settings controller. No key is given, so no settings page is selected.
    load(kLoginView, {{"controller", QVariant::fromValue<QObject*>(&login)}});

    EXPECT_FALSE(one("loginItemSwitch")->property("checked").toBool());
    ASSERT_TRUE(one("loginItemApproval"));
    // While approval is pending, a click on the switch opens the system settings and must not
    // register the item again, hence the count of 0 registrations.
    click(one("loginItemSwitch"));
    EXPECT_EQ(service.settingsOpened, 1);
    EXPECT_EQ(service.registrations, 0);
    click(one("loginItemOpenSettings"));
    EXPECT_EQ(service.settingsOpened, 2);
    EXPECT_FALSE(one("loginItemSwitch")->property("checked").toBool()) << "off until the item is enabled";

    service.current = LoginItemService::Status::enabled;
    // The status changed outside the controller, so it has to be asked to read it again before the
    // view can follow.
    login.refresh();
    EXPECT_TRUE(one("loginItemSwitch")->property("checked").toBool());
    EXPECT_TRUE(visible("loginItemApproval").isEmpty());
}

TEST_F(SettingsPage, LoginItemFailureShowsUntilTheNextAttemptAndTheSwitchShowsTheRealState)
{
    MemoryUserDefaults memory;
    ScriptedService service;
    service.failure = "Couldn't save the autostart entry.";
    KorvelLoginItemController login(memory, service);
    load(kLoginView, {{"controller", QVariant::fromValue<QObject*>(&login)}});
    EXPECT_TRUE(visible("loginItemApproval").isEmpty());
    EXPECT_TRUE(visible("loginItemError").isEmpty());

    click(one("loginItemSwitch"));
    EXPECT_EQ(service.registrations, 1);
    ASSERT_TRUE(one("loginItemError"));
    EXPECT_EQ(one("loginItemErrorText")->property("text").toString(), "Couldn't save the autostart entry.");
    EXPECT_FALSE(one("loginItemSwitch")->property("checked").toBool()) << "the status, not the request";

    // The message was used up by the first attempt, so this one succeeds and the status becomes
    // enabled.
    click(one("loginItemSwitch"));
    EXPECT_TRUE(visible("loginItemError").isEmpty()) << "the next attempt clears it";
    EXPECT_TRUE(one("loginItemSwitch")->property("checked").toBool());

    service.failure = "Again.";
    service.current = LoginItemService::Status::notFound;
    // Brings the switch back to an item that is not enabled, so the next click registers and meets
    // the second failure; unregisterItem has no failure to throw.
    login.refresh();
    click(one("loginItemSwitch"));
    ASSERT_TRUE(one("loginItemError"));
    login.refresh();
    EXPECT_TRUE(visible("loginItemError").isEmpty()) << "reopening the window clears it";
}

TEST_F(SettingsPage, TheSwitchAddsAndRemovesTheAutostartEntry)
{
    // The home is set up before AutostartLoginItem is built, and the executable lies inside it.
    // This test uses the real login item, so the entry is checked as a file on disk instead of
    // through a counter.
    test::TemporaryHome home;
    MemoryUserDefaults memory;
    const QString executable = home.path() + "/bin/korvel";
    test::writeFile(executable, "#!/bin/sh\n");
    AutostartLoginItem item(executable);
    KorvelLoginItemController login(memory, item);
    load(kLoginView, {{"controller", QVariant::fromValue<QObject*>(&login)}});

    click(one("loginItemSwitch"));
    EXPECT_TRUE(QFile::exists(item.entryPath()));
    EXPECT_TRUE(one("loginItemSwitch")->property("checked").toBool());
    click(one("loginItemSwitch"));
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_FALSE(one("loginItemSwitch")->property("checked").toBool());
}

} // namespace
} // namespace korvel
