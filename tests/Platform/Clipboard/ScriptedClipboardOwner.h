#pragma once
// Another application on the test X server's CLIPBOARD that answers as the test scripts it:
// each target with its type and bytes, whole or in parts (INCR), in parts for ever, an answer
// held until the reader asks something else, or every answer held until the test lets it. It
// serves the selection on a connection and a thread of its own, and goes on with transfers in
// parts after another owner takes the CLIPBOARD, as the conventions ask.

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace korvel::test {

struct OwnerAnswer {
    QByteArray target; // "UTF8_STRING", "TEXT", "image/png"
    QByteArray bytes;
    QByteArray type = {}; // the answer's type (a text's encoding); the target's name when empty
    // Sent in parts of this many bytes (INCR) when above 0, announcing `claimedSize`, the
    // size of the bytes when none.
    int partSize = 0;
    std::optional<quint32> claimedSize = std::nullopt;
    // The parts never end: the bytes again and again, one part each `partInterval` after the
    // reader took the one before.
    bool endless = false;
    std::chrono::milliseconds partInterval{0};
    // Answered only when a reader asks for another content (not TARGETS), just before that.
    bool heldUntilNextRequest = false;
};

class ScriptedClipboardOwner {
public:
    // Takes the CLIPBOARD at once. With `held`, nothing is answered until answer().
    explicit ScriptedClipboardOwner(std::vector<OwnerAnswer> answers, bool held = false);
    // A UTF-8 text.
    explicit ScriptedClipboardOwner(const QByteArray& text, bool held = false);
    ~ScriptedClipboardOwner();

    // Whether a reader has asked it anything.
    bool asked() const;
    // The parts of transfers in parts sent so far, the closing empty ones left out.
    int partsSent() const;
    // Answers the reader that asked, and every later one at once.
    void answer();

private:
    struct Serving;
    std::unique_ptr<Serving> m_serving;
};

} // namespace korvel::test
