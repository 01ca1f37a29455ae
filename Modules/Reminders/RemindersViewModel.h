#pragma once
// What RemindersModuleView binds to: the store's state as rows and texts, the screen choice,
// the composer's fields and the stale-selection rule. Every text and rule comes from
// RemindersViewRules. Main thread only.

#include "Modules/Reminders/RemindersStore.h"
#include "Modules/Reminders/ReminderListOptionsModel.h"
#include "Modules/Reminders/ReminderRowModel.h"
#include "Modules/Reminders/RemindersViewRules.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>

namespace korvel {

// Ties a reminder to the meeting whose action item links to it. Both are optional: without
// them the detail pane shows no meeting card.
struct RemindersMeetingHooks {
    // The linked meeting's title for a reminder identifier, or none.
    std::function<std::optional<QString>(const QString& reminderID)> meetingTitleForReminder;
    // Opens the notes of the meeting linked to the reminder identifier.
    std::function<void(const QString& reminderID)> openMeetingNotes;
};

class RemindersViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rail creates the reminders view model")
    // "prompt", "detail" or "list".
    Q_PROPERTY(QString screen READ screen NOTIFY changed)
    Q_PROPERTY(QString promptExplanation READ promptExplanation NOTIFY changed)
    Q_PROPERTY(QString promptButtonTitle READ promptButtonTitle NOTIFY changed)
    Q_PROPERTY(bool promptShowsSpinner READ promptShowsSpinner NOTIFY changed)
    Q_PROPERTY(bool promptEnabled READ promptEnabled NOTIFY changed)
    // The visible reminders, republished on every change of the store.
    Q_PROPERTY(ReminderRowModel* rows READ rows CONSTANT)
    // The selected reminder for the detail pane: id, title, listTitle, dueField, dueText,
    // dueSymbol, canComplete, meetingTitle (absent without a linked meeting).
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY changed)
    // "All lists" first, then each list; changed row by row with the store's lists.
    Q_PROPERTY(ReminderListOptionsModel* listOptions READ listOptions CONSTANT)
    Q_PROPERTY(ReminderListOptionsModel* writableListOptions READ writableListOptions CONSTANT)
    Q_PROPERTY(QString selectedListID READ selectedListID WRITE setSelectedListID NOTIFY changed)
    // The option title of the selected list and of the composer's list; empty for a list
    // that is not offered.
    Q_PROPERTY(QString selectedListTitle READ selectedListTitle NOTIFY changed)
    Q_PROPERTY(QString composerListTitle READ composerListTitle NOTIFY composerChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(bool canCompose READ canCompose NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool isComposing READ isComposing NOTIFY composerChanged)
    Q_PROPERTY(QString composerTitle READ composerTitle WRITE setComposerTitle NOTIFY composerChanged)
    Q_PROPERTY(QString composerListID READ composerListID WRITE setComposerListID NOTIFY composerChanged)
    Q_PROPERTY(bool hasDueDate READ hasDueDate WRITE setHasDueDate NOTIFY composerChanged)
    Q_PROPERTY(QDateTime dueDate READ dueDate WRITE setDueDate NOTIFY composerChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY composerChanged)

public:
    RemindersViewModel(RemindersStore& store, RemindersMeetingHooks hooks, QObject* parent = nullptr);

    RemindersStore& store() const { return m_store; }
    const reminders_view::Composer& composer() const { return m_composer; }

    QString screen() const;
    QString promptExplanation() const { return prompt().explanation; }
    QString promptButtonTitle() const { return prompt().buttonTitle; }
    bool promptShowsSpinner() const { return prompt().showsSpinner; }
    bool promptEnabled() const { return prompt().enabled; }
    ReminderRowModel* rows() { return &m_rows; }
    QVariantMap detail() const;
    ReminderListOptionsModel* listOptions() { return &m_listOptions; }
    ReminderListOptionsModel* writableListOptions() { return &m_writableListOptions; }
    QString selectedListID() const { return m_store.selectedListID(); }
    QString selectedListTitle() const { return m_listOptions.titleOf(selectedListID()); }
    QString composerListTitle() const { return m_writableListOptions.titleOf(m_composer.listID); }
    void setSelectedListID(const QString& identifier) { m_store.setSelectedListID(identifier); }
    QString countText() const;
    QString emptyText() const;
    bool showsProgress() const;
    bool canCompose() const { return !m_store.writableLists().empty(); }
    QString error() const { return m_store.error().value_or(QString()); }

    bool isComposing() const { return m_composer.isComposing; }
    QString composerTitle() const { return m_composer.title; }
    void setComposerTitle(const QString& title);
    QString composerListID() const { return m_composer.listID; }
    void setComposerListID(const QString& identifier);
    bool hasDueDate() const { return m_composer.hasDueDate; }
    void setHasDueDate(bool has);
    QDateTime dueDate() const { return m_composer.dueDate.toDateTime().toLocalTime(); }
    void setDueDate(const QDateTime& date);
    bool canAdd() const { return reminders_view::canAdd(m_composer.title, m_composer.listID); }

    // Each time the view appears, and from the refresh button.
    Q_INVOKABLE void refresh() { m_store.refreshAuthorizationAndReminders(); }
    // The prompt's button: the folder settings when denied, else connect.
    Q_INVOKABLE void promptAction();
    Q_INVOKABLE void complete(const QString& reminderID);
    Q_INVOKABLE void open(const QString& reminderID) { m_store.setSelectedReminderID(reminderID); }
    Q_INVOKABLE void closeDetail() { m_store.setSelectedReminderID(std::nullopt); }
    Q_INVOKABLE void dismissError() { m_store.setError(std::nullopt); }
    // The new-reminder button.
    Q_INVOKABLE void toggleComposer();
    // The add button and Return in the title field.
    Q_INVOKABLE void addReminder();
    Q_INVOKABLE void openMeetingNotes(const QString& reminderID);

signals:
    void changed();
    void composerChanged();

private:
    reminders_view::ConnectionPrompt prompt() const { return reminders_view::connectionPrompt(m_store.connectionState()); }
    QString listTitle(const QString& calendarIdentifier) const;
    bool listAllowsChanges(const QString& calendarIdentifier) const;
    void remindersChanged();
    // A reminder added here that could not be written brings its composer back, unless
    // another one is open.
    void reminderWriteFinished(const QString& identifier, bool takenBack);
    // The visible reminders and the lists as rows, row by row. The rows' texts are made again
    // only when what they are made from changed; otherwise only the overdue marks are checked.
    void publishRows();
    void markOverdue(const reminders_view::OverdueCheck& overdue);

    RemindersStore& m_store;
    RemindersMeetingHooks m_hooks;
    ReminderRowModel m_rows;
    ReminderListOptionsModel m_listOptions;
    ReminderListOptionsModel m_writableListOptions;
    reminders_view::Composer m_composer;
    // The composer of each added reminder whose file is still being written.
    std::map<QString, reminders_view::Composer> m_writingAdds;
    QStringList m_identifiers;
    // What the rows' texts were made from.
    struct RowSources {
        std::vector<Reminder> reminders;
        std::vector<ReminderList> lists;
        bool allLists = false;
        QLocale locale;
        QTimeZone zone;
        bool operator==(const RowSources&) const = default;
    };
    std::optional<RowSources> m_rowSources;
};

} // namespace korvel
