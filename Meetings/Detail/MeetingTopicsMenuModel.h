#pragma once
// A meeting's topics menu (`MeetingTopicsMenuModel`): its button's title, the suggestions
// still worth offering, the library's topics as checkboxes and the new-topic dialog. Every
// change goes to the store as the meeting's whole new list, the new topic first.

#include "Meetings/Views/MeetingStoreView.h"

#include <QStringList>
#include <QVariantList>

namespace korvel {

class MeetingTopicsMenuModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasTopics READ hasTopics NOTIFY changed)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY changed)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY changed)
    // Each {name, checked, enabled}.
    Q_PROPERTY(QVariantList libraryTopics READ libraryTopics NOTIFY changed)
    Q_PROPERTY(bool canAddTopic READ canAddTopic NOTIFY changed)
public:
    using MeetingRecordView::MeetingRecordView;

    QString title() const;
    bool hasTopics() const { return !topics().isEmpty(); }
    QString accessibleValue() const;
    QStringList suggestions() const;
    QVariantList libraryTopics() const;
    bool canAddTopic() const;

    // Puts the topic first.
    Q_INVOKABLE void addTopic(const QString& name);
    // Ticks or unticks a library topic.
    Q_INVOKABLE void setTopic(const QString& name, bool on);
    Q_INVOKABLE bool isAddable(const QString& name) const;

private:
    QStringList topics() const;
    void save(const QStringList& topics);
};

} // namespace korvel
