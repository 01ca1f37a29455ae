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
    // A calculator store that has been given `keys` (separated by spaces); the samples own it.
    Q_INVOKABLE QObject* calculatorStore(const QString& keys);

    bool dark = true;
};

} // namespace korvel::gallery
