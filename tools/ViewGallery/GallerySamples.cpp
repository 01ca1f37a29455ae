#include "tools/ViewGallery/GallerySamples.h"

#include "Core/Uuid.h"
#include "Modules/Calculator/CalculatorStoreModel.h"
#include "Modules/Notes/NotesStore.h"

#include <QDir>
#include <QFile>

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

} // namespace korvel::gallery
