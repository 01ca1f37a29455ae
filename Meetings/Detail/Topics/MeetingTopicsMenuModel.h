#pragma once
// A meeting's topics menu (`MeetingTopicsMenuModel`): its button's title, the suggestions
// still worth offering, the library's topics as checkboxes and the new-topic dialog. Every
// change goes to the store as the meeting's whole new list, the new topic first.

#include "Meetings/Detail/Topics/MeetingLibraryTopicsModel.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <QStringList>

namespace korvel {

class MeetingTopicsMenuModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasTopics READ hasTopics NOTIFY changed)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY changed)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY changed)
    // Changed row by row with the library and the meeting.
    Q_PROPERTY(korvel::MeetingLibraryTopicsModel* libraryTopics READ libraryTopics CONSTANT)
    Q_PROPERTY(bool canAddTopic READ canAddTopic NOTIFY changed)
public:
    explicit MeetingTopicsMenuModel(QObject* parent = nullptr);

    QString title() const;
    bool hasTopics() const { return !topics().isEmpty(); }
    QString accessibleValue() const;
    QStringList suggestions() const;
    MeetingLibraryTopicsModel* libraryTopics() { return &m_libraryTopics; }
    bool canAddTopic() const;

    // Puts the topic first.
    Q_INVOKABLE void addTopic(const QString& name);
    // Ticks or unticks a library topic.
    Q_INVOKABLE void setTopic(const QString& name, bool on);
    Q_INVOKABLE bool isAddable(const QString& name) const;

private:
    QStringList topics() const;
    void save(const QStringList& topics);
    void refreshLibraryTopics();

    MeetingLibraryTopicsModel m_libraryTopics{this};
};

} // namespace korvel
