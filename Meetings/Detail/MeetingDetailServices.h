#pragma once
// The ways out of the detail view that the application chooses (`MeetingDetailServices`):
// the clipboard its copies go to and the mail composer "Share notes…" hands the notes to.
// Without them copies and sharing do nothing.

#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Email/EmailComposer.h"

#include <QObject>

namespace korvel {

class MeetingDetailServices final : public QObject {
    Q_OBJECT
public:
    // Both outlive this object.
    MeetingDetailServices(ClipboardWriter& clipboard, EmailComposer& email, QObject* parent = nullptr)
        : QObject(parent), m_clipboard(clipboard), m_email(email)
    {
    }
    ClipboardWriter& clipboard() const { return m_clipboard; }
    EmailComposer& email() const { return m_email; }

private:
    ClipboardWriter& m_clipboard;
    EmailComposer& m_email;
};

} // namespace korvel
