/*
 * Checks which folders may include what, where concrete backends may be included, declared and
 * built, and that the real source tree keeps to it. Each rule set is run twice: over the real
 * tree, which must give nothing, and over a temporary tree with planted files that break or keep
 * the rules. The planted files have a fixed layout, so the expected line numbers follow from it. A
 * case with an empty reason, or with its flag false, must not be reported, which guards against
 * rules that forbid too much.
 */
#include "tests/Layering/BackendConstructions.h"
#include "tests/Layering/FailureLines.h"
#include "tests/Layering/LayeringRules.h"
#include "tests/Layering/PlantedFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

using namespace korvel::layering;
namespace fs = std::filesystem;

namespace {

// Copies the source tree without its build and hidden folders.
void copySources(const fs::path& from, const fs::path& to)
{
    // The iterator gives a folder before its contents, so the target folder exists by the time a
    // file is copied into it.
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.front() == '.' || name.rfind("build", 0) == 0)) {
            // Without this call the loop would skip the folder itself but still step into it on
            // the next increment.
            it.disable_recursion_pending();
            continue;
        }
        const fs::path target = to / fs::relative(it->path(), from);
        if (it->is_directory())
            fs::create_directories(target);
        else if (it->is_regular_file())
            fs::copy_file(it->path(), target);
    }
}

void writeSource(const fs::path& root, const std::string& file, const std::string& include)
{
    plant(root, file, "#pragma once\n// A file of the layering test.\n\n#include " + include + "\n");
}

} // namespace

TEST(Layering, TheTreeKeepsItsLayers)
{
    const auto violations = findViolations(KORVEL_SOURCE_DIR, projectRules());
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(Layering, EachRuleNamesTheFileAndTheIncludeThatBreaksIt)
{
    // `reason` is a part of the rule's message, long enough to tell which rule was broken and not
    // just that one was.
    struct Case {
        std::string file;
        std::string include;
        std::string reason; // empty: the include is allowed there
    };
    // Most forbidden includes have an allowed partner that differs only in the including folder:
    // <sqlite3.h> is refused in Modules/Clipboard and accepted in Storage. A file name must not
    // occur twice, since findings are matched to cases by file.
    const Case cases[] = {
        {"Core/Text/BadCore.h", "\"Meetings/Model/MeetingRecord.h\"", "Core includes no other folder of the project"},
        {"Meetings/Store/BadStore.cpp", "\"App/Model/KorvelModel.h\"", "nothing below App/ includes it"},
        {"Settings/Korvlets/BadKorvlets.h", "\"App/Model/KorvelCatalog.h\"", "a window includes nothing of App/"},
        {"Onboarding/BadGuide.cpp", "\"App/Shell/KorvelSettingsFlow.h\"", "a window includes nothing of App/"},
        {"Updates/BadUpdates.cpp", "\"App/KorvelApp.h\"", "a window includes nothing of App/"},
        {"Permissions/BadPermissions.cpp", "\"App/Rail/KorvelRails.h\"", "a window includes nothing of App/"},
        {"Shared/Feedback/BadFeedback.cpp", "\"App/Model/KorvelModel.h\"", "nothing below App/ includes it"},
        {"Shared/Preferences/BadPreferences.h", "\"Settings/KorvelSettingsController.h\"", "nothing below them includes a window"},
        {"Modules/Notes/BadWindow.cpp", "\"Onboarding/KorvelOnboardingGuide.h\"", "nothing below them includes a window"},
        {"Meetings/Store/BadShared.cpp", "\"Shared/Preferences/KorvelPreferences.h\"", "include nothing of it"},
        {"Settings/GoodPreferences.cpp", "\"Shared/Preferences/KorvelPreferences.h\"", ""},
        {"Onboarding/GoodCatalog.h", "\"Shared/Catalog/KorvletDescriptor.h\"", ""},
        {"Shared/Feedback/GoodSound.cpp", "\"Platform/Sound/SoundOutput.h\"", ""},
        {"App/Shell/GoodShell.cpp", "\"Settings/KorvelSettingsController.h\"", ""},
        {"Onboarding/BadRules.cpp", "\"Settings/Pages/ActivityPageRules.h\"", "a window includes nothing of another window"},
        {"Onboarding/BadGate.cpp", "\"Updates/KorvelUpdateController.h\"", "a window includes nothing of another window"},
        {"Updates/BadSettings.h", "\"Settings/KorvelSettingsController.h\"", "a window includes nothing of another window"},
        {"Settings/Pages/BadUpdates.cpp", "\"Updates/KorvelUpdateController.h\"", "a window includes nothing of another window"},
        {"Permissions/BadGuide.cpp", "\"Onboarding/KorvelOnboardingState.h\"", "a window includes nothing of another window"},
        {"Settings/Pages/GoodOwnWindow.cpp", "\"Settings/KorvelSettingsController.h\"", ""},
        {"Updates/WhatsNew/GoodOwnWindow.cpp", "\"Updates/KorvelUpdateController.h\"", ""},
        {"Modules/Clipboard/BadClipboard.cpp", "<sqlite3.h>", "only the library that wraps SQLite and its tests include it"},
        {"Meetings/Capture/BadCapture.cpp", "<pulse/simple.h>", "wraps the sound server's library and its tests"},
        {"App/BadApp.cpp", "<unicode/ubrk.h>", "wraps ICU (Core/Text, Core/Locale) and its tests"},
        {"Modules/Media/BadMedia.cpp", "<systemd/sd-bus.h>", "wraps D-Bus and the journal and its tests"},
        {"Rendering/BadRendering.cpp", "<X11/Xlib.h>", "wraps X11/XCB and its tests"},
        {"Rendering/Design/BadDesign.h", "\"Modules/Calendar/CalendarStore.h\"", "the design layer uses no feature"},
        {"Modules/Notes/BadNotes.cpp", "<QDBusConnection>", "wraps Qt D-Bus and its tests"},
        {"tests/Meetings/BadTest.cpp", "<sndfile.h>", "wraps libsndfile and its tests"},
        {"Meetings/BadFfmpeg.cpp", "<libswresample/swresample.h>", "wraps FFmpeg and its tests"},
        {"Modules/BadLanguage.cpp", "<cld2/public/compact_lang_det.h>", "wraps CLD2 and its tests"},
        {"MediaBridge/BadBridge.cpp", "\"Core/Json.h\"", "the KorvelMedia bridge links nothing of Korvel"},
        {"Modules/Media/BadMediaBridge.cpp", "\"MediaBridge/KorvelMedia.h\"", "only through its line protocol"},
        {"Modules/Clipboard/BadDouble.cpp", "\"TestDoubles/FakeClipboard.h\"", "never the application"},
        {"tools/ViewGallery/GoodDouble.cpp", "\"TestDoubles/FakeClipboard.h\"", ""},
        {"Storage/GoodStorage.cpp", "<sqlite3.h>", ""},
        {"Platform/PulseAudio/GoodPulse.cpp", "<pulse/simple.h>", ""},
        {"MediaBridge/GoodBridge.cpp", "<systemd/sd-bus.h>", ""},
        {"Core/Locale/GoodLocale.cpp", "<unicode/udat.h>", ""},
        {"Modules/FileTray/BadOpen.cpp", "<QDesktopServices>", "only through the link opener and its allow-list"},
        {"Shared/LoginItem/BadOpen.cpp", "<QtGui/QDesktopServices>", "only through the link opener"},
        {"Platform/LinkOpener/GoodOpen.cpp", "<QDesktopServices>", ""},
        {"Meetings/LiveTranscript/BadLive.cpp", "\"Meetings/Capture/MeetingAudioCapture.h\"",
         "drive the capture through MeetingCaptureControl"},
        {"Meetings/Store/BadRecorder.cpp", "\"Meetings/Capture/MeetingAudioCapture.h\"", "through MeetingCaptureControl"},
        {"App/Composition/GoodFactory.cpp", "\"Meetings/Capture/MeetingAudioCapture.h\"", ""},
        {"Meetings/Capture/GoodCapture.cpp", "\"Meetings/Capture/MeetingAudioCapture.h\"", ""},
    };
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    const fs::path root = copy.path().toStdString();
    // The files are planted into a full copy, so the rules meet them among the project's real
    // sources and the source tree itself stays untouched.
    copySources(KORVEL_SOURCE_DIR, root);
    // A violation already in the copy would blur what the planted files cause, so the test stops
    // here if there is one.
    ASSERT_TRUE(findViolations(root, projectRules()).empty()) << "the copy starts clean";
    for (const Case& c : cases)
        writeSource(root, c.file, c.include);

    // One run covers all the planted files together; the loop below then picks out what concerns
    // each case.
    const auto violations = findViolations(root, projectRules());
    std::set<std::string> reported;
    for (const Violation& violation : violations)
        reported.insert(violation.file);
    for (const Case& c : cases) {
        // Drops the first and last character, the quotes or angle brackets: "<sqlite3.h>" has 11
        // characters, and the 9 from index 1 give "sqlite3.h".
        const std::string include = c.include.substr(1, c.include.size() - 2);
        if (c.reason.empty()) {
            // An allowed file must not be reported for any reason, so the file name alone is
            // looked up here.
            EXPECT_FALSE(reported.count(c.file)) << c.file << describe(violations);
            continue;
        }
        // The message shows angle brackets even for a quoted include, as in "Core/Text/BadCore.h:4
        // includes <Meetings/Model/MeetingRecord.h>: ".
        const std::string where = c.file + ":4 includes <" + include + ">: ";
        // The location must open the message, while the reason may stand anywhere in it. Further
        // findings for the same file do no harm.
        EXPECT_TRUE(std::any_of(violations.begin(), violations.end(), [&](const Violation& v) {
            return v.message.rfind(where, 0) == 0 && v.message.find(c.reason) != std::string::npos;
        })) << "expected: " << where << "… " << c.reason << describe(violations);
    }
}

TEST(Layering, ConcreteBackendsAreIncludedOnlyWhereTheApplicationIsPutTogether)
{
    // The rules are drawn from the tree that is passed in, so both calls must name the same root.
    // With another root, the rules would know the backends of a different tree.
    const auto violations = findViolations(KORVEL_SOURCE_DIR, backendRules(KORVEL_SOURCE_DIR));
    EXPECT_TRUE(violations.empty()) << describe(violations);

    // A small tree: an interface, its backend, a backend added later under the same naming, and
    // a helper whose name only ends like a header of another folder.
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const fs::path root = tree.path().toStdString();
    writeSource(root, "Platform/Thumbnailer/Thumbnailer.h", "<QString>");
    writeSource(root, "Platform/Thumbnailer/FreedesktopThumbnailer.h", "\"Platform/Thumbnailer/Thumbnailer.h\"");
    writeSource(root, "Platform/Thumbnailer/GnomeThumbnailer.h", "\"Platform/Thumbnailer/Thumbnailer.h\"");
    writeSource(root, "Platform/Calendar/CalendarLog.h", "<QString>");
    // Only the two backends are listed, in order of their paths; the interface Thumbnailer.h and
    // the helper CalendarLog.h are not. GnomeThumbnailer.h shows that a new backend is picked up
    // by its naming, without an entry in a list.
    EXPECT_EQ(concreteBackendHeaders(root.string()), (std::vector<std::string>{
                                                         "Platform/Thumbnailer/FreedesktopThumbnailer.h",
                                                         "Platform/Thumbnailer/GnomeThumbnailer.h"}));

    struct Case {
        std::string file;
        std::string include;
        bool breaks;
    };
    // Being under App/ is not enough: App/Shell and App/ itself are refused, and App/Composition
    // and tests are accepted. Including the interface is fine from a feature folder.
    const Case cases[] = {
        {"Modules/FileTray/BadPanel.cpp", "\"Platform/Thumbnailer/FreedesktopThumbnailer.h\"", true},
        {"App/Shell/BadShell.cpp", "\"Platform/Thumbnailer/GnomeThumbnailer.h\"", true},
        {"App/BadDelegate.cpp", "\"Platform/Thumbnailer/FreedesktopThumbnailer.h\"", true},
        {"Modules/FileTray/GoodPanel.cpp", "\"Platform/Thumbnailer/Thumbnailer.h\"", false},
        {"Modules/FileTray/GoodLog.cpp", "\"Platform/Calendar/CalendarLog.h\"", false},
        {"App/Composition/GoodServices.cpp", "\"Platform/Thumbnailer/FreedesktopThumbnailer.h\"", false},
        {"tests/Platform/GoodTest.cpp", "\"Platform/Thumbnailer/GnomeThumbnailer.h\"", false},
    };
    for (const Case& c : cases)
        writeSource(root, c.file, c.include);
    // These rules have to be made from the planted tree after its headers are written, as they
    // come from the backends found there.
    const auto planted = findViolations(root.string(), backendRules(root.string()));
    for (const Case& c : cases) {
        // The text of the message is checked as well, so a finding of another kind for the same
        // file does not count as this rule at work.
        const bool reported = std::any_of(planted.begin(), planted.end(), [&](const Violation& v) {
            return v.file == c.file && v.message.find("chosen in App/Composition/") != std::string::npos;
        });
        EXPECT_EQ(reported, c.breaks) << c.file << describe(planted);
    }
}

TEST(Layering, EachConcreteBackendHasAHeaderOfItsOwn)
{
    // A backend declared in its interface's header is invisible to the rule above.
    const auto shared = backendsInSharedHeaders(KORVEL_SOURCE_DIR);
    EXPECT_TRUE(shared.empty()) << ::testing::PrintToString(shared);

    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const fs::path root = tree.path().toStdString();
    // The class text goes inside a namespace, as in a real header, so declarations have to be
    // found there and not only at the top of a file.
    const auto write = [&root](const std::string& file, const std::string& text) {
        plant(root, file, "#pragma once\n\nnamespace korvel {\n" + text + "\n}\n");
    };
    write("Platform/LinkOpener/LinkOpener.h", "class LinkOpener {};\n"
                                              "class DesktopLinkOpener final : public LinkOpener {};");
    // The base class stands on the line after the class name, so a search that looks at single
    // lines would miss this backend. ClipboardReader derives from QObject but is itself the
    // interface here.
    write("Platform/Clipboard/ClipboardReader.h", "class ClipboardReader : public QObject {};\n"
                                                  "class QtClipboardReader final\n    : public ClipboardReader {};");
    write("Platform/Thumbnailer/Thumbnailer.h", "class Thumbnailer {};");
    write("Platform/Thumbnailer/FreedesktopThumbnailer.h", "class FreedesktopThumbnailer final : public Thumbnailer {};");
    // NoBackgroundBlur shares its interface's header and is still not expected in the result, and
    // the same holds for SystemHostClock below.
    write("Platform/WindowBlur/BackgroundBlur.h", "class BackgroundBlur {};\n"
                                                  "class NoBackgroundBlur final : public BackgroundBlur {};");
    write("Platform/HostClock/HostClock.h", "class HostClock {};\n"
                                            "class SystemHostClock final : public HostClock {};");
    // CalendarSourceError starts with the interface's name but derives from std::exception, so it
    // is no backend of CalendarSource.
    write("Platform/Calendar/CalendarSource.h", "class CalendarSource {};\n"
                                                "class CalendarSourceError : public std::exception {};");
    // Each entry is the header's path and the class, in order of the paths, although LinkOpener
    // was written first. FreedesktopThumbnailer is missing because it has a header of its own.
    EXPECT_EQ(backendsInSharedHeaders(root.string()),
              (std::vector<std::string>{"Platform/Clipboard/ClipboardReader.h: QtClipboardReader",
                                        "Platform/LinkOpener/LinkOpener.h: DesktopLinkOpener"}));
}

TEST(Layering, BackendsAreBuiltOnceWhereTheApplicationIsPutTogether)
{
    // Includes are not enough to judge by here: a file may name a backend's type without creating
    // one, so this check looks for the code that constructs it.
    const auto built = findConstructions(KORVEL_SOURCE_DIR, backendsBuiltOnce());
    EXPECT_TRUE(built.empty()) << describe(built);

    struct Case {
        std::string file;
        std::string code;
        std::string reason; // empty: the code is fine there
    };
    // Naming a type is allowed and creating it is not: an include, a member function's definition,
    // PulseContext::Lock, a shared_ptr taken from elsewhere and a mention in a comment all pass.
    // The exceptions are narrow: PulseContext.cpp may open a connection, but BadContext.cpp in the
    // same folder may not.
    const Case cases[] = {
        {"Platform/FileManager/BadFileManager.cpp", "    DesktopLinkOpener().open(url, LinkOrigin::localFile);",
         "the one link opener is built in PlatformServices"},
        {"Platform/FileManager/GoodInclude.cpp", "#include \"Platform/LinkOpener/DesktopLinkOpener.h\"", ""},
        {"Modules/FileTray/BadTray.cpp", "auto links = std::make_unique<DesktopLinkOpener>();",
         "the one link opener is built in PlatformServices"},
        {"Platform/PulseAudio/BadTap.cpp", "    m_pulse = std::make_unique<PulseContext>(server, threadName);",
         "a PulseContext of their own is a second connection"},
        {"Platform/AacAudio/BadVoice.cpp", "    PulseContext pulse(server);", "a PulseContext of their own"},
        {"Platform/Sound/BadSound.cpp", "    simple = pa_simple_new(nullptr, \"Korvel\", PA_STREAM_PLAYBACK);",
         "only PulseContext connects to the sound server"},
        {"Platform/PulseAudio/BadContext.cpp", "    context = pa_context_new(api, \"Korvel\");",
         "only PulseContext connects to the sound server"},
        {"App/Composition/GoodServices.cpp", "      m_links(std::make_unique<DesktopLinkOpener>()),", ""},
        {"Platform/LinkOpener/GoodOpener.cpp", "bool DesktopLinkOpener::open(const QUrl& url, LinkOrigin origin)", ""},
        {"Platform/PulseAudio/PulseConnection.cpp", "    m_context = std::make_shared<PulseContext>(m_server);", ""},
        {"Platform/PulseAudio/PulseContext.cpp", "    m_context = pa_context_new_with_proplist(api, name, list);", ""},
        {"Platform/PulseAudio/GoodStream.cpp", "    PulseContext::Lock lock(*m_pulse); // not std::make_unique<PulseContext>", ""},
        {"Platform/Sound/GoodSound.cpp", "    std::shared_ptr<PulseContext> pulse = m_connection->context();", ""},
        {"tests/Platform/PulseAudio/GoodTest.cpp", "    PulseContext pulse(server);", ""},
    };
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const fs::path root = tree.path().toStdString();
    for (const Case& c : cases)
        plant(root, c.file, "// A file of the layering test.\n\n" + c.code + "\n");
    const auto planted = findConstructions(root.string(), backendsBuiltOnce());
    for (const Case& c : cases) {
        // An empty reason would be found in any message, since searching for an empty string
        // succeeds at position 0. The guard keeps `reported` false for the allowed cases.
        const bool reported = std::any_of(planted.begin(), planted.end(), [&](const Violation& v) {
            return v.file == c.file && v.line == 3 && !c.reason.empty() && v.message.find(c.reason) != std::string::npos;
        });
        // This asks for any finding in the file, whatever its line or message. For an allowed case
        // it catches a report that the stricter check above would pass over.
        const bool anyReported = std::any_of(planted.begin(), planted.end(),
                                             [&](const Violation& v) { return v.file == c.file; });
        EXPECT_EQ(anyReported, !c.reason.empty()) << c.file << describe(planted);
        EXPECT_EQ(reported, !c.reason.empty()) << c.file << describe(planted);
    }
}
