#pragma once
// The spectrum's picture as a function of the place in the view: a soft field of the
// palette's colours whose height follows the band levels across the width, brightened where
// an onset lands, swaying with the time, a faint glow along the bottom at rest. The same
// formulas as the shader "korvelSpectrum", for drawing without one. Pure; any thread.

#include "Rendering/Media/MediaSpectrumMotion.h"

#include <QImage>

namespace korvel::MediaSpectrumField {

// A premultiplied colour, components from 0 to 1.
struct Pixel {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
};

// What the field holds at one horizontal position, whatever the height.
struct Column {
    float x = 0;
    float level = 0;
    float onset = 0;
    float crestHeight = 0; // where the body fades, as a fraction of the height
};

// A smooth curve through the eight lanes' centres at horizontal position x (0 to 1).
float curve(const MediaSpectrumMotion::Lanes& lanes, float x);
// The palette's four colours spread across x (0 to 1), blended in turn.
MediaPaletteColor paletteAt(const MediaSpectrumPalette& palette, float x);

// The column at x (0 to 1) of a view `width` points wide.
Column column(const MediaSpectrumMotion::Display& display, float width, float x);
// The colour at height y (0 at the bottom, 1 at the top) of `column`.
Pixel pixel(const MediaSpectrumMotion::Display& display, const Column& column, float y);
// The colour at (x, y) of a view `width` points wide; y is 0 at the bottom.
Pixel at(const MediaSpectrumMotion::Display& display, float width, float x, float y);

// The height (0 to 1, from the bottom) above which `column` is clear: no colour of a byte's
// worth reaches further up.
float reach(const Column& column);
// The height below which the field of a view `width` points wide, sampled at `columns`
// columns, has colour: the highest reach of its columns, at most 1.
float top(const MediaSpectrumMotion::Display& display, float width, int columns);

// Fills `image` (ARGB32, premultiplied) with the bottom image.height() rows of the field of a
// view `width` points wide sampled at `rows` rows, each pixel the field at its centre.
void fillBottom(const MediaSpectrumMotion::Display& display, float width, int rows, QImage& image);

} // namespace korvel::MediaSpectrumField
