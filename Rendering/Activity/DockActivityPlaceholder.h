#pragma once
// Stands in for the live-activity model until the rail's activity code provides it: no
// glyphs, no peeks, no notices.

#include "Rendering/Activity/DockActivity.h"

namespace korvel {

class DockActivityPlaceholder final : public DockActivity {
    Q_OBJECT
public:
    using DockActivity::DockActivity;
    void acknowledgeNotice(const QString&) override {}
};

} // namespace korvel
