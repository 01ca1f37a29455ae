#pragma once
// Another application on the test X server's CLIPBOARD that offers a UTF-8 text but answers
// nothing, not even what it offers, until the test lets it. It serves the selection on a
// connection and a thread of its own.

#include <QByteArray>

#include <memory>

namespace korvel::test {

class HeldClipboardOwner {
public:
    // Takes the CLIPBOARD at once.
    explicit HeldClipboardOwner(QByteArray text);
    ~HeldClipboardOwner();

    // Whether a reader has asked it anything.
    bool asked() const;
    // Answers the reader that asked, and every later one at once.
    void answer();

private:
    struct Serving;
    std::unique_ptr<Serving> m_serving;
};

} // namespace korvel::test
