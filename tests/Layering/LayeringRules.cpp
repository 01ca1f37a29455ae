/*
 * Keeps the include rules as regular expressions paired with folder lists, and checks a source
 * tree against them. projectRules() gives the fixed rules and builds them once; backendRules()
 * reads the headers under Platform/ on each call, because its result depends on the tree. Both
 * lists have the form findViolations() takes, which walks the files through filesUnder() and tests
 * each include against each rule. Folder names come in two spellings: with a trailing slash where
 * the start of a path is compared, without one where they are joined into a pattern.
 */
#include "tests/Layering/LayeringRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace korvel::layering {

namespace fs = std::filesystem;

namespace {

// Each entry ends in a slash because under() compares plain text: "Core/" covers Core/Text/X.h but
// not a folder called CoreTools. These lists are file globals, so projectRules() must not run
// before they are initialised; it would keep rules made from empty lists.
const std::vector<std::string> kFeatureAndLowerLayers{"Core/",    "Platform/",  "Meetings/", "Modules/",
                                                      "Storage/", "Rendering/", "Reminders/"};
// windowsApart() makes one rule per entry, but layerRules() spells the same names out again in its
// patterns, so a new window has to be added in both places and in projectFolders().
const std::vector<std::string> kWindows{"Settings/", "Onboarding/", "Permissions/", "Updates/"};

// The floors below the windows: `Shared/`, the features and what they stand on.
std::vector<std::string> belowWindows()
{
    std::vector<std::string> folders = kFeatureAndLowerLayers;
    folders.push_back("Shared/");
    return folders;
}

// One rule per window: it includes nothing of another window's folder, so the windows form
// one floor with no arrows between them.
std::vector<Rule> windowsApart()
{
    std::vector<Rule> rules;
    // For Settings/ the pattern becomes ^(Onboarding|Permissions|Updates)/ and is checked only in
    // Settings/. The window itself is left out of its pattern, so its files may go on including
    // each other.
    for (const std::string& own : kWindows) {
        std::string others;
        for (const std::string& window : kWindows)
            if (window != own)
                others += (others.empty() ? "" : "|") + window.substr(0, window.size() - 1);
        rules.push_back({"^(" + others + ")/", {own}, {},
                         "a window includes nothing of another window; what two share lives below them"});
    }
    return rules;
}

// A pattern for includes from any project folder but `own`.
std::string projectFoldersOtherThan(const std::string& own)
{
    // Expects `own` without a slash, as projectFolders() has it; "Core/" would equal no entry, and
    // Core would be forbidden to itself. "Core" gives ^(App|Platform|Rendering|...)/, and an
    // include such as <vector> passes because it begins with no project folder.
    std::string alternatives;
    for (const std::string& folder : projectFolders())
        if (folder != own)
            alternatives += (alternatives.empty() ? "" : "|") + folder;
    return "^(" + alternatives + ")/";
}

// Headers of a system library may be included only by the library that wraps it and its tests.
Rule systemLibrary(std::string include, std::vector<std::string> allowedIn, std::string library)
{
    return {std::move(include), {}, std::move(allowedIn),
            "only the library that wraps " + library + " and its tests include it"};
}

// rfind() with position 0 can match only at the very beginning, so this is a prefix test. An empty
// list gives false, which is why findViolations() asks separately whether checkedIn is empty.
bool under(const std::string& path, const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return path.rfind(folder, 0) == 0; });
}

bool isSkippedFolder(const fs::directory_entry& entry)
{
    return isSkippedFolderName(entry.path().filename().string()) || fs::exists(entry.path() / "CMakeCache.txt");
}

} // namespace

// The name must not be empty, because front() of an empty string is undefined. Any name that
// merely begins with "build" is skipped too.
bool isSkippedFolderName(const std::string& name)
{
    return name.front() == '.' || name.rfind("build", 0) == 0;
}

bool isSourceFile(const fs::path& path)
{
    static const std::vector<std::string> extensions{".h", ".hpp", ".c", ".cc", ".cpp"};
    return std::find(extensions.begin(), extensions.end(), path.extension().string()) != extensions.end();
}

// Written without slashes, since the names are joined into patterns and compared with the first
// part of a path. A folder added here becomes forbidden to Core/ and MediaBridge/ and is scanned
// by findPlainOpens().
const std::vector<std::string>& projectFolders()
{
    static const std::vector<std::string> folders{"App",        "Core",        "Platform",  "Rendering",  "Storage",
                                                  "Meetings",   "Modules",     "Settings",  "Onboarding", "Permissions",
                                                  "Updates",    "Shared",      "MediaBridge", "Resources", "TestDoubles"};
    return folders;
}

namespace {

// The floors' rules, the system libraries' and the single ways in.
std::vector<Rule> layerRules()
{
    // Rules are independent, and their order decides only the order of messages. An include can
    // break several: Core/Bad.h including App/KorvelApp.h meets both the first rule and the
    // second, and is reported twice. Patterns are searched for, not matched whole, so each
    // alternative needs its own ^, and one that means a single header ends in $.
    return {
        {projectFoldersOtherThan("Core"), {"Core/"}, {}, "Core includes no other folder of the project"},
        {"^App/", belowWindows(), {}, "nothing below App/ includes it; App/ hands the floors below what they need"},
        {"^App/", kWindows, {}, "a window includes nothing of App/; App/ builds the windows and hands them what they use"},
        {"^(Settings|Onboarding|Permissions|Updates)/", belowWindows(), {},
         "the windows build on Shared/ and the features; nothing below them includes a window"},
        {"^Shared/", kFeatureAndLowerLayers, {}, "Shared/ builds on the features; they and the floors below include nothing of it"},
        {"^(App|Meetings|Modules|Reminders|Shared|Storage|Settings|Onboarding|Permissions|Updates)/", {"Rendering/"}, {},
         "the design layer uses no feature, App/ or window folder; they build on it"},
        {projectFoldersOtherThan("MediaBridge"), {"MediaBridge/"}, {}, "the KorvelMedia bridge links nothing of Korvel"},
        {"^MediaBridge/", {}, {"MediaBridge/", "tests/MediaBridge/", "bench/media/"}, "Korvel speaks to the KorvelMedia bridge only through its line protocol"},
        {"^TestDoubles/", {}, {"TestDoubles/", "tests/", "tools/", "bench/"}, "test doubles are for the tests, the view gallery and the benchmarks, never the application"},
        systemLibrary("^unicode/", {"Core/", "tests/Core/"}, "ICU (Core/Text, Core/Locale)"),
        systemLibrary("^pulse/", {"Platform/", "tests/Platform/"}, "the sound server's library"),
        systemLibrary("^(X11|xcb)/|^X11$", {"Platform/", "tests/Platform/", "tests/support/PrivateDesktop.cpp"}, "X11/XCB"),
        systemLibrary("^systemd/|^dbus/", {"Platform/", "MediaBridge/", "tests/Platform/", "tests/MediaBridge/"},
                      "D-Bus and the journal"),
        systemLibrary("^(QDBus|QtDBus/)", {"Platform/", "tests/Platform/"}, "Qt D-Bus"),
        systemLibrary("^(sndfile\\.h|sndfile\\.hh)$", {"Platform/", "tests/Platform/"}, "libsndfile"),
        systemLibrary("^lib(avcodec|avformat|avutil|swresample|swscale|avdevice|avfilter)/",
                      {"Platform/", "tests/Platform/"}, "FFmpeg"),
        systemLibrary("^(pocketsphinx|sphinxbase)", {"Platform/", "tests/Platform/", "bench/scripts/live-decoder-scan/"},
                      "the speech engine"),
        systemLibrary("^(libical/|ical\\.h$)", {"Platform/", "tests/Platform/"}, "libical"),
        systemLibrary("^(cld2/|compact_lang_det)", {"Platform/", "tests/Platform/"}, "CLD2"),
        systemLibrary("^opencv2/", {"Platform/", "tests/Platform/"}, "OpenCV"),
        systemLibrary("^sqlite3\\.h$", {"Storage/", "Platform/", "tests/Storage/", "tests/Platform/"}, "SQLite"),
        systemLibrary("^openssl/", {"Platform/Updater/", "tests/Platform/Updater/", "bench/updates/"}, "OpenSSL"),
        systemLibrary("^archive(_entry)?\\.h$", {"Platform/Updater/", "tests/Platform/Updater/", "bench/updates/"},
                      "libarchive"),
        {"^(QtGui/)?QDesktopServices$", {}, {"Platform/LinkOpener/", "tests/"},
         "links and files leave Korvel only through the link opener and its allow-list"},
        {"^Meetings/Capture/MeetingAudioCapture\\.h$", {},
         {"Meetings/Capture/", "App/Composition/", "tests/", "bench/", "tools/"},
         "the store and the live transcript drive the capture through MeetingCaptureControl; App/Composition/ "
         "builds the one capture"},
    };
}

} // namespace

const std::vector<Rule>& projectRules()
{
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> all = layerRules();
        for (Rule& rule : windowsApart())
            all.push_back(std::move(rule));
        return all;
    }();
    return rules;
}

namespace {

// Walks all of Platform/, hidden and build folders included, and throws if the folder is missing,
// as the iterator's constructor does. Directory order is unspecified; the sort gives the same
// order on every run, and backendsInSharedHeaders() reports in it.
std::vector<fs::path> platformHeaders(const std::string& root)
{
    std::vector<fs::path> headers;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "Platform"))
        if (entry.is_regular_file() && entry.path().extension() == ".h")
            headers.push_back(entry.path());
    std::sort(headers.begin(), headers.end());
    return headers;
}

// The interface names of Platform/: its header names without ".h".
std::set<std::string> platformInterfaces(const std::vector<fs::path>& headers)
{
    // Backend headers land in this set as well, so it holds more than interfaces: technologyOf()
    // relies on its length test to keep a name from matching itself. Equal names from different
    // folders fall together.
    std::set<std::string> interfaces;
    for (const fs::path& header : headers)
        interfaces.insert(header.stem().string());
    return interfaces;
}

// The technology in front of an interface name ("Logind" of "LogindSessionPresence"); empty
// when `name` is no such name.
std::string technologyOf(const std::string& name, const std::set<std::string>& interfaces)
{
    static const std::regex technology("^[A-Z][A-Za-z0-9]*$");
    // The set is in alphabetical order and the first fitting name decides. If both Presence and
    // SessionPresence were headers, LogindSessionPresence would give "LogindSession".
    for (const std::string& interface : interfaces) {
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // shorter name; it also excludes an equal one. compare() is non-zero when the endings
        // differ. For LogindSessionPresence, 21 letters, and SessionPresence, 15, it compares from
        // position 6 on, which leaves "Logind".
        if (name.size() <= interface.size() || name.compare(name.size() - interface.size(), interface.size(), interface))
            continue;
        const std::string prefix = name.substr(0, name.size() - interface.size());
        if (std::regex_match(prefix, technology))
            return prefix;
    }
    return {};
}

} // namespace

std::vector<std::string> concreteBackendHeaders(const std::string& root)
{
    const std::vector<fs::path> headers = platformHeaders(root);
    const std::set<std::string> interfaces = platformInterfaces(headers);
    std::vector<std::string> backends;
    for (const fs::path& header : headers)
        if (!technologyOf(header.stem().string(), interfaces).empty())
            backends.push_back(fs::relative(header, root).generic_string());
    // The headers came sorted as paths, which compare folder by folder; as text the order can
    // differ. Platform/A/ precedes Platform/A-b/ as a path but follows it as a string, because '-'
    // sorts before '/'.
    std::sort(backends.begin(), backends.end());
    return backends;
}

const std::map<std::string, std::string>& backendsBesideTheirInterface()
{
    static const std::map<std::string, std::string> classes{
        {"SystemHostClock", "the monotonic clock read where none is passed, as Core's SystemClock is"},
        {"ManualHostClock", "the monotonic clock's counterpart of ManualClock, for tests"},
    };
    return classes;
}

std::vector<std::string> backendsInSharedHeaders(const std::string& root)
{
    const std::vector<fs::path> headers = platformHeaders(root);
    const std::set<std::string> interfaces = platformInterfaces(headers);
    // The colon demands a base class, so forward declarations and classes without a base are
    // passed over. \s also matches line breaks and the search runs over the whole file, so a
    // declaration split over lines is found.
    static const std::regex declaration(R"(\bclass\s+([A-Za-z0-9_]+)(\s+final)?\s*:)");
    std::vector<std::string> found;
    for (const fs::path& header : headers) {
        std::ifstream in(header);
        // The extra parentheses round the first iterator are needed: without them this line would
        // declare a function.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
            const std::string name = (*it)[1];
            const std::string technology = technologyOf(name, interfaces);
            // For DesktopLinkOpener in LinkOpener.h the technology is "Desktop" and the header's
            // stem is another name, so it is reported. Declared in DesktopLinkOpener.h it would be
            // left out, as concreteBackendHeaders() finds that header.
            if (technology.empty() || technology == "No" || name == header.stem().string()
                || backendsBesideTheirInterface().count(name))
                continue;
            found.push_back(fs::relative(header, root).generic_string() + ": " + name);
        }
    }
    return found;
}

// The keys serve as exact include paths in backendRules(), so each must be spelled from the source
// root just as an include line spells it. A new interface header needs an entry before the other
// floors can include it.
const std::map<std::string, std::string>& platformInterfaceHeaders()
{
    static const std::string interface = "the capability's interface";
    static const std::string function = "the capability's interface: functions whose backend links its library PRIVATE";
    static const std::string part = "a type or helper of the interface that chooses no backend";
    static const std::map<std::string, std::string> headers{
        {"Platform/AacAudio/VoiceAudio.h", interface},
        {"Platform/AudioCapture/AudioCaptureSystem.h", interface},
        {"Platform/AudioCapture/AudioInputClients.h", interface},
        {"Platform/AudioCapture/SystemAudioTap.h", interface},
        {"Platform/AudioConverter/AudioResampler.h", "resampling: one class whose libswresample is linked PRIVATE"},
        {"Platform/AudioFile/AudioFile.h", function},
        {"Platform/AudioPlayback/AudioPlaybackOutput.h", interface},
        {"Platform/AudioPlayback/WorkerPlaybackStream.h", "a stream of the playback interface driven from a worker"},
        {"Platform/Calendar/CalendarEvent.h", part},
        {"Platform/Calendar/CalendarFolderWatch.h", interface},
        {"Platform/Calendar/CalendarLog.h", "the calendars' log category"},
        {"Platform/Calendar/CalendarSource.h", interface},
        {"Platform/Calendar/MeetingLinks.h", "links in an event's text: text rules, no backend"},
        {"Platform/Calendar/TodoSource.h", interface},
        {"Platform/Clipboard/ClipboardReader.h", interface},
        {"Platform/Clipboard/ClipboardWriter.h", interface},
        {"Platform/DesktopInput/DesktopWindows.h", interface},
        {"Platform/DesktopInput/GlobalHotKeys.h", interface},
        {"Platform/DisplayServer/DevicePixelMap.h", "device pixels and logical points of a screen: arithmetic, no backend"},
        {"Platform/DisplayServer/DisplayServer.h", interface},
        {"Platform/DragPasteboard/DragPasteboard.h", interface},
        {"Platform/Email/EmailComposer.h", interface},
        {"Platform/FileChooser/FolderChooser.h", interface},
        {"Platform/FileChooser/SaveFileChooser.h", interface},
        {"Platform/FileManager/FileManager.h", function},
        {"Platform/HostClock/HostClock.h", interface},
        {"Platform/LanguageIdentification/LanguageIdentifier.h", interface},
        {"Platform/LanguageModel/BlockingHttpExchange.h",
         "one HTTP request from a worker, the transport the language model and the speaker model's download share"},
        {"Platform/LanguageModel/LanguageModelClient.h", interface},
        {"Platform/LanguageModel/LanguageModelConfiguration.h", "the user's settings file of the language model"},
        {"Platform/LanguageModel/LanguageModelError.h", part},
        {"Platform/LanguageModel/LanguageModelLog.h", "the language model's log category"},
        {"Platform/LinkOpener/LinkOpener.h", interface},
        {"Platform/NeuralNetwork/OnnxNetwork.h", "the network runner, which loads its OpenCV module behind it"},
        {"Platform/SessionPresence/SessionPresence.h", interface},
        {"Platform/Sound/SoundOutput.h", interface},
        {"Platform/Speech/MeetingSpeechEngine.h", "which recogniser serves a language, chosen on the SpeechFramework interface"},
        {"Platform/Speech/SpeechFeed.h", "audio fed to a SpeechModule of the interface"},
        {"Platform/Speech/SpeechFramework.h", interface},
        {"Platform/Speech/SpeechLocale.h", part},
        {"Platform/Speech/SpeechModule.h", interface},
        {"Platform/Speech/SpeechResult.h", part},
        {"Platform/SystemSettings/SystemSettings.h", function},
        {"Platform/SystemSleep/SystemSleep.h", interface},
        {"Platform/Thumbnailer/Thumbnailer.h", interface},
        {"Platform/Trash/Trash.h", function},
        {"Platform/Updater/ReleaseLayout.h", "where the per-user install keeps its releases, which the relaunch starts from"},
        {"Platform/Updater/UpdatePrompt.h", interface},
        {"Platform/Updater/Updater.h", interface},
        {"Platform/Updater/VersionComparator.h", "the order of build versions"},
        {"Platform/WindowBlur/BackgroundBlur.h", interface},
    };
    return headers;
}

namespace {

// In the replacement, $& stands for the matched character and the backslash is literal, so
// "Trash.h" becomes "Trash\.h". Unescaped, the dot would match any character and a rule could
// catch another header.
std::string escapedForPattern(const std::string& text)
{
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

const std::vector<std::string> kWhereBackendsAreChosen{"Platform/", "App/Composition/", "tests/",
                                                       "bench/",    "tools/",           "TestDoubles/"};

} // namespace

std::vector<Rule> backendRules(const std::string& root)
{
    std::vector<Rule> rules;
    // Those in a capability folder are the rule's below.
    static const std::regex inCapabilityFolder("^Platform/[^/]+/");
    // A header directly in Platform/ gets a rule of its own, matching that one path. One in a
    // capability folder is left out, or an include of it would be reported by this rule and again
    // by the last one.
    for (const std::string& header : concreteBackendHeaders(root)) {
        if (!std::regex_search(header, inCapabilityFolder))
            rules.push_back({"^" + escapedForPattern(header) + "$", {}, kWhereBackendsAreChosen,
                             "a concrete backend is chosen in App/Composition/; everything else receives its interface"});
    }
    std::string interfaces;
    for (const auto& [header, reason] : platformInterfaceHeaders())
        interfaces += (interfaces.empty() ? "" : "|") + escapedForPattern(header);
    // The negative lookahead stands at the start and has its $ inside, so only a complete listed
    // path is spared: Platform/Trash/Trash.h is let through, while any other header under
    // Platform/Trash/ matches. The second slash keeps headers that lie directly in Platform/ out
    // of this rule.
    rules.push_back({"^(?!(" + interfaces + ")$)Platform/[^/]+/", {}, kWhereBackendsAreChosen,
                     "a concrete backend is chosen in App/Composition/; everything else receives its interface, a "
                     "header of a Platform/ folder listed in platformInterfaceHeaders() with its reason"});
    return rules;
}

std::vector<std::string> filesUnder(const std::string& root, const std::string& folder,
                                    const std::function<bool(const fs::path&)>& keep)
{
    std::vector<std::string> files;
    const fs::path top = folder.empty() ? fs::path(root) : fs::path(root) / folder;
    if (!fs::is_directory(top))
        return files;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        // Stops the descent into this folder while the walk goes on beside it. `top` itself is
        // never tested, so a root whose own name begins with "build" is still scanned.
        if (it->is_directory() && isSkippedFolder(*it))
            it.disable_recursion_pending();
        else if (it->is_regular_file() && keep(it->path()))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> qmlFilesIn(const std::string& root, const std::vector<std::string>& folders)
{
    const auto isQml = [](const fs::path& path) { return path.extension() == ".qml"; };
    std::vector<std::string> files;
    for (const std::string& top : folders)
        for (std::string& file : filesUnder(root, top, isQml))
            files.push_back(std::move(file));
    // Each folder's files are sorted only among themselves, hence this second sort. A folder
    // listed twice yields its files twice.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Violation> findViolations(const std::string& root, const std::vector<Rule>& rules)
{
    // Compiled once, before any file is read, and not again for each line; a malformed pattern
    // throws std::regex_error here.
    std::vector<std::pair<Rule, std::regex>> compiled;
    for (const Rule& rule : rules)
        compiled.emplace_back(rule, std::regex(rule.include));
    // Anchored at the line's start, so an include behind // is not taken. Spaces round the # are
    // allowed, quotes and brackets are treated alike, and group 1 is the path between them.
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");

    const std::vector<std::string> files = filesUnder(root, "", isSourceFile);
    std::vector<Violation> violations;
    for (const std::string& file : files) {
        std::ifstream in(fs::path(root) / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, includeLine))
                continue;
            const std::string include = match[1];
            for (const auto& [rule, pattern] : compiled) {
                // allowedIn wins where both lists cover a file, and the cheap prefix tests run
                // before the pattern. There is no break after a hit, so each rule the include
                // violates adds its own message.
                if ((!rule.checkedIn.empty() && !under(file, rule.checkedIn)) || under(file, rule.allowedIn)
                    || !std::regex_search(include, pattern))
                    continue;
                violations.push_back({file, line, include,
                                      file + ":" + std::to_string(line) + " includes <" + include + ">: "
                                          + rule.reason + "."});
            }
        }
    }
    return violations;
}

} // namespace korvel::layering
