#pragma once
// The X11 CLIPBOARD as another application offers it, read through a connection of its own,
// so any one thread may read it. Each read asks the owner and waits for its answer. A text is
// read as the UTF8_STRING offered into one buffer: Qt's read decodes a text into a QString and
// encodes it again, so a large text is held three times over while it comes in. A transfer in
// parts (INCR) is followed to its end. Each read has a window of its own for the answer, so an
// answer that comes after a read gave up never reaches a later one.

#include "Platform/Clipboard/ClipboardContentReads.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace korvel {

class X11ClipboardContent final : public ClipboardContentReads {
public:
    // The bounds of each read of one target.
    struct Limits {
        std::chrono::milliseconds patience;  // the longest wait for the owner's next answer
        std::chrono::milliseconds wholeRead; // the longest read, every part of it
        qsizetype maxBytes;                  // the most bytes a read takes; a size the owner claims is only a hint
    };

    // A read gives up when it would break `limits`, or once `abandon` is set.
    X11ClipboardContent(Limits limits, std::shared_ptr<const std::atomic<bool>> abandon);
    ~X11ClipboardContent() override;

    // The offered targets, the text ones as "text/plain".
    QStringList types() const override;
    QByteArray data(const QString& type) const override;
    // The first text offered: a UTF-8 target as it is; COMPOUND_TEXT, TEXT and STRING by the
    // encoding their answer names (X11TextEncoding.h).
    QByteArray plainText() const override;

    // The bytes offered for the target named `target`, as the owner sent them (NUL bytes too);
    // nullopt when there is no X server or no owner, when the owner does not offer it, or when
    // the read gave up.
    std::optional<QByteArray> read(const QByteArray& target) const;

private:
    struct Connection;
    struct Answer {
        QByteArray bytes;
        uint32_t type = 0; // the atom naming the bytes' type (their encoding for a text)
    };
    std::optional<Answer> answer(const QByteArray& target) const;
    // The names of the targets offered, asked of the owner once.
    const QList<QByteArray>& targets() const;

    const Limits m_limits;
    const std::shared_ptr<const std::atomic<bool>> m_abandon;
    mutable std::unique_ptr<Connection> m_connection; // opened at the first read
    mutable std::optional<QList<QByteArray>> m_targets;
};

} // namespace korvel
