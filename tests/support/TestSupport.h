#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>

namespace korvel::test {

// Runs the Qt event loop until `done` holds or `timeoutMs` passes; returns `done()`. The
// default bounds only a hang: a busy machine may take seconds for what takes milliseconds.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 30000);
// Runs the event loop for a while. Nothing that a test checks may depend on the while being
// long enough: wait for the event itself (pumpUntil), or deliver what was posted
// (deliverPostedCalls).
void pumpFor(int milliseconds);
// Delivers the calls already posted to this thread, and those they post in turn, `rounds`
// deep: afterwards a test can check that something was not delivered, without waiting.
void deliverPostedCalls(int rounds = 8);

// Points HOME and the XDG folders at a fresh temporary folder for the test's life.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    QString path() const { return m_dir.path(); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/.local/share"); }
    QString configHome() const { return m_dir.path() + QStringLiteral("/.config"); }

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

// Text written in the source as UTF-8.
inline QString u(const char* text) { return QString::fromUtf8(text); }

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);

// The permission bits of the entry at `path` itself (a link's own, not its target's); -1
// when there is none.
int fileMode(const QString& path);

// The usual mask of a login session for the test's life, under which new files are 0644.
class UsualFileModeMask {
public:
    UsualFileModeMask();
    ~UsualFileModeMask();
    UsualFileModeMask(const UsualFileModeMask&) = delete;
    UsualFileModeMask& operator=(const UsualFileModeMask&) = delete;

private:
    unsigned m_previous;
};

// The warnings of the logging category `category` (its full name) that `run` writes, from
// any thread; other messages go on to the handler installed before.
QStringList loggedWarnings(const char* category, const std::function<void()>& run);

// True when the application runs on an X server (the xcb platform), as the display tests need.
bool onX11();

} // namespace korvel::test
