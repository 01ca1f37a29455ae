#pragma once
// The search window's query and filters (`viewModel.filters`): the field's progress and
// clear button, the counts, the store's error, the scope segments and the topic and person
// menus.

#include "Meetings/Search/Views/MeetingSearchScopesModel.h"
#include "Meetings/Search/Views/MeetingSearchViewPart.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvel {

class MeetingSearchFiltersModel : public MeetingSearchViewPart {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view's model owns its filters")

    // Search field, counts and the error row.
    Q_PROPERTY(bool showsSearchProgress READ showsSearchProgress NOTIFY showsSearchProgressChanged)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY showsClearChanged)
    Q_PROPERTY(int meetingCount READ meetingCount NOTIFY countsChanged)
    Q_PROPERTY(int totalHitCount READ totalHitCount NOTIFY countsChanged)
    Q_PROPERTY(QString meetingCountText READ meetingCountText NOTIFY countsChanged)
    Q_PROPERTY(QString hitCountText READ hitCountText NOTIFY countsChanged)
    Q_PROPERTY(bool showsHitCount READ showsHitCount NOTIFY showsHitCountChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

    // Scope segments: one row per scope {name, title, symbol}; the selected one's index.
    Q_PROPERTY(korvel::MeetingSearchScopesModel* scopes READ scopes CONSTANT)
    Q_PROPERTY(int scopeIndex READ scopeIndex NOTIFY scopeIndexChanged)

    // Topic and person menus: the label, whether one is chosen, enabled, help, and the
    // options with the "no selection" text first.
    Q_PROPERTY(QString topicLabel READ topicLabel NOTIFY topicChanged)
    Q_PROPERTY(bool hasTopic READ hasTopic NOTIFY topicChanged)
    Q_PROPERTY(bool topicEnabled READ topicEnabled NOTIFY topicOptionsChanged)
    Q_PROPERTY(QString topicHelp READ topicHelp NOTIFY topicOptionsChanged)
    Q_PROPERTY(QStringList topicOptions READ topicOptions NOTIFY topicOptionsChanged)
    Q_PROPERTY(QString personLabel READ personLabel NOTIFY personChanged)
    Q_PROPERTY(bool hasPerson READ hasPerson NOTIFY personChanged)
    Q_PROPERTY(bool personEnabled READ personEnabled NOTIFY personOptionsChanged)
    Q_PROPERTY(QString personHelp READ personHelp NOTIFY personOptionsChanged)
    Q_PROPERTY(QStringList personOptions READ personOptions NOTIFY personOptionsChanged)

public:
    explicit MeetingSearchFiltersModel(MeetingSearchViewModel& view);

    bool showsSearchProgress() const;
    bool showsClear() const;
    int meetingCount() const;
    int totalHitCount() const;
    QString meetingCountText() const;
    QString hitCountText() const;
    bool showsHitCount() const;
    QString errorMessage() const;
    MeetingSearchScopesModel* scopes() { return &m_scopes; }
    int scopeIndex() const;

    QString topicLabel() const;
    bool hasTopic() const;
    bool topicEnabled() const;
    QString topicHelp() const;
    QStringList topicOptions() const;
    QString personLabel() const;
    bool hasPerson() const;
    bool personEnabled() const;
    QString personHelp() const;
    QStringList personOptions() const;

    // Empties the query and asks for the field's focus.
    Q_INVOKABLE void clearQuery();
    Q_INVOKABLE void dismissError();
    Q_INVOKABLE void chooseScope(int index);
    // An arrow key on the scope segments; the new index.
    Q_INVOKABLE int moveScope(int step);
    // Option `index` of a menu, 0 for none.
    Q_INVOKABLE void chooseTopic(int index);
    Q_INVOKABLE void choosePerson(int index);
    // Resets query, topic, person, day and scope, and asks for the field's focus.
    Q_INVOKABLE void showAllMeetings();

signals:
    void showsSearchProgressChanged();
    void showsClearChanged();
    void countsChanged();
    void showsHitCountChanged();
    void errorMessageChanged();
    void scopeIndexChanged();
    void topicChanged();
    void topicOptionsChanged();
    void personChanged();
    void personOptionsChanged();

private:
    MeetingSearchScopesModel m_scopes{this};
};

} // namespace korvel
