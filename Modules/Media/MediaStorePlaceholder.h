#pragma once
// Stands in for the now-playing store until the media module provides it.

#include "Modules/Media/MediaStore.h"

namespace korvel {

class MediaStorePlaceholder final : public MediaStore {
    Q_OBJECT
public:
    using MediaStore::MediaStore;
};

} // namespace korvel
