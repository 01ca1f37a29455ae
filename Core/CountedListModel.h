#pragma once
// A list model that tells QML how many rows it holds: `count`, changed by every insertion,
// removal and reset.

#include <QAbstractListModel>

namespace korvel {

class CountedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit CountedListModel(QObject* parent = nullptr);

    int count() const { return rowCount(); }

signals:
    void countChanged();
};

} // namespace korvel
