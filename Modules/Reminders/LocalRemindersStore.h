#pragma once
// The reminders store on the VTODO folders of this computer: the lists, every incomplete
// reminder, the selection of the module view, a message for the user and the states of the
// reminders meeting action items link to. Used on the main thread, which never waits on the
// disk: a worker of the store's own checks the folder, walks the lists, reads the items and
// writes them, in the order they were asked for. A fetch applies only while its generation is
// current; a write shows its change at once and takes it back if it fails. Pending writes
// finish before the store goes. The folder watch handed to it walks the folders off the main
// thread too. The store's own writes come back through it like anyone else's.
//
// Access: undecided until a folder is chosen ("remindersFolder", else the calendar folder),
// full while that folder is readable, denied when it is missing or unreadable.

#include "Core/Revision.h"
#include "Core/SerialWorker.h"
#include "Core/UserDefaults.h"
#include "Modules/Reminders/RemindersStore.h"
#include "Platform/Calendar/CalendarFolderWatch.h"
#include "Platform/Calendar/TodoSource.h"
#include "Platform/FileChooser/FolderChooser.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace korvel {

inline constexpr char kRemindersFolderKey[] = "remindersFolder";
inline constexpr char kRemindersDefaultListKey[] = "remindersDefaultList";

struct RemindersStoreParts {
    UserDefaults& defaults;
    std::unique_ptr<FolderChooser> folderChooser;
    // The lists and items; read and written on the store's worker.
    std::unique_ptr<TodoSource> todos;
    // Reports changes in the folder the store reads.
    std::unique_ptr<CalendarFolderWatch> watch;
    QTimeZone zone = QTimeZone::systemTimeZone();
};

class LocalRemindersStore final : public RemindersStore {
    Q_OBJECT
public:
    explicit LocalRemindersStore(RemindersStoreParts parts, QObject* parent = nullptr);
    ~LocalRemindersStore() override;

    void refreshAuthorizationAndReminders() override;
    const std::vector<Reminder>& reminders() const override { return m_reminders; }
    RemindersConnectionState connectionState() const override { return m_state; }
    bool isLoading() const override { return m_isLoading; }

    const std::vector<ReminderList>& lists() const override { return m_lists; }
    const std::optional<QString>& error() const override { return m_error; }
    void setError(std::optional<QString> error) override;
    const QString& selectedListID() const override { return m_selectedListID; }
    void setSelectedListID(const QString& identifier) override;
    const std::optional<QString>& selectedReminderID() const override { return m_selectedReminderID; }
    void setSelectedReminderID(std::optional<QString> identifier) override;
    const LinkedReminderStates& linkedReminderStates() const override { return m_linkedStates; }

    std::vector<Reminder> visibleReminders() const override;
    std::vector<ReminderList> writableLists() const override;
    // defaultReminderListID over the lists, the selection, the default-list setting and the
    // to-dos each list held at the last scan.
    QString defaultListID() const override;

    void requestAccess() override;
    void chooseRemindersFolder() override;
    // The new reminder's identifier, chosen before its file is written; nullopt when it cannot
    // be made, with the reason in `error` (an empty title leaves `error` alone). The due date
    // keeps its year, month, day, hour and minute.
    std::optional<QString> createReminder(const QString& title, const QString& listID,
                                          const std::optional<ReferenceDate>& dueDate,
                                          const std::optional<ReferenceDate>& alarmDate) override;
    CompletionResult setCompleted(const QString& identifier, bool isCompleted) override;
    void observeLinkedReminderIDs(const std::set<QString>& identifiers) override;
    void refreshLinkedReminders();
    // Becoming active refreshes on a later turn of the main loop.
    void applicationStateChanged(Qt::ApplicationState state);

    // The reminders root in use; empty while undecided.
    QString rootPath() const;
    // A write is waiting or running on the worker.
    bool isWriting() const { return m_writesInFlight > 0; }
    static QString notLoadedMessage();
    static QString chooseWritableListMessage();
    static QString readOnlyListMessage();

private:
    struct Fetched;
    void setState(RemindersConnectionState state);
    void setLoading(bool loading);
    // Drops what the folder held: not connected.
    void applyNoAccess(CalendarAccess access);
    void reload();
    // Answers of earlier fetches are dropped from now on.
    std::uint64_t supersedeFetches();
    void listsAnswered(std::uint64_t generation, CalendarAccess access, std::vector<ReminderList> lists);
    void fetchAnswered(std::uint64_t generation, std::optional<Fetched> fetched);
    void createAnswered(const QString& identifier, const TodoWriteResult& result);
    void completionAnswered(const QString& identifier, bool isCompleted, const std::optional<Reminder>& removed,
                            const TodoWriteResult& result);
    void insertSorted(const Reminder& reminder);
    void scheduleRefresh();
    void chooseFolder(std::function<void(bool chosen)> then);
    const TodoItem* indexed(const QString& identifier) const;

    RemindersStoreParts m_parts;
    RemindersConnectionState m_state = RemindersConnectionState::disconnected;
    std::vector<ReminderList> m_lists;
    std::vector<Reminder> m_reminders;
    std::optional<QString> m_error;
    bool m_isLoading = false;
    QString m_selectedListID;
    std::optional<QString> m_selectedReminderID;
    LinkedReminderStates m_linkedStates;
    std::set<QString> m_linkedIDs;
    // Every item of the last scan, completed ones included, by identifier.
    std::map<QString, TodoItem> m_index;
    // The items of the last scan, completed ones included, by list.
    std::map<QString, int> m_todoCounts;
    QString m_watchedRoot;
    bool m_refreshPosted = false;
    int m_writesInFlight = 0;
    // The generation of the latest fetch, read by the worker to skip superseded ones.
    LatestRequest m_fetches; // a newer fetch reads the folder again
    // Last: it ends before the members its jobs read.
    SerialWorker m_worker{QStringLiteral("Reminders files")};
};

} // namespace korvel
