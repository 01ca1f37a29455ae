#include "tools/ViewGallery/GallerySamples.h"

#include "Core/Clock.h"
#include "Core/Uuid.h"
#include "Modules/Calculator/CalculatorStoreModel.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Modules/Notes/NotesStore.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Clipboard/FakeClipboard.h"
#include "Platform/SystemSleep/SystemSleep.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace korvel::gallery {

QVariant GallerySamples::calendar(int seconds, double progress, bool isPage) const
{
    return QVariant::fromValue(DockGlyphActivity::calendar(
        seconds, progress, isPage ? DockGlyphActivity::Phase::calendar : DockGlyphActivity::Phase::countdown));
}

QVariant GallerySamples::recording(int elapsed, bool isPaused) const
{
    return QVariant::fromValue(DockGlyphActivity::recording(elapsed, isPaused));
}

QVariant GallerySamples::stopCountdown(int seconds) const
{
    return QVariant::fromValue(DockGlyphActivity::stopCountdown(seconds));
}

QVariant GallerySamples::callDetected(const QString& appName) const
{
    return QVariant::fromValue(DockGlyphActivity::callDetected(appName));
}

QVariant GallerySamples::media(bool isPlaying, int elapsed) const
{
    return QVariant::fromValue(DockGlyphActivity::media(isPlaying, elapsed));
}

QVariant GallerySamples::badge(int count) const { return QVariant::fromValue(DockGlyphActivity::badge(count)); }

QVariant GallerySamples::idle() const { return QVariant::fromValue(DockGlyphActivity::idle()); }

QObject* GallerySamples::calculatorStore(const QString& keys)
{
    auto* store = new CalculatorStoreModel(nullptr, this);
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
        store->enter(key);
    return store;
}

namespace {

// Asks nobody: the gallery's calendar folders are set in its settings.
class NoFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

QByteArray icsTime(const QDateTime& time) { return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1(); }

void writeIcs(const QString& folder, const QByteArray& uid, const QByteArray& lines)
{
    QFile file(folder + u'/' + QString::fromLatin1(uid) + QStringLiteral(".ics"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Korvel gallery//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
               + "\r\nDTSTAMP:20260101T000000Z\r\n" + QByteArray(lines).replace("\n", "\r\n")
               + "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

} // namespace

QObject* GallerySamples::calendarStore(const QString& kind)
{
    const QString root = m_folder.filePath(QStringLiteral("calendars-%1").arg(++m_stores));
    const QString work = root + QStringLiteral("/work");
    QDir().mkpath(work);
    const QTimeZone zone = QTimeZone::utc();
    const QDateTime noon = m_clock.now().toDateTime().toTimeZone(zone);
    const auto at = [&](int dayOffset, int hour, int minute) {
        return QDateTime(noon.date().addDays(dayOffset), QTime(hour, minute), zone);
    };
    const auto timed = [&](const QByteArray& uid, const QByteArray& title, QDateTime start, int minutes,
                           const QByteArray& extra = {}) {
        writeIcs(work, uid,
                 "SUMMARY:" + title + "\nDTSTART:" + icsTime(start) + "\nDTEND:" + icsTime(start.addSecs(minutes * 60))
                     + "\n" + extra);
    };
    if (kind != u"empty" && kind != u"disconnected" && kind != u"denied") {
        QFile color(work + QStringLiteral("/color"));
        if (color.open(QIODevice::WriteOnly))
            color.write("#6f8cff\n");
        QFile name(work + QStringLiteral("/displayname"));
        if (name.open(QIODevice::WriteOnly))
            name.write("Work\n");
    }
    if (kind == u"today" || kind == u"past") {
        const int day = kind == u"past" ? -1 : 0;
        writeIcs(work, "offsite", "SUMMARY:Team offsite\nDTSTART;VALUE=DATE:" + at(day, 0, 0).toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                      + "\nDTEND;VALUE=DATE:" + at(day + 1, 0, 0).toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\n");
        timed("standup", "Morning stand-up", at(day, 9, 30), 15, "LOCATION:https://meet.jit.si/korvel-standup\n");
        timed("design", "Design review: agenda views", at(day, 11, 30), 60,
              "LOCATION:Room 4, second floor\nORGANIZER;CN=Ada Lovelace:mailto:ada@example.org\n"
              "ATTENDEE;CN=Ada Lovelace:mailto:ada@example.org\nATTENDEE:mailto:sam@example.org\n"
              "ATTENDEE;CN=Grace Hopper:mailto:grace@example.org\n"
              "DESCRIPTION:Walk through the week strip and the timeline.\\nBring the screenshots.\n");
        timed("lunch", "Lunch with Grace", at(day, 13, 0), 45);
    }
    if (kind == u"finished")
        timed("early", "Early sync", at(0, 8, 0), 30);

    MemoryUserDefaults& defaults = *m_defaults.emplace_back(std::make_unique<MemoryUserDefaults>());
    if (kind == u"denied")
        defaults.setString(QString::fromLatin1(kCalendarFolderKey), root + QStringLiteral("/missing"));
    else if (kind != u"disconnected")
        defaults.setString(QString::fromLatin1(kCalendarFolderKey), root);
    auto* store = new LocalCalendarStore(
        CalendarStoreParts{std::make_unique<VdirCalendarSource>(), std::make_unique<NoFolderChooser>(),
                           std::make_unique<NoSystemSleep>(), defaults, m_clock, m_scheduler, zone, Qt::Monday},
        m_clock.now(), this);
    if (kind == u"past")
        store->selectDay(m_clock.now().addingSeconds(-86400));
    return store;
}

QString GallerySamples::eventWithAttendeesId(QObject* store) const
{
    const auto* calendar = qobject_cast<LocalCalendarStore*>(store);
    if (!calendar)
        return {};
    for (const CalendarEvent& event : calendar->events())
        if (!event.isAllDay && event.attendees.size() > 0)
            return eventIdentity(event);
    return {};
}

QObject* GallerySamples::notesStore(const QString& kind)
{
    const QString path = m_folder.filePath(QStringLiteral("notes-%1.json").arg(++m_stores));
    if (kind == u"unreadable") {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("{}");
    }
    auto* store = new NotesStore(path, nullptr, m_clock, this);
    if (kind == u"library" || kind == u"unsaved") {
        const struct {
            const char* title;
            const char* body;
            double hoursBefore;
        } notes[] = {
            {"Trip to Lisbon", "Book the tram tour.\nAsk Ana about the café near Alfama.", 400},
            {"", "", 200},
            {"Release checklist", "Tag the build, write the notes, tell the team in the channel before noon and "
                                  "check the mirrors once the upload is done.", 30},
            {"Gift ideas", "Pottery class\nA good notebook", 2},
        };
        for (const auto& note : notes) {
            m_clock.setNow(ReferenceDate::fromUnixSeconds(1772625600 - note.hoursBefore * 3600));
            const auto id = store->create();
            if (id)
                store->update(*id, QString::fromUtf8(note.title), QString::fromUtf8(note.body));
        }
    }
    if (kind == u"unsaved") {
        QFile::remove(path);
        QDir().mkpath(path + QStringLiteral("/blocker"));
        store->update(store->notes().front().id, std::nullopt, store->notes().front().body + QStringLiteral(" Pens."));
    }
    return store;
}

QString GallerySamples::newestNoteId(QObject* store) const
{
    const auto* notes = qobject_cast<NotesStore*>(store);
    return notes && !notes->notes().isEmpty() ? uuidString(notes->notes().front().id) : QString();
}

namespace {
// What a clipboard sample store needs for its life.
struct ClipboardSample {
    QTemporaryDir folder;
    ManualClock clock{SystemClock::shared().now().addingSeconds(-3 * 3600)};
    ManualScheduler scheduler{clock};
    FakeClipboard clipboard;
};

QByteArray samplePng()
{
    QImage image(640, 400, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 400);
    gradient.setColorAt(0, QColor(255, 150, 90));
    gradient.setColorAt(1, QColor(70, 90, 200));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 240, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(460, 140), 60, 60);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

QObject* GallerySamples::clipboardStore(bool withEntries)
{
    auto* sample = new ClipboardSample;
    auto* store = new ClipboardHistoryStore(sample->clipboard, sample->clipboard,
                                            {sample->clock, sample->scheduler, sample->folder.path()}, this);
    connect(store, &QObject::destroyed, [sample] { delete sample; });
    if (!withEntries)
        return store;
    const QList<QList<ClipboardRepresentation>> copies = {
        {{QStringLiteral("image/png"), samplePng()}},
        {{QStringLiteral("text/uri-list"), "file:///home/sam/Documents/Quarterly%20planning%20notes.odt\r\n"}},
        {{QStringLiteral("text/uri-list"), "https://example.org/articles/clipboard-history\r\n"}},
        {{kPlainTextMimeType, "Meeting moved to Thursday at 10:30.\nRoom 4B, bring the printed agenda and the "
                              "budget sheet.\nLunch afterwards <b>not</b> included.\nCall Ana if delayed.\n"
                              "Fifth line that stays hidden."}},
    };
    for (const auto& copy : copies) {
        sample->clock.advance(seconds(1500));
        sample->clipboard.offer(copy);
        store->pollClipboard();
        while (store->isCapturing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (const ClipboardEntry& entry : store->entries())
        if (entry.kind == ClipboardEntryKind::Link)
            store->toggleFavourite(entry);
    return store;
}

} // namespace korvel::gallery
