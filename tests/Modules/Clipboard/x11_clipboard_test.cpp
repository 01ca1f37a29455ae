#include "Core/Text/DrawnText.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Platform/Clipboard/QtClipboardReader.h"
#include "Platform/Clipboard/QtClipboardWriter.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace korvel::test {
namespace {

QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// What `xclip -o` reads from the CLIPBOARD while this process serves it.
QByteArray pastedByXclip()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    EXPECT_TRUE(pumpUntil([&] { return xclip.state() == QProcess::NotRunning; }, 120000));
    return xclip.readAllStandardOutput();
}

// Another application that owns the CLIPBOARD and offers a UTF-8 text, but answers nothing, not
// even what it offers, until the test lets it: it serves the selection on a connection and a
// thread of its own.
class HeldTextOwner {
public:
    explicit HeldTextOwner(QByteArray text) : m_text(std::move(text))
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, 0, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        m_utf8 = atom("UTF8_STRING");
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        m_thread = std::thread([this] { serve(); });
    }

    ~HeldTextOwner()
    {
        answer();
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_connection);
    }

    // Whether a reader has asked it anything.
    bool asked() const { return m_asked; }

    // Answers the reader that asked, and every later one at once.
    void answer()
    {
        std::lock_guard lock(m_mutex);
        m_answering = true;
        m_changed.notify_all();
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        const auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    void serve()
    {
        while (!m_stopping) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                if (xcb_connection_has_error(m_connection))
                    return;
                // A short sleep only lets the destructor's stop be seen.
                pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
                ::poll(&descriptor, 1, 50);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                reply(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            std::free(event);
        }
    }

    void reply(const xcb_selection_request_event_t& request)
    {
        m_asked = true;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_answering; });
        }
        xcb_atom_t property = request.property;
        if (request.target == m_targets) {
            const xcb_atom_t offered[] = {m_targets, m_utf8};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                2, offered);
        } else if (request.target == m_utf8) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, m_utf8, 8,
                                uint32_t(m_text.size()), m_text.constData());
        } else {
            property = XCB_ATOM_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(m_connection);
    }

    const QByteArray m_text;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0, m_targets = 0, m_utf8 = 0;
    std::atomic<bool> m_asked{false};
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_answering = false;
    std::thread m_thread;
};

// The clipboard history of a fresh home on the X server's CLIPBOARD.
struct X11History {
    TemporaryHome home;
    ManualClock clock{ReferenceDate{700000000}};
    ManualScheduler scheduler{clock};
    QtClipboardReader reader;
    QtClipboardWriter writer;
    ClipboardHistoryStore store{reader, writer, {clock, scheduler, home.path()}};
};

// Another application (xclip) copies a text through the X server's CLIPBOARD: a text of
// 50,000,000 bytes is taken in with its row showing only its beginning, and pasted back it
// gives xclip every byte; a text with a NUL byte comes back whole too.
TEST(ClipboardHistoryOnX11, ATextCopiedByAnotherApplicationIsPastedBackWhole)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")
        || QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        KORVEL_SKIP_WITHOUT_SERVICE("needs the X server and xclip");
    X11History history;
    ClipboardHistoryStore& store = history.store;
    ASSERT_TRUE(pumpUntil([&] { return store.isIdle(); }));

    const QByteArray line = "every line of this text is copied and pasted back\n";
    const struct {
        const char* name;
        QByteArray text;
        bool cut;
    } cases[] = {
        {"NUL byte", QByteArray("hello\0world", 11), false},
        {"50,000,000 bytes", line.repeated(50'000'000 / line.size() + 1).left(50'000'000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        ASSERT_EQ(file.write(c.text), c.text.size());
        file.close();
        const int count = store.count();
        history.clock.advance(seconds(1));
        // In the foreground, serving the selection until another owner takes it.
        QProcess copier;
        copier.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                               QStringLiteral("clipboard"), QStringLiteral("-i"), file.fileName()});
        ASSERT_TRUE(pumpUntil([&] { return store.count() > count && store.isIdle(); }, 120000));
        const ClipboardEntry entry = store.entries().at(0);
        EXPECT_EQ(entry.isTextCut, c.cut);
        EXPECT_LE(entry.text.size(), kDrawnTextLength + 1);

        history.clock.advance(seconds(1));
        ASSERT_TRUE(store.copyEntry(entry.id));
        ASSERT_TRUE(pumpUntil([&] { return store.isIdle() && store.statusMessage() == QStringLiteral("Copied"); },
                              120000));
        const QByteArray pasted = pastedByXclip();
        EXPECT_EQ(pasted.size(), c.text.size());
        EXPECT_EQ(sha256(pasted).toHex(), sha256(c.text).toHex());
        copier.kill();
        copier.waitForFinished();
    }
}

// While another application takes its time to answer, Korvel's main thread goes on; the text is
// recorded once it comes.
TEST(ClipboardHistoryOnX11, AnOwnerSlowToAnswerHoldsUpNothing)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the X server");
    X11History history;
    ClipboardHistoryStore& store = history.store;
    ASSERT_TRUE(pumpUntil([&] { return store.isIdle(); }));
    const int count = store.count();

    HeldTextOwner owner("a text its owner holds back");
    ASSERT_TRUE(pumpUntil([&] { return owner.asked(); }));
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    ASSERT_TRUE(pumpUntil([&] { return ran; }));
    EXPECT_TRUE(store.isCapturing()) << "the read still waits for the owner";

    owner.answer();
    ASSERT_TRUE(pumpUntil([&] { return store.count() > count && store.isIdle(); }));
    EXPECT_EQ(store.entries().at(0).text, QStringLiteral("a text its owner holds back"));
}

} // namespace
} // namespace korvel::test
