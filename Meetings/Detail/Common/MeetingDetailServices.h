#pragma once
// The ways out of the detail view that the application chooses (`MeetingDetailServices`):
// the clipboard its copies go to, the mail composer "Share notes…" hands the notes to (its
// mailto fallback goes through the application's link opener) and the save dialog of
// "Export as Markdown…", and whether notes can be written now, which "Rewrite notes as" asks.
// Made once where the application is put together and handed to every
// view that shows a meeting's detail; without it copies, sharing and exports do nothing.

#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Email/EmailComposer.h"
#include "Platform/FileChooser/SaveFileChooser.h"

#include <QObject>
#include <QPointer>

namespace korvel {

class MeetingDetailServices final : public QObject {
    Q_OBJECT
public:
    // All three outlive this object.
    MeetingDetailServices(ClipboardWriter& clipboard, EmailComposer& email, SaveFileChooser& saveFile,
                          QObject* parent = nullptr)
        : QObject(parent), m_clipboard(clipboard), m_email(email), m_saveFile(saveFile)
    {
    }
    ClipboardWriter& clipboard() const { return m_clipboard; }
    EmailComposer& email() const { return m_email; }
    SaveFileChooser& saveFile() const { return m_saveFile; }
    // None when unknown: the rewrite is then offered as the store allows.
    MeetingNotesAvailability* notesAvailability() const { return m_notesAvailability; }
    void setNotesAvailability(MeetingNotesAvailability* availability) { m_notesAvailability = availability; }

private:
    ClipboardWriter& m_clipboard;
    EmailComposer& m_email;
    SaveFileChooser& m_saveFile;
    QPointer<MeetingNotesAvailability> m_notesAvailability;
};

} // namespace korvel
