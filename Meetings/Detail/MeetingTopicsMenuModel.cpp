/*
 * Turns a meeting's topics into the menu's title, suggestions and checkboxes, and turns clicks
 * into a new list for the store. Both edits start from the record's current topics, build a
 * complete list and pass it to `save()`, the one place here that writes.
 */
#include "Meetings/Detail/MeetingTopicsMenuModel.h"

#include "Meetings/Detail/MeetingTopicsRules.h"

#include <QCoreApplication>

namespace korvel {

QStringList MeetingTopicsMenuModel::topics() const
{
    const MeetingRecord* shown = meeting();
    return shown ? shown->categories : QStringList();
}

QString MeetingTopicsMenuModel::title() const { return meetingTopicsTitle(topics()); }

QString MeetingTopicsMenuModel::accessibleValue() const
{
    return hasTopics() ? topics().join(QStringLiteral(", ")) : QCoreApplication::translate("MeetingTopics", "No topics");
}

QStringList MeetingTopicsMenuModel::suggestions() const
{
    const MeetingRecord* shown = meeting();
    return shown ? meetingRemainingSuggestions(*shown) : QStringList();
}

QVariantList MeetingTopicsMenuModel::libraryTopics() const
{
    QVariantList rows;
    if (!store())
        return rows;
    const QStringList current = topics();
    for (const QString& name : store()->list().categories()) {
        const bool on = current.contains(name);
        // Whether a box can be clicked depends on the meeting's whole list as well as on its own
        // tick.
        rows.append(QVariantMap{{QStringLiteral("name"), name},
                                {QStringLiteral("checked"), on},
                                {QStringLiteral("enabled"), meetingTopicCheckable(on, current)}});
    }
    return rows;
}

bool MeetingTopicsMenuModel::canAddTopic() const { return meeting() && meetingCanAddTopic(topics()); }

bool MeetingTopicsMenuModel::isAddable(const QString& name) const { return meetingTopicNameIsAddable(name); }

void MeetingTopicsMenuModel::save(const QStringList& list)
{
    // A meeting being deleted takes no more edits. The check on meeting() comes first, as the
    // store is used without a check of its own.
    if (meeting() && !store()->list().deletingIDs().contains(id()))
        store()->list().setCategories(id(), list);
}

void MeetingTopicsMenuModel::addTopic(const QString& name)
{
    if (canAddTopic() && isAddable(name))
        save(meetingTopicsAdding(name, topics()));
}

void MeetingTopicsMenuModel::setTopic(const QString& name, bool on)
{
    const QStringList current = topics();
    // The topic is already as wanted, so a repeated click writes nothing and a name is never added
    // twice from here.
    if (on == current.contains(name))
        return;
    // Removing is always possible; only adding has to ask whether the meeting can take another
    // topic.
    if (!on)
        save(meetingTopicsRemoving(name, current));
    else if (meetingCanAddTopic(current))
        save(meetingTopicsAdding(name, current));
}

} // namespace korvel
