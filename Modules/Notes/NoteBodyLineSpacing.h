#pragma once
// Extra space between the lines of a text editor's document: every block gets a line
// height of its font's line plus `spacing` pixels, kept while the text is replaced,
// typed or pasted. QML's TextEdit has no line height of its own.

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

namespace korvel {

// Gives blocks from..to (document positions) the added line spacing, leaving blocks that
// already have it alone. Adds no undo step of its own.
void applyLineSpacing(QTextDocument& document, qreal spacing, int from = 0, int to = -1);

class NoteBodyLineSpacing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
public:
    using QObject::QObject;

    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

signals:
    void documentChanged();
    void spacingChanged();

private:
    void applyAll();

    QPointer<QQuickTextDocument> m_document;
    QMetaObject::Connection m_changes;
    qreal m_spacing = 0;
};

} // namespace korvel
