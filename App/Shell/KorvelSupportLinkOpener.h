#pragma once
// Opens the status menu's two support links: the online guides and the feedback mail. When no
// application on the computer opens one, a message box says so in Korvel's words, with the
// address to select or copy.

#include "Platform/LinkOpener/LinkOpener.h"

#include <QObject>
#include <QPointer>

class QMessageBox;

namespace korvel {

class ClipboardWriter;

class KorvelSupportLinkOpener final : public QObject {
    Q_OBJECT
public:
    KorvelSupportLinkOpener(LinkOpener& links, ClipboardWriter& clipboard, QObject* parent = nullptr);
    ~KorvelSupportLinkOpener() override;

    void openGuides();
    void sendFeedback();
    // The message box about a link that did not open, while it shows.
    QMessageBox* notice() const { return m_notice; }

private:
    enum class Link { guides, feedback };
    void open(Link link);
    void showNotice(Link link);

    LinkOpener& m_links;
    ClipboardWriter& m_clipboard;
    QPointer<QMessageBox> m_notice;
};

} // namespace korvel
