#pragma once
// A list model over rows that carry a key: a new list is taken as the removals, moves,
// insertions and changes that lead to it, so views keep the delegates of rows that stay.
// Subclasses name the key and the roles.

#include "Core/CountedListModel.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace korvel {

template <class Row, class Key>
class KeyedListModel : public CountedListModel {
public:
    using CountedListModel::CountedListModel;

    const std::vector<Row>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    // The row holding `key`; -1 when none does.
    int rowOf(const Key& key) const
    {
        const auto found =
            std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return keyOf(row) == key; });
        return found == m_rows.end() ? -1 : int(found - m_rows.begin());
    }

    // Takes `next` row by row: rows whose key left are removed, rows whose key is new are
    // inserted, rows that moved are moved and rows that differ report a change. Rows are
    // compared with `==`. A list with a key twice is taken whole, as a reset.
    void setRows(std::vector<Row> next)
    {
        QSet<Key> nextKeys;
        for (const Row& row : next)
            nextKeys.insert(keyOf(row));
        if (nextKeys.size() != qsizetype(next.size())) {
            resetRows(std::move(next));
            return;
        }
        removeRowsNotIn(nextKeys);
        QSet<Key> keptKeys;
        for (const Row& row : m_rows)
            keptKeys.insert(keyOf(row));
        for (int i = 0; i < int(next.size()); ++i) {
            if (!keptKeys.contains(keyOf(next[size_t(i)]))) {
                int last = i;
                while (last + 1 < int(next.size()) && !keptKeys.contains(keyOf(next[size_t(last + 1)])))
                    ++last;
                beginInsertRows({}, i, last);
                m_rows.insert(m_rows.begin() + i, next.begin() + i, next.begin() + last + 1);
                endInsertRows();
                i = last;
                continue;
            }
            if (keyOf(m_rows[size_t(i)]) != keyOf(next[size_t(i)]))
                moveToRow(findFrom(i + 1, keyOf(next[size_t(i)])), i);
            if (!(m_rows[size_t(i)] == next[size_t(i)])) {
                m_rows[size_t(i)] = std::move(next[size_t(i)]);
                emit dataChanged(index(i), index(i));
            }
        }
    }

    // Replaces the whole list, for a change that is not an edit of the old one (a new query).
    void resetRows(std::vector<Row> next)
    {
        beginResetModel();
        m_rows = std::move(next);
        endResetModel();
    }

protected:
    virtual Key keyOf(const Row& row) const = 0;

    // The row of a valid index of this model; null otherwise.
    const Row* rowAt(const QModelIndex& index) const
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return nullptr;
        return &m_rows[size_t(index.row())];
    }

private:
    void removeRowsNotIn(const QSet<Key>& keys)
    {
        for (int last = int(m_rows.size()) - 1; last >= 0; --last) {
            if (keys.contains(keyOf(m_rows[size_t(last)])))
                continue;
            int first = last;
            while (first > 0 && !keys.contains(keyOf(m_rows[size_t(first - 1)])))
                --first;
            beginRemoveRows({}, first, last);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
            endRemoveRows();
            last = first;
        }
    }

    int findFrom(int from, const Key& key) const
    {
        for (int i = from; i < int(m_rows.size()); ++i)
            if (keyOf(m_rows[size_t(i)]) == key)
                return i;
        return -1;
    }

    // Moves the row at `from` (after `to`) up to `to`.
    void moveToRow(int from, int to)
    {
        beginMoveRows({}, from, from, {}, to);
        Row moved = std::move(m_rows[size_t(from)]);
        m_rows.erase(m_rows.begin() + from);
        m_rows.insert(m_rows.begin() + to, std::move(moved));
        endMoveRows();
    }

    std::vector<Row> m_rows;
};

} // namespace korvel
