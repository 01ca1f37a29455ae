#pragma once
// Finding a view's items by object name, for view tests (the test links Qt Quick).

#include <QList>
#include <QQuickItem>
#include <QString>

namespace korvel::test {

// Every item below `root` (itself included) named `name`, in tree order.
inline QList<QQuickItem*> namedItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    if (!root)
        return out;
    if (root->objectName() == name)
        out.append(root);
    for (QQuickItem* child : root->childItems())
        out.append(namedItems(child, name));
    return out;
}

} // namespace korvel::test
