#pragma once
// The X11 CLIPBOARD as another application offers it, read through a connection of its own,
// so any one thread may read it. Each read asks the owner and waits for its answer. A text is
// read as the UTF8_STRING offered into one buffer: Qt's read decodes a text into a QString and
// encodes it again, so a large text is held three times over while it comes in. A transfer in
// parts (INCR) is followed to its end.

#include "Platform/Clipboard/ClipboardContentReads.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace korvel {

class X11ClipboardContent final : public ClipboardContentReads {
public:
    // A read gives up when the owner leaves `patience` between two answers, or once `abandon`
    // is set.
    X11ClipboardContent(std::chrono::milliseconds patience, std::shared_ptr<const std::atomic<bool>> abandon);
    ~X11ClipboardContent() override;

    // The offered targets, the text ones as "text/plain".
    QStringList types() const override;
    QByteArray data(const QString& type) const override;
    QByteArray plainText() const override;

    // The bytes offered for the target named `target`, as the owner sent them (NUL bytes too);
    // nullopt when there is no X server or no owner, when the owner does not offer it, or when
    // the read gave up.
    std::optional<QByteArray> read(const QByteArray& target) const;

private:
    struct Connection;
    // The names of the targets offered, asked of the owner once.
    const QList<QByteArray>& targets() const;

    const std::chrono::milliseconds m_patience;
    const std::shared_ptr<const std::atomic<bool>> m_abandon;
    mutable std::unique_ptr<Connection> m_connection; // opened at the first read
    mutable std::optional<QList<QByteArray>> m_targets;
};

} // namespace korvel
