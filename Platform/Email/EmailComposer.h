#pragma once
// Handing a message to the desktop's mail composer, for the user to address and send.

#include <QString>
#include <QUrl>

namespace korvel {

struct EmailDraft {
    QString subject;
    QString body; // plain text
};

// "mailto:?subject=…&body=…" with both values percent-encoded.
QUrl mailtoLink(const EmailDraft& draft);

class EmailComposer {
public:
    virtual ~EmailComposer() = default;
    // Opens a new message holding the draft; returns at once. Main thread.
    virtual void compose(const EmailDraft& draft) = 0;
};

} // namespace korvel
