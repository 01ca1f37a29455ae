#include "Rendering/Presentation/DockPanelLayer.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(DockPanelLayer, CurvesFollowTheHermiteOverTheHandoff)
{
    struct Case {
        DockPanelLayer layer;
        double progress, opacity, offset;
    };
    const Case cases[] = {
        // h00 = 0.84375, h01 = 0.15625, h10 = 0.140625 at p = 0.25; T = 0.32 s.
        {{"a", 0.5, 1, 0.5, 1, 3, 3}, 0.25, 0.713125, 0.713125},
        // h00 = 0.972, h10 = 0.081 at p = 0.1: the opacity clamps at 1, the offset does not.
        {{"b", 1, 0, 1, 0, 5, 5}, 0.1, 1.0, 1.1016},
        {{"c", 0, 1, 22, 0, 0, 0}, 0.5, 0.5, 11},
        {{"c", 0, 1, 22, 0, 0, 0}, -1, 0, 22}, // progress clamps to 0…1
        {{"c", 0, 1, 22, 0, 0, 0}, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layer.id.toStdString() << " at " << c.progress);
        EXPECT_NEAR(c.layer.opacity(c.progress), c.opacity, 1e-12);
        EXPECT_NEAR(c.layer.offset(c.progress), c.offset, 1e-12);
    }
}

} // namespace
} // namespace korvel
