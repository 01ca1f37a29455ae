#pragma once
// Sample values the gallery pages build their views from (`Samples.…` in QML).

#include "Rendering/Activity/DockGlyphActivity.h"

#include <QObject>
#include <QVariant>

namespace korvel::gallery {

class GallerySamples : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
public:
    explicit GallerySamples(bool isDark, QObject* parent = nullptr) : QObject(parent), dark(isDark) {}

    Q_INVOKABLE QVariant calendar(int seconds, double progress, bool isPage) const;
    Q_INVOKABLE QVariant recording(int elapsed, bool isPaused) const;
    Q_INVOKABLE QVariant stopCountdown(int seconds) const;
    Q_INVOKABLE QVariant callDetected(const QString& appName) const;
    Q_INVOKABLE QVariant media(bool isPlaying, int elapsed) const;
    Q_INVOKABLE QVariant badge(int count) const;
    Q_INVOKABLE QVariant idle() const;
    // A clipboard history store in a temporary folder: with a text, link, file and image
    // entry (the link a favourite), or empty. It lives as long as the samples.
    Q_INVOKABLE QObject* clipboardStore(bool withEntries);

    bool dark = true;
};

} // namespace korvel::gallery
