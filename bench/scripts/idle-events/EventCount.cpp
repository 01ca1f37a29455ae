// Preloaded into Korvel while measuring: counts the events the main thread delivers, by type
// and receiver, and every 2 s (on the next event, so it adds no wake-up) writes the counts so
// far to $KORVEL_EVENT_COUNT_FILE. A timer is named by its QTimer's parent and interval.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMetaEnum>
#include <QTimer>

#include <chrono>

namespace {

class EventCount final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        ++m_counts[key(receiver, event)];
        const auto now = std::chrono::steady_clock::now();
        if (now - m_written > std::chrono::seconds(2)) {
            m_written = now;
            write(now);
        }
        return false;
    }

private:
    static QString key(QObject* receiver, QEvent* event)
    {
        QString type = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()));
        if (type.isEmpty())
            type = QString::number(event->type());
        QString who = QString::fromLatin1(receiver->metaObject()->className());
        if (auto* timer = qobject_cast<QTimer*>(receiver)) {
            who += QStringLiteral(" %1ms").arg(timer->interval());
            if (QObject* parent = timer->parent())
                who += QStringLiteral(" of %1").arg(QString::fromLatin1(parent->metaObject()->className()));
        } else if (QObject* parent = receiver->parent()) {
            who += QStringLiteral(" in %1").arg(QString::fromLatin1(parent->metaObject()->className()));
        }
        if (!receiver->objectName().isEmpty())
            who += QStringLiteral(" \"%1\"").arg(receiver->objectName());
        return type + QLatin1Char('\t') + who;
    }

    void write(std::chrono::steady_clock::time_point now)
    {
        QFile file(qEnvironmentVariable("KORVEL_EVENT_COUNT_FILE"));
        if (!file.open(QIODevice::Append | QIODevice::Text))
            return;
        const double at = std::chrono::duration<double>(now.time_since_epoch()).count();
        QByteArray out;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            out += QStringLiteral("%1\t%2\t%3\n").arg(at, 0, 'f', 3).arg(it.value()).arg(it.key()).toUtf8();
        file.write(out);
    }

    QHash<QString, qint64> m_counts;
    std::chrono::steady_clock::time_point m_written;
};

void install()
{
    QCoreApplication::instance()->installEventFilter(new EventCount);
}

struct Register {
    Register() { qAddPreRoutine(install); }
} registered;

} // namespace
