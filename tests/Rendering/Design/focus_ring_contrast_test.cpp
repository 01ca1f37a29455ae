/*
 * Measures whether the focus ring can be seen on the surfaces that controls sit on. Colours come
 * from the QML Tokens singleton, the settings theme and GlassFill; translucent ones are first
 * blended onto what lies behind them with `over`, and then `ratio` compares the result with the
 * ring's two colours. The helpers are checked first against known values, since the surface test
 * relies on both.
 */
#include "Rendering/Design/Surfaces/GlassFill.h"
#include "Rendering/Design/Tokens/ColourContrast.h"
#include "Rendering/Design/WindowStyle/KorvelSettingsTheme.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>
#include <string>
#include <vector>

namespace korvel {
namespace {

using colour_contrast::over;
using colour_contrast::ratio;

// The tokens as the views read them: the engine's Tokens singleton.
class TokensTable {
public:
    TokensTable()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Korvel.Rendering.Design.Tokens\n"
                          "QtObject { readonly property QtObject tokens: Tokens }",
                          QUrl());
        // The holder exists only to expose the singleton through a property. It is declared after
        // the engine, so it is destroyed before it.
        m_holder.reset(component.create());
        EXPECT_TRUE(m_holder) << component.errorString().toStdString();
        m_tokens = m_holder ? m_holder->property("tokens").value<QObject*>() : nullptr;
    }
    // A token name that doesn't exist, or a table that failed to load, gives an invalid colour and
    // no error of its own.
    QColor operator()(const char* name) const { return m_tokens ? m_tokens->property(name).value<QColor>() : QColor(); }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_holder;
    QObject* m_tokens = nullptr;
};

TEST(ColourContrast, MeasuresAsTheGuidelinesDo)
{
    EXPECT_NEAR(ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ratio(Qt::white, Qt::white), 1.0, 1e-9);
    // #767676 on white is the lightest grey that reaches 4.5:1.
    EXPECT_NEAR(ratio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // Half-transparent white over black must come out as mid grey, while an opaque colour hides
    // what is below it completely.
    EXPECT_EQ(over(QColor::fromRgbF(1, 1, 1, 0.5f), Qt::black).toRgb(), QColor::fromRgbF(0.5f, 0.5f, 0.5f).toRgb());
    EXPECT_EQ(over(QColor(Qt::red), Qt::blue).toRgb(), QColor(Qt::red));
}

// Every surface a focused control sits on in Korvel's windows and panels, over the light and
// the dark desktop where it lets the desktop through, with the plates glass or opaque.
TEST(FocusRing, StandsOutThreeToOneOnEverySurfaceInBothSchemes)
{
    const TokensTable token;
    const QColor ring = token("focusRing");
    const QColor outline = token("focusRingOutline");
    ASSERT_TRUE(ring.isValid() && outline.isValid());
    // This alone doesn't settle the surfaces: with a ratio of exactly 3, a surface midway between
    // the two colours would reach only about 1.73 against either, so each one is measured below.
    EXPECT_GE(ratio(ring, outline), 3.0) << "the band and its hairlines tell apart";

    struct Desktop {
        std::string name;
        QColor colour;
    };
    const Desktop desktops[] = {{"light desktop", QColor(0xf6, 0xf5, 0xf4)}, {"white desktop", Qt::white},
                                {"dark desktop", QColor(0x24, 0x24, 0x24)}, {"black desktop", Qt::black}};
    const QColor settingsWindow = GlassFill::opaqueBackdropFill();
    const QColor accent = settings_theme::accent();

    struct Surface {
        std::string name;
        QColor colour;
    };
    // Nested calls stack from the inside out: the selected plate lies on the glass tint, which
    // lies on the settings backdrop.
    std::vector<Surface> surfaces{
        {"settings backdrop", settingsWindow},
        {"opaque plate", settings_theme::opaqueSurface()},
        {"opaque selected plate", settings_theme::opaqueSelectedSurface()},
        {"glass plate", over(settings_theme::glassTint(), settingsWindow)},
        {"selected glass plate", over(settings_theme::selectedSurface(), over(settings_theme::glassTint(), settingsWindow))},
        {"field on a plate", over(token("fieldFill"), settings_theme::opaqueSurface())},
        {"accent button or switch", accent},
        {"opaque welcome card", token("welcomeSurfaceOpaque")},
        {"opaque rail panel", GlassFill::opaqueSurfaceFill()},
        {"black rail panel", GlassFill::blackFill()},
    };
    // Only surfaces that let the desktop through are repeated for each desktop. Five for each of
    // the four, added to the ten fixed ones, make 30.
    for (const Desktop& desktop : desktops) {
        surfaces.push_back({"welcome card on the " + desktop.name, over(token("welcomeSurface"), desktop.colour)});
        surfaces.push_back({"dialog on the " + desktop.name, over(token("dialogSurface"), desktop.colour)});
        // The panel's material is blended first, because cards and plates lie on the panel and not
        // directly on the desktop.
        const QColor material = over(GlassFill::materialFill(), desktop.colour);
        surfaces.push_back({"glass rail panel on the " + desktop.name, material});
        surfaces.push_back({"card of a glass panel on the " + desktop.name, over(token("cardFill"), material)});
        surfaces.push_back({"glass plate on the " + desktop.name, over(settings_theme::glassTint(), material)});
    }

    for (const Surface& surface : surfaces) {
        // It is enough that one of the two colours stands out: 1.5 for the ring and 6 for the
        // outline passes.
        const double best = std::max(ratio(ring, surface.colour), ratio(outline, surface.colour));
        EXPECT_GE(best, 3.0) << surface.name << ": " << surface.colour.name().toStdString();
    }
}

} // namespace
} // namespace korvel
