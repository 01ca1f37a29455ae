#pragma once
// What the spectrum view shows at a given moment: band levels and impulses that approach
// their latest targets exponentially, a palette that fades to a new one over 0.4 s, and the
// running time. It asks for a running clock from the first band energy until 0.64 s after
// the bands have fallen silent, and never while motion is reduced. Main thread only.

#include "Core/Clock.h"
#include "Rendering/Media/MediaArtworkPalette.h"
#include "Rendering/Presentation/ReducedMotion.h"

#include <array>
#include <functional>
#include <vector>

namespace korvel {

class MediaSpectrumMotion {
public:
    static constexpr int kLaneCount = 8;
    using Lanes = std::array<float, kLaneCount>;
    // Time constants of the approach, in seconds.
    static constexpr double kBandRise = 0.025;
    static constexpr double kBandFall = 0.035;
    static constexpr double kImpulseRise = 0.012;
    static constexpr double kImpulseFall = 0.035;
    static constexpr double kSettleDelay = 0.64;
    static constexpr double kPaletteFade = 0.4;
    // A lane closer than this to its target shows still: the crest of a view 500 points tall
    // is then under a point from where it comes to rest.
    static constexpr float kStillStep = 1.0f / 512;

    // What the shader is given.
    struct Display {
        Lanes bands{};
        Lanes impulses{};
        MediaSpectrumPalette palette{};
        float time = 0;
    };

    MediaSpectrumMotion(Clock& clock, Scheduler& scheduler, ReducedMotionQuery reducesMotion);

    // Called whenever isRendering() changes.
    void setOnRenderingChanged(std::function<void()> callback) { m_onRenderingChanged = std::move(callback); }

    // The inputs; each setter is a change and reacts as the view does, except before appear().
    void setBands(std::vector<float> bands);
    void setImpulses(std::vector<float> impulses);
    void setPalette(std::vector<MediaPaletteColor> palette);
    void setActive(bool active);
    // The reduce-motion answer may have changed.
    void reduceMotionChanged();

    // The view was placed: starts from the palette as it is and takes the current targets.
    void appear();
    // The view left: a pending switch-off is dropped.
    void disappear();

    // Whether the view's clock should run.
    bool isRendering() const { return m_isRendering; }
    Display display(ReferenceDate t) const;
    Display displayNow() const { return display(m_clock.now()); }
    // Whether the picture at `t` still moves visibly towards its targets: a lane further than
    // kStillStep from its target, or a palette fade under way. Never with reduce motion.
    bool isMoving(ReferenceDate t) const;

    // The palette as blended at `t`, as many colours as the shorter of the two palettes.
    std::vector<MediaPaletteColor> samplePalette(ReferenceDate t) const;
    // Four colours from any palette: repeated from its start when it holds fewer, the neutral
    // grey when it is empty.
    static MediaSpectrumPalette fourColors(const std::vector<MediaPaletteColor>& palette);

private:
    struct Lanes4x {
        Lanes previous{};
        Lanes target{};
    };
    void retarget();
    void setRendering(bool rendering);
    static Lanes approach(const Lanes4x& lanes, double elapsed, double rise, double fall);
    static Lanes clampedLanes(const std::vector<float>& values);

    Clock& m_clock;
    Scheduler& m_scheduler;
    ReducedMotionQuery m_reducesMotion;
    std::function<void()> m_onRenderingChanged;

    std::vector<float> m_bands;
    std::vector<float> m_impulses;
    std::vector<MediaPaletteColor> m_palette;
    bool m_isActive = false;
    bool m_hasAppeared = false;

    Lanes4x m_levels;
    Lanes4x m_onsets;
    std::vector<MediaPaletteColor> m_previousPalette;
    std::vector<MediaPaletteColor> m_targetPalette;
    ReferenceDate m_paletteUpdatedAt;
    ReferenceDate m_updatedAt;
    ReferenceDate m_startedAt;
    bool m_isRendering = false;
    TimerHandle m_settleTask;
};

} // namespace korvel
