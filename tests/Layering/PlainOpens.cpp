/*
 * Scans the application's C and C++ files for calls that open a file directly, and reports those
 * that no allowance covers. findPlainOpens() first gathers the names of QFile variables from a
 * file and its header, then reads the file line by line, empties strings, cuts comments and
 * matches what remains against a table of patterns. Each match is turned into a call name, and
 * that name, the file and the text of the line are looked up among the allowances.
 */
#include "tests/Layering/PlainOpens.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>

namespace korvel::layering {

namespace fs = std::filesystem;

// An entry covers every line of its file that holds the call and contains the third field. That
// text is looked for after strings have been emptied, so it must be code and not the contents of a
// literal. The call must be named as the scan names it: a bare open() with flags is listed as
// "::open".
const std::vector<OpenAllowance>& allowedPlainOpens()
{
    static const std::vector<OpenAllowance> allowed{
        {"Core/RegularFile.cpp", "::open", "flags)", "the one open of a file Korvel reads: without waiting, a regular file only"},
        {"Core/RegularFile.cpp", "QFile::open", "file.open(m_descriptor", "hands a descriptor it opened to a QFile"},
        {"Core/AtomicFile.cpp", "::open", "O_CREAT | O_EXCL", "creates the temporary file it writes, at a new name"},
        {"Core/AtomicFileTemporary.cpp", "::open", "O_DIRECTORY",
         "opens Korvel's own folder to remove the temporaries a killed save left there"},
        {"Core/AtomicFileTemporary.cpp", "::openat", "O_NOFOLLOW | O_NONBLOCK",
         "opens such a temporary of Korvel's own, without waiting or following a link, to lock and remove it"},
        {"Core/DurableRename.cpp", "::open", "O_DIRECTORY", "opens the folder of a rename to flush it"},
        {"Core/DurableRename.cpp", "::openat", "folder, name, flags",
         "opens what a rename just put in place to flush it: a regular file or folder, without waiting or following a link"},
        {"Core/PrivateFolder.cpp", "::open", "O_DIRECTORY", "opens Korvel's own folder to make it private"},
        {"Core/PrivateFolder.cpp", "::openat", "O_NOFOLLOW | O_NONBLOCK",
         "opens an entry of Korvel's own folder without waiting or following a link, to make it private"},
        {"Platform/StandardLocations.cpp", "::open", "O_DIRECTORY", "opens a folder, never a file"},
        {"Platform/AudioFile/AudioFile.cpp", "::open", "O_CREAT | O_EXCL", "creates a new track file"},
        {"Platform/AacAudio/AacFileWriter.cpp", "::open", "O_CREAT | O_NOFOLLOW", "creates the voice clip it records"},
        {"Platform/AacAudio/AacFileReader.cpp", "avformat_open_input", "file.constData()",
         "opens /proc/self/fd/N of a regular file Core/RegularFile opened"},
        {"Platform/Ffmpeg/FfmpegOnFirstUse.cpp", "avformat_open_input", "const char* url",
         "forwards the call to FFmpeg, loaded on first use"},
        {"Platform/Trash/Trash.cpp", "::open", "O_CREAT | O_EXCL", "creates the trash's info file"},
        {"Platform/Updater/FeedUpdater.cpp", "QFile::open", "QIODevice::WriteOnly", "writes the update it downloads"},
        {"App/Shell/KorvelSingleInstance.cpp", "::open", "lockPath(",
         "the instance's lock file in Korvel's own runtime folder, without waiting or following a link"},
        {"Meetings/Repository/UnfinishedTrackFile.cpp", "::open", "O_NONBLOCK | O_NOFOLLOW",
         "repairs Korvel's own track file in place: read-write, without waiting or following a link"},
        {"Meetings/Repository/UnfinishedTrackFile.cpp", "QFile::open", "file.open(descriptor",
         "hands that descriptor, a regular file's, to a QFile"},
        {"Modules/FileTray/FileTrayImport.cpp", "QFile::open", "QIODevice::NewOnly",
         "creates an imported image in a folder it has just made"},
        {"Modules/Clipboard/ClipboardDragItem.cpp", "QFile::open", "copy.open(QIODevice::WriteOnly)",
         "writes a dragged image's copy into a folder it has just made"},
        {"Storage/HistoryDatabase.cpp", "sqlite3_open_v2", "&db", "Korvel's own database in its private folder"},
        {"Storage/HistoryTemplateGenerator.cpp", "std::ifstream", "argv[1]", "a program of the build, not of the application"},
        {"Storage/HistoryTemplateGenerator.cpp", "sqlite3_open_v2", "argv[2]",
         "a program of the build, not of the application"},
        {"Updates/WhatsNew/KorvelWhatsNewHero.cpp", "QImageReader", "folder +",
         "reads Korvel's own pictures from its compiled-in resources (:/WhatsNew), which are no files"},
        {"MediaBridge/Artwork.cpp", "::open", "O_NONBLOCK",
         "the bridge links nothing of Korvel; it opens artwork without waiting and reads a regular file only"},
    };
    return allowed;
}

namespace {

// The folders of the application (not the test doubles).
bool checked(const std::string& file)
{
    // A file directly in the root has no slash: find() gives npos, the whole name becomes `top`,
    // and it equals no folder. Tests, tools and benchmarks lie outside projectFolders() and so are
    // not scanned.
    const std::string top = file.substr(0, file.find('/'));
    const auto& folders = projectFolders();
    return top != "TestDoubles" && std::find(folders.begin(), folders.end(), top) != folders.end();
}

std::string readText(const fs::path& file)
{
    // A file that cannot be opened reads as empty text and so adds no names.
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A line without its `//` comment and with its string literals emptied.
std::string code(const std::string& line)
{
    // Strings are emptied before the comment is cut, or the // in a literal would end the line
    // early: f("a//b"); // x becomes f("");. The pattern steps over escaped quotes.
    static const std::regex literal(R"("(?:[^"\\]|\\.)*")");
    const std::string bare = std::regex_replace(line, literal, "\"\"");
    return bare.substr(0, bare.find("//"));
}

// The names of the QFile objects, references and pointers declared in `text`.
std::set<std::string> qfileNames(const std::string& text)
{
    // The character after the name tells a variable or parameter from other uses: "QFile
    // file(path);" and "QFile& file," both give "file". The second pattern takes smart pointers,
    // as in std::unique_ptr<QFile> m_file.
    static const std::regex declaration(R"(\bQFile\b\s*[&*]?\s*([A-Za-z_]\w*)\s*[;({),=])");
    static const std::regex owned(R"(<\s*QFile\s*>\s*([A-Za-z_]\w*))");
    std::set<std::string> names;
    for (const std::regex* pattern : {&declaration, &owned})
        for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
            names.insert((*it)[1]);
    return names;
}

struct Pattern {
    std::regex regex;
    int group; // the group that names the call, 0 for `name`
    // Put in front of the group's text when there is a group; the whole call name when there is
    // none.
    std::string name;
};

const std::vector<Pattern>& patterns()
{
    // In the first pattern group 1 is the character before the colons, so the call is group 2; it
    // rules out Type::open(, which is another function. The pattern with flags needs call and flag
    // on one line, as lines are matched singly.
    static const std::vector<Pattern> all{
        {std::regex(R"((^|[^\w])::(open|open64|openat|openat2|creat)\s*\()"), 2, "::"},
        // Without the colons, told from a method called open by its flags.
        {std::regex(R"((^|[^\w.>:])(open|open64|openat)\s*\([^;]*\bO_(RDONLY|WRONLY|RDWR|CREAT|PATH)\b)"), 2, "::"},
        {std::regex(R"(\b(fopen|fopen64|freopen)\s*\()"), 1, ""},
        {std::regex(R"(\bstd::(ifstream|fstream|basic_ifstream|basic_fstream)\b)"), 1, "std::"},
        {std::regex(R"(\bQFile\s*\([^;]*\)\s*\.\s*open\s*\()"), 0, "QFile::open"},
        {std::regex(R"(\b(sf_open|avformat_open_input|archive_read_open_filename|archive_read_open_file|sqlite3_open|sqlite3_open_v2|sqlite3_open16)\s*\()"),
         1, ""},
        // A reader or settings made from a path, not from a device.
        {std::regex(R"(\bQImageReader\s+[A-Za-z_]\w*\s*\(\s*[^&)\s])"), 0, "QImageReader"},
        {std::regex(R"(\bQSettings\s+[A-Za-z_]\w*\s*\([^)]*QSettings::(IniFormat|NativeFormat))"), 0, "QSettings"},
    };
    return all;
}

} // namespace

// `used` may be null. Otherwise the allowances that covered at least one call are appended to it,
// so a caller can tell which entries no longer serve.
std::vector<Violation> findPlainOpens(const std::string& root, const std::vector<OpenAllowance>& allowed,
                                      std::vector<OpenAllowance>* used)
{
    static const std::regex includeLine(R"(^\s*#\s*include\b)");
    std::vector<Violation> violations;
    // Holds addresses of elements in `allowed`, which stay valid because the list is not changed
    // during the scan.
    std::set<const OpenAllowance*> met;
    for (const std::string& file : filesUnder(root, "", isSourceFile)) {
        if (!checked(file))
            continue;
        // QFile members are declared in the header of the same name.
        const fs::path path = fs::path(root) / file;
        // Only names are taken from the header. Its own lines are scanned when its turn comes as a
        // file, so nothing is reported twice. replace_extension() changes a path in place, hence
        // the copies.
        std::string declarations = readText(path);
        if (path.extension() != ".h" && fs::exists(fs::path(path).replace_extension(".h")))
            declarations += readText(fs::path(path).replace_extension(".h"));
        std::set<std::string> names = qfileNames(declarations);
        // Stays empty without names, since an empty alternation would match the open of any
        // object. The names need no escaping, being letters, digits and underscores. With copy and
        // file the pattern is \b(copy|file)\s*(\.|->)\s*open\s*\(.
        std::optional<std::regex> qfileOpen;
        if (!names.empty()) {
            std::string alternatives;
            for (const std::string& name : names)
                alternatives += (alternatives.empty() ? "" : "|") + name;
            qfileOpen.emplace(R"(\b()" + alternatives + R"()\s*(\.|->)\s*open\s*\()");
        }

        std::ifstream in(path);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            if (std::regex_search(text, includeLine))
                continue;
            const std::string bare = code(text);
            std::set<std::string> calls; // one of each per line
            // ::open(path, O_RDONLY) matches with group 2 and gives "::" plus "open"; a second
            // such call on the line adds nothing to the set.
            for (const Pattern& pattern : patterns())
                for (std::sregex_iterator it(bare.begin(), bare.end(), pattern.regex), end; it != end; ++it)
                    calls.insert(pattern.group == 0 ? pattern.name : pattern.name + (*it)[pattern.group].str());
            if (qfileOpen && std::regex_search(bare, *qfileOpen))
                calls.insert("QFile::open");
            for (const std::string& call : calls) {
                const auto allowance = std::find_if(allowed.begin(), allowed.end(), [&](const OpenAllowance& a) {
                    return a.file == file && a.call == call && bare.find(a.line) != std::string::npos;
                });
                if (allowance != allowed.end()) {
                    met.insert(&*allowance);
                    continue;
                }
                violations.push_back({file, line, call,
                                      file + ":" + std::to_string(line) + " opens a file with " + call
                                          + ": a file Korvel reads is opened through Core/RegularFile, which never waits "
                                            "on a FIFO or a device; an open of a file Korvel creates itself is listed, "
                                            "with its reason, in tests/Layering/PlainOpens.cpp."});
            }
        }
    }
    // Walks the list and not the set, whose order is that of addresses, so the entries come out in
    // the order of `allowed`.
    if (used)
        for (const OpenAllowance& a : allowed)
            if (met.count(&a))
                used->push_back(a);
    return violations;
}

} // namespace korvel::layering
