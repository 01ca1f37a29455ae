#include "Modules/Reminders/LocalRemindersStore.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/VdirRemindersParts.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace korvel;
using namespace korvel::test;

namespace {

class NoChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        // Answers at once with no folder; the test takes its folder from the defaults instead.
        done(std::nullopt);
    }
};

QByteArray todoman(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("todoman"), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "todoman " << arguments.join(u' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

QJsonArray listed() { return QJsonDocument::fromJson(todoman({"--porcelain", "list"})).array(); }

} // namespace

TEST(RemindersStoreWithTodoman, SharesItsFoldersWithTodoman)
{
    TemporaryHome home;
    const QString root = home.path() + QStringLiteral("/reminders");
    writeCalendar(root, QStringLiteral("errands"), QStringLiteral("Errands"));
    writeFile(home.configHome() + QStringLiteral("/todoman/config.py"),
              "path = \"" + root.toUtf8() + "/*\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n"
              "default_list = \"errands\"\n");
    MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    LocalRemindersStore store(vdirRemindersParts(defaults, std::make_unique<NoChooser>(), berlin()));
    ASSERT_TRUE(pumpUntil([&] { return !store.isLoading(); }));

    ASSERT_TRUE(store.createReminder(QStringLiteral("Made by Korvel"), QStringLiteral("errands"),
                                     berlinTime(2026, 3, 10, 9, 30), std::nullopt));
    ASSERT_TRUE(pumpUntil([&] { return !store.isWriting(); }));
    const QJsonArray first = listed();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].toObject()[QStringLiteral("summary")].toString(), QStringLiteral("Made by Korvel"));
    EXPECT_EQ(first[0].toObject()[QStringLiteral("due")].toDouble(), berlinTime(2026, 3, 10, 9, 30).unixSeconds());

    todoman({"new", "-l", "errands", "Made by todoman"});
    ASSERT_TRUE(pumpUntil([&] {
        return std::any_of(store.reminders().begin(), store.reminders().end(),
                           [](const Reminder& reminder) { return reminder.title == QStringLiteral("Made by todoman"); });
    }));

    int id = -1;
    for (const QJsonValue& entry : listed()) {
        if (entry.toObject()[QStringLiteral("summary")].toString() == QStringLiteral("Made by todoman"))
            id = entry.toObject()[QStringLiteral("id")].toInt();
    }
    ASSERT_GE(id, 0);
    todoman({"done", QString::number(id)});
    // The finished reminder leaves reminders(), so the count falls from two to one.
    ASSERT_TRUE(pumpUntil([&] { return store.reminders().size() == 1; }));
    EXPECT_EQ(store.reminders().front().title, QStringLiteral("Made by Korvel"));
}
