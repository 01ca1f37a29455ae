#pragma once
// The pasteboard that drag sessions write: a change count that rises whenever a new drag
// takes it, and whether its current content holds files or images.

#include <cstdint>

namespace korvel {

class DragPasteboard {
public:
    virtual ~DragPasteboard() = default;
    // Raised by one at every change of the drag's owner; cheap, no round trip to the server.
    virtual int changeCount() const = 0;
    // The change count as it stood at `displayTime` on the display server's clock: a drag
    // that reached this process before the press it followed is not counted for that press.
    virtual int changeCountAt(std::uint32_t displayTime) const = 0;
    // Whether the current drag carries file:// URLs or an image, as far as known now.
    virtual bool holdsFilesOrImages() const = 0;
};

// Where no drag pasteboard can be watched: nothing ever changes.
class NoDragPasteboard final : public DragPasteboard {
public:
    int changeCount() const override { return 0; }
    int changeCountAt(std::uint32_t) const override { return 0; }
    bool holdsFilesOrImages() const override { return false; }
};

} // namespace korvel
