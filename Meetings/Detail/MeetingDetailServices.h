#pragma once
// The ways out of the detail view that the application chooses (`MeetingDetailServices`):
// the clipboard its copies go to, the mail composer "Share notes…" hands the notes to (its
// mailto fallback goes through the application's link opener) and the save dialog of
// "Export as Markdown…". Made once where the application is put together and handed to every
// view that shows a meeting's detail; without it copies, sharing and exports do nothing.

#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Email/EmailComposer.h"
#include "Platform/FileChooser/SaveFileChooser.h"

#include <QObject>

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

private:
    ClipboardWriter& m_clipboard;
    EmailComposer& m_email;
    SaveFileChooser& m_saveFile;
};

} // namespace korvel
