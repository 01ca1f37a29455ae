#pragma once
// The scroll requests a module's view makes of its panel's scroll view: it publishes a
// selected clipboard row, an open detail or a transcript passage as properties of its root
// item, and the scroll view asks this object what to do with each new value. One per panel
// content, living as long as the panel shows the same module.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class ModuleScrollRequests : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString moduleID READ moduleID WRITE setModuleID NOTIFY moduleIDChanged)
public:
    // What a value asks for. `row` is the scroll identity of the row to bring into view;
    // `anchorTop` puts it at the top instead of just making it visible.
    struct Request {
        enum class Kind { none, top, row };
        Kind kind = Kind::none;
        QVariant row;
        bool anchorTop = false;
        bool animated = false;
        bool operator==(const Request&) const = default;
    };

    using QObject::QObject;

    QString moduleID() const { return m_moduleID; }
    void setModuleID(const QString& moduleID);

    // The clipboard's selected row id; an absent (null) value never scrolls.
    Request clipboardSelection(const QVariant& entryID) const;
    // The open detail of the agenda, the notes or the recorder; only a change scrolls.
    Request calendarDetail(const QVariant& eventID);
    Request notesDetail(const QVariant& noteID);
    Request recorderDetail(const QVariant& recordingID);
    // A transcript passage to bring to the top once the view has laid it out; the scroll
    // view asks `passageReady` after yielding, and only the newest target is scrolled to.
    void setPassageTarget(const QVariant& target);
    Request passageReady(const QVariant& target) const;

    // The forms the scroll view calls, by the property a module view publishes:
    // {kind: "none" | "top" | "row", row, anchorTop, animated}.
    Q_INVOKABLE QVariantMap request(const QString& key, const QVariant& value);
    Q_INVOKABLE QVariantMap passage(const QVariant& target) const;
    // The properties of a module view that carry scroll requests.
    Q_INVOKABLE QStringList keys() const;

signals:
    void moduleIDChanged();

private:
    static QVariantMap toMap(const Request& request);
    bool changes(QVariant& state, const QVariant& value) const;

    QString m_moduleID;
    QVariant m_calendarDetailID;
    QVariant m_notesDetailID;
    QVariant m_recorderDetailID;
    QVariant m_passageTarget;
};

} // namespace korvel
