#pragma once
// The keys of a list's row (`RowKeys.…` on the row's item that takes the keys, in QML): Up
// and Down give the keys to the row above or below (see steppedRow: the rows of a list share
// an object name), and the menu key or Shift+F10 opens the row's `menu` below it. The row
// sees these keys before its own handlers.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace korvel {

class RowKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("RowKeys is an attached property")
    QML_ATTACHED(RowKeys)
    // The row's context menu (a Menu), opened below the row; none opens nothing.
    Q_PROPERTY(QObject* menu READ menu WRITE setMenu NOTIFY menuChanged)
    // Whether Up and Down move to the rows beside; true unless the list moves itself.
    Q_PROPERTY(bool stepsRows READ stepsRows WRITE setStepsRows NOTIFY stepsRowsChanged)
public:
    explicit RowKeys(QObject* row);

    static RowKeys* qmlAttachedProperties(QObject* object) { return new RowKeys(object); }

    QObject* menu() const { return m_menu; }
    void setMenu(QObject* menu);
    bool stepsRows() const { return m_stepsRows; }
    void setStepsRows(bool steps);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void menuChanged();
    void stepsRowsChanged();

private:
    QQuickItem* m_row;
    QPointer<QObject> m_menu;
    bool m_stepsRows = true;
};

} // namespace korvel
