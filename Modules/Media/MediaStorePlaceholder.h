#pragma once
// Stands in for the now-playing store until the media module provides it: nothing plays.

#include "Modules/Media/MediaStore.h"

namespace korvel {

class MediaStorePlaceholder final : public MediaStore {
    Q_OBJECT
public:
    using MediaStore::MediaStore;
    bool isPlaying() const override { return false; }
    QString trackTitle() const override { return {}; }
    QString sourceName() const override { return {}; }
    double elapsedTime() const override { return 0; }
    void setSpectrumVisible(bool) override {}
};

} // namespace korvel
