/*
 * Checks the app's language choice from the stored value to the restart: a stored list becomes an
 * override code, that code or the desktop's languages select a translation, and a relaunch waits
 * for the old process to end. Most tests run on in-memory defaults, one goes through a real
 * settings file, and the last two start child processes. languageOver builds the object under test
 * on the defaults a test supplies, so one test can look at both sides of a write. The process
 * helpers read /proc, which ties the relaunch test to Linux.
 */
#include "Core/UserDefaults.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "Settings/Korvlets/KorvelAppLanguage.h"
#include "Shared/Preferences/LanguageOverride.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace korvel {
namespace {

// Fixes the two language codes at en and de, which the system entry's title tells apart: English
// without an override, Deutsch with one. The result goes on reading and writing the defaults it is
// given, so they must outlive it.
KorvelAppLanguage languageOver(UserDefaults& defaults, KorvelAppLanguage::Process process = {},
                               std::function<void()> terminate = {})
{
    return KorvelAppLanguage(defaults, QStringLiteral("en"), QStringLiteral("de"), std::move(process),
                             std::move(terminate));
}

TEST(KorvelAppLanguage, OverrideIsAStoredNonEmptyListOfStringsMappedToASupportedCode)
{
    // A region or script is cut down to the code that has a translation: pt-BR gives pt, while
    // zh-TW gives zh-Hant because its region implies the script. A code without a translation,
    // such as ru, is returned as it stands. One element that is not a string voids the whole list.
    const struct {
        Json stored;
        QString expected; // empty: no override
    } cases[] = {
        {Json::array({"pt-BR", "en"}), "pt"},
        {Json::array({"zh-Hant-TW"}), "zh-Hant"},
        {Json::array({"zh-TW"}), "zh-Hant"},
        {Json::array({"en-GB"}), "en"},
        {Json::array({"nb_NO"}), "nb"},
        {Json::array({"ru"}), "ru"},
        // Prefixes of another language are not that language.
        {Json::array({"kok"}), "kok"},
        {Json::array({"frr"}), "frr"},
        {Json::array({"denglisch"}), "denglisch"},
        {Json::array(), ""},
        {Json::array({"de", 4}), ""},
        {Json("de"), ""},
        {Json(4), ""},
        {Json::object({{"de", true}}), ""},
    };
    for (const auto& c : cases) {
        MemoryUserDefaults defaults;
        defaults.setValue(QLatin1String(LanguageOverride::kDefaultsKey), c.stored);
        // Qt counts a null QString equal to an empty one, so the empty expectation accepts either
        // form of "no override".
        EXPECT_EQ(languageOver(defaults).overrideCode(), c.expected) << c.stored.dump();
    }
    // A key that was never stored is a case of its own, apart from the empty list above.
    MemoryUserDefaults none;
    EXPECT_EQ(languageOver(none).overrideCode(), QString());
}

TEST(KorvelAppLanguage, NamesEachLanguageInItselfAndTheSystemEntryAfterTheRightOne)
{
    // The code qq belongs to no known language, so its name falls back to the code itself with a
    // capital first letter.
    const struct {
        const char* code;
        QString name;
    } cases[] = {{"da", "Dansk"}, {"es", "Español"}, {"de", "Deutsch"}, {"qq", "Qq"}};
    for (const auto& c : cases)
        EXPECT_EQ(KorvelAppLanguage::name(QString::fromLatin1(c.code)), c.name) << c.code;
    MemoryUserDefaults defaults;
    const KorvelAppLanguage language = languageOver(defaults);
    EXPECT_EQ(language.systemEntryTitle(QString()), "Same as this computer (English)");
    EXPECT_EQ(language.systemEntryTitle("fr"), "Same as this computer (Deutsch)");
    EXPECT_EQ(KorvelAppLanguage::supported().size(), 16);
}

TEST(KorvelAppLanguage, SetWritesOrRemovesThatOneKeyOfTheSettingsFile)
{
    test::TemporaryHome home;
    const QString path = userDefaultsFilePath();
    {
        // Nothing is flushed here: the end of the block destroys this store, and the snapshot
        // taken below relies on the values being in the file by then.
        JsonFileUserDefaults defaults(path);
        defaults.setValue("korvel.displays.v1", Json::object({{"A", Json::object({{"isEnabled", true}})}}));
        defaults.setValue("AppleLanguages", Json::array({"fr"}));
    }
    const auto document = [&] { return QJsonDocument::fromJson(test::readFile(path)).object(); };
    // The snapshot comes from the file itself, so the later comparisons also catch a change to the
    // display settings or to any other key.
    QJsonObject expected = document();

    JsonFileUserDefaults defaults(path);
    KorvelAppLanguage language = languageOver(defaults);
    language.set("da");
    // The file is read straight from disk, so pending writes have to be flushed before each
    // comparison.
    defaults.flush();
    expected["AppleLanguages"] = QJsonArray{"da"};
    EXPECT_EQ(document(), expected);
    EXPECT_EQ(language.overrideCode(), "da");

    language.set(QString());
    defaults.flush();
    // Clearing the override takes the key away; an empty list left in its place would fail the
    // comparison.
    expected.remove("AppleLanguages");
    EXPECT_EQ(document(), expected);
    EXPECT_EQ(language.overrideCode(), QString());
}

TEST(KorvelAppLanguage, WithoutAnOverrideTheDesktopsLanguagesChooseTheTranslation)
{
    // The desktop's languages are read once per process, so a fresh one reports them.
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES outrank LANG, so values inherited from the developer's session would
    // change the answer.
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    environment.insert("LANG", "en_US.UTF-8");
    // LANG names English, so an answer of de can come from this variable alone.
    environment.insert("LANGUAGE", "de");
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(WANTED_TRANSLATION_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(10'000));
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "de");

    MemoryUserDefaults defaults;
    // kok-IN has no translation and is passed over, then sv-SE matches as sv and wins over the
    // later de.
    EXPECT_EQ(LanguageOverride::wantedTranslation(defaults, {"kok-IN", "sv-SE", "de"}), "sv");
    EXPECT_EQ(LanguageOverride::wantedTranslation(defaults, {"ru"}), "en");
    LanguageOverride::store(defaults, "pt-BR");
    // The override beats the desktop's list: pt, although the desktop asks for de.
    EXPECT_EQ(LanguageOverride::wantedTranslation(defaults, {"de"}), "pt");
    LanguageOverride::store(defaults, "ru");
    // An override without a translation leads to English; the desktop's de is not consulted.
    EXPECT_EQ(LanguageOverride::wantedTranslation(defaults, {"de"}), "en");
}

// A process of this machine: its id, its parent's, and its arguments.
struct RunningProcess {
    qint64 id = 0;
    qint64 parent = 0;
    QList<QByteArray> arguments;
};

// Empty for a process that ended meanwhile.
QByteArray readIfThere(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<RunningProcess> runningProcesses()
{
    QList<RunningProcess> processes;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 id = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        // "id (name) state parent …": the name may hold spaces and parentheses.
        const QByteArray stat = readIfThere(QStringLiteral("/proc/%1/stat").arg(id));
        // Skipping two characters past the last parenthesis leaves the state as field 0 and the
        // parent as field 1: "42 (a) b) S 7" yields "S" and "7". An empty read yields a single
        // empty field and is dropped below.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        QByteArray line = readIfThere(QStringLiteral("/proc/%1/cmdline").arg(id));
        // Kernel threads and zombies have an empty command line too, so they also drop out here.
        if (fields.size() < 2 || line.isEmpty())
            continue; // ended meanwhile
        // Each argument ends in a NUL; without this the split would add an empty last argument.
        line.chop(1);
        processes.append(RunningProcess{id, fields.at(1).toLongLong(), line.split('\0')});
    }
    return processes;
}

bool names(const RunningProcess& process, const QString& path)
{
    // Looks for the path anywhere inside an argument, so a path embedded in a longer argument
    // counts as well.
    const QByteArray bytes = path.toUtf8();
    return std::any_of(process.arguments.begin(), process.arguments.end(),
                       [&](const QByteArray& argument) { return argument.contains(bytes); });
}

TEST(KorvelAppLanguage, RelaunchStartsOneWatcherThatStartsKorvelOnceItsProcessHasEnded)
{
    QTemporaryDir folder;
    const QString marker = folder.filePath("started");
    // Stands in for the launch path: records each start. Its name has a quote and a space,
    // which must not reach the script text.
    const QString launchPath = folder.filePath("Korvel \"start\".sh");
    test::writeFile(launchPath, QStringLiteral("#!/bin/sh\necho started >> '%1'\n").arg(marker).toUtf8());
    QFile::setPermissions(launchPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Runs until the test ends it.
    QProcess korvel;
    korvel.start("/bin/sleep", {"3600"});
    // The process id is valid once the process has started, and it is handed to the language
    // object below.
    ASSERT_TRUE(korvel.waitForStarted());
    MemoryUserDefaults defaults;
    int quits = 0;
    // The callback counts and ends nothing, so the process lives on as it does when a quit is
    // refused.
    KorvelAppLanguage language = languageOver(defaults, {korvel.processId(), launchPath}, [&] { ++quits; });
    language.relaunch();
    language.relaunch(); // the quit was refused; the user presses again
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(language.hasWatcher());
    // Every process the watcher runs (itself, then the launch path) names the launch path; it
    // has found the process running once it sleeps before looking again.
    const auto watcherLookedOnce = [&] {
        const QList<RunningProcess> processes = runningProcesses();
        const auto isWatcher = [&](qint64 id) {
            return std::any_of(processes.begin(), processes.end(),
                               [&](const RunningProcess& process) { return process.id == id && names(process, launchPath); });
        };
        return std::any_of(processes.begin(), processes.end(), [&](const RunningProcess& process) {
            return process.arguments.value(0) == "/bin/sleep" && isWatcher(process.parent);
        });
    };
    ASSERT_TRUE(test::pumpUntil(watcherLookedOnce)) << "the watcher waits for the process";
    EXPECT_FALSE(QFile::exists(marker)) << "nothing starts while the process runs";

    korvel.kill();
    // Waiting also reaps the child; until then the killed process would linger as a zombie under
    // the same id.
    ASSERT_TRUE(korvel.waitForFinished(60000));
    ASSERT_TRUE(test::pumpUntil([&] { return QFile::exists(marker); }));
    const auto watchersEnded = [&] {
        const QList<RunningProcess> processes = runningProcesses();
        return std::none_of(processes.begin(), processes.end(),
                            [&](const RunningProcess& process) { return names(process, launchPath); });
    };
    // The marker is read after the last watcher is gone, as a second one could otherwise add its
    // line later and go unnoticed.
    ASSERT_TRUE(test::pumpUntil(watchersEnded)) << "every watcher has done what it does";
    EXPECT_EQ(test::readFile(marker), "started\n");
}

} // namespace
} // namespace korvel
