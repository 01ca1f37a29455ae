#pragma once
// Stands in for the notes store until the notes module provides it: no notes.

#include "Modules/Notes/NotesStore.h"

namespace korvel {

class NotesStorePlaceholder final : public NotesStore {
    Q_OBJECT
public:
    using NotesStore::NotesStore;
    int noteCount() const override { return 0; }
};

} // namespace korvel
