#pragma once
// What the rails and the shell use of the shared live-activity model: one glyph per module,
// the one module that peeks beside the rail, the current notice, and the due reminders to
// present. A module id is empty where there is none.

#include "Meetings/Views/RailPeeks.h"
#include "Rendering/Design/Glyphs/DockGlyphActivity.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>

namespace korvel {

using DockGlyphs = std::map<QString, DockGlyphActivity>;

class DockActivity : public RailPeeks {
    Q_OBJECT
    Q_PROPERTY(QVariantMap glyphs READ glyphMap NOTIFY glyphsChanged)
    Q_PROPERTY(QString peekID READ peekID NOTIFY peekIDChanged)
    Q_PROPERTY(QString noticeID READ noticeID NOTIFY noticeIDChanged)
    Q_PROPERTY(QStringList dueReminderIDs READ dueReminderIDs NOTIFY dueReminderIDsChanged)
    Q_PROPERTY(bool isDraggingFiles READ isDraggingFiles WRITE setDraggingFiles NOTIFY isDraggingFilesChanged)
    Q_PROPERTY(bool isPeekHovered READ isPeekHovered WRITE setPeekHovered NOTIFY isPeekHoveredChanged)
public:
    using RailPeeks::RailPeeks;

    // The live glyph per module id; a module that never had one has no entry.
    virtual const DockGlyphs& glyphs() const = 0;
    QVariantMap glyphMap() const;
    // The module all rails show as a peek.
    virtual QString peekID() const = 0;
    // The module holding the current short-lived notice.
    virtual QString noticeID() const = 0;
    // Ids of the reminders presented last, while they are due.
    virtual QStringList dueReminderIDs() const = 0;

    // A file drag is heading for a rail; a change recomputes the peek.
    virtual bool isDraggingFiles() const = 0;
    virtual void setDraggingFiles(bool dragging) = 0;
    // The pointer is over the shown peek, which keeps its notice alive; a change recomputes the peek.
    virtual bool isPeekHovered() const = 0;
    virtual void setPeekHovered(bool hovered) = 0;
    // Whether a due reminder may be presented now; until it is installed, none is.
    virtual void setCanPresentReminder(std::function<bool()> gate) = 0;

    // Opening a module acknowledges its notices: the module leaves the persistent notices
    // and its current notice ends.
    Q_INVOKABLE virtual void acknowledgeNotice(const QString& moduleID) = 0;
    // Puts the module's current peek away until its activity ends or changes; restorePeek
    // brings it back.
    Q_INVOKABLE virtual void dismissPeek(const QString& moduleID) = 0;

signals:
    void glyphsChanged();
    void peekIDChanged();
    void noticeIDChanged();
    void dueReminderIDsChanged();
    void isDraggingFilesChanged();
    void isPeekHoveredChanged();
};

} // namespace korvel
