/*
 * Presents a meeting's topics for a menu and writes changes back to the store. The getters read
 * the current record on each call, while the library rows are kept in a child model that is
 * rebuilt whenever the base view reports a change. Both edit paths build a complete new list with
 * the shared topic rules and hand it to save, which is the one place that writes.
 */
#include "Meetings/Detail/Topics/MeetingTopicsMenuModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Detail/Common/MeetingTopicsRules.h"

#include <QCoreApplication>

namespace korvel {

MeetingTopicsMenuModel::MeetingTopicsMenuModel(QObject* parent) : MeetingRecordView(parent)
{
    connect(this, &MeetingStoreView::changed, this, &MeetingTopicsMenuModel::refreshLibraryTopics);
}

QStringList MeetingTopicsMenuModel::topics() const
{
    const MeetingRecord* shown = meeting();
    return shown ? shown->categories : QStringList();
}

QString MeetingTopicsMenuModel::title() const { return drawnText(meetingTopicsTitle(topics())); }

QString MeetingTopicsMenuModel::accessibleValue() const
{
    return hasTopics() ? drawnTexts(topics()).join(QStringLiteral(", "))
                       : QCoreApplication::translate("MeetingTopics", "No topics");
}

QStringList MeetingTopicsMenuModel::suggestions() const
{
    const MeetingRecord* shown = meeting();
    return shown ? drawnTexts(meetingRemainingSuggestions(*shown)) : QStringList();
}

void MeetingTopicsMenuModel::refreshLibraryTopics()
{
    std::vector<QVariantMap> rows;
    const QStringList current = topics();
    // Without a store the loop runs over an empty list and the rows are cleared. A topic that the
    // meeting has but the library lacks gets no row here.
    for (const QString& name : store() ? store()->list().categories() : QStringList()) {
        const bool on = current.contains(name);
        rows.push_back({{QStringLiteral("topicName"), name},
                        {QStringLiteral("topicTitle"), drawnText(name)},
                        {QStringLiteral("isChecked"), on},
                        {QStringLiteral("isEnabled"), meetingTopicCheckable(on, current)}});
    }
    m_libraryTopics.setRows(std::move(rows));
}

bool MeetingTopicsMenuModel::canAddTopic() const { return meeting() && meetingCanAddTopic(topics()); }

bool MeetingTopicsMenuModel::isAddable(const QString& name) const { return meetingTopicNameIsAddable(name); }

void MeetingTopicsMenuModel::save(const QStringList& list)
{
    // The meeting check comes first because the store is dereferenced right after it. A meeting
    // that is being deleted takes no more changes.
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
    // A request that matches the current state ends here, so repeating a tick neither writes nor
    // moves the topic to the front. Below, the limit applies to adding only; unticking works on a
    // full list too.
    if (on == current.contains(name))
        return;
    if (!on)
        save(meetingTopicsRemoving(name, current));
    else if (meetingCanAddTopic(current))
        save(meetingTopicsAdding(name, current));
}

} // namespace korvel

#include "moc_MeetingTopicsMenuModel.cpp"
