#pragma once
// The search window's highlighted texts for QML (`MeetingSearchText.markup`): the text
// escaped, then the first occurrence of each query term in bold and the accent colour.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingSearchText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString markup(const QString& text, const QString& query, const QColor& accent) const;
};

} // namespace korvel
