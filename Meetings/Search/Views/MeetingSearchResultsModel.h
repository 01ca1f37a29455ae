#pragma once
// The search timeline's results as nested lists: the days, each day's meetings and each
// meeting's matching items. A new response or a fold changes the rows it touches; a day or a
// meeting that stays keeps its row, and its nested list takes the changes row by row.

#include "Core/KeyedListModel.h"

#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

// One model per key of an outer list's rows, owned by the outer model; a key's model lives
// as long as the key stays.
template <class Key, class Model>
class NestedListModels {
public:
    explicit NestedListModels(QObject* owner) : m_owner(owner) {}

    Model* at(const Key& key) const { return m_models.value(key); }
    // The model of `key`, made when the key is new.
    Model* take(const Key& key)
    {
        Model*& model = m_models[key];
        if (!model)
            model = new Model(m_owner);
        return model;
    }
    // Drops the models of keys not in `keys`, after their rows left the outer list.
    void keepOnly(const QSet<Key>& keys)
    {
        for (auto it = m_models.begin(); it != m_models.end();) {
            if (keys.contains(it.key())) {
                ++it;
                continue;
            }
            it.value()->deleteLater();
            it = m_models.erase(it);
        }
    }

private:
    QObject* m_owner;
    QHash<Key, Model*> m_models;
};

struct MeetingSearchResultItem {
    QString hitId;
    QString symbol;
    QString snippet;
    QString kindTitle;
    bool completed = false;
    QString detail;
    QString time;
    QString openLabel;
    bool operator==(const MeetingSearchResultItem&) const = default;
};

// A meeting's matching items.
class MeetingSearchItemsModel : public KeyedListModel<MeetingSearchResultItem, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search results own their items.")
public:
    enum Role {
        HitIdRole = Qt::UserRole + 1,
        SymbolRole,
        SnippetRole,
        KindTitleRole,
        CompletedRole,
        DetailRole,
        TimeRole,
        OpenLabelRole,
    };
    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const MeetingSearchResultItem& row) const override { return row.hitId; }
};

struct MeetingSearchResultMeeting {
    QString meetingId;
    QString title;
    QString facts;
    bool hasItems = false;
    bool collapsed = false;
    QString firstHitId;
    std::vector<MeetingSearchResultItem> items; // the nested list's rows; not part of the row's data
    bool operator==(const MeetingSearchResultMeeting& other) const
    {
        return meetingId == other.meetingId && title == other.title && facts == other.facts
            && hasItems == other.hasItems && collapsed == other.collapsed && firstHitId == other.firstHitId;
    }
};

// A day's meetings.
class MeetingSearchMeetingsModel : public KeyedListModel<MeetingSearchResultMeeting, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search results own their meetings.")
public:
    enum Role {
        MeetingIdRole = Qt::UserRole + 1,
        TitleRole,
        FactsRole,
        HasItemsRole,
        CollapsedRole,
        FirstHitIdRole,
        ItemsRole,
    };
    explicit MeetingSearchMeetingsModel(QObject* parent = nullptr);

    // Takes the meetings and their items row by row.
    void setMeetings(std::vector<MeetingSearchResultMeeting> meetings);
    MeetingSearchItemsModel* items(const QString& meetingId) const { return m_items.at(meetingId); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const MeetingSearchResultMeeting& row) const override { return row.meetingId; }

private:
    NestedListModels<QString, MeetingSearchItemsModel> m_items;
};

struct MeetingSearchResultDay {
    QString key; // "yyyy-MM-dd"
    QString dayNumber;
    QString monthName;
    std::vector<MeetingSearchResultMeeting> meetings; // the nested list's rows; not part of the row's data
    bool operator==(const MeetingSearchResultDay& other) const
    {
        return key == other.key && dayNumber == other.dayNumber && monthName == other.monthName;
    }
};

// The days with matches, newest first.
class MeetingSearchDaysModel : public KeyedListModel<MeetingSearchResultDay, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view owns its days.")
public:
    enum Role { KeyRole = Qt::UserRole + 1, DayNumberRole, MonthNameRole, MeetingsRole };
    explicit MeetingSearchDaysModel(QObject* parent = nullptr);

    // Takes the days, their meetings and the meetings' items row by row.
    void setDays(std::vector<MeetingSearchResultDay> days);
    MeetingSearchMeetingsModel* meetings(const QString& key) const { return m_meetings.at(key); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const MeetingSearchResultDay& row) const override { return row.key; }

private:
    NestedListModels<QString, MeetingSearchMeetingsModel> m_meetings;
};

} // namespace korvel
