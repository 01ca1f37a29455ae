#include "tools/ViewGallery/GallerySamples.h"

#include "Modules/Calculator/CalculatorStoreModel.h"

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

} // namespace korvel::gallery
