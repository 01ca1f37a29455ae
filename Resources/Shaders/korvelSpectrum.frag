#version 440
// The spectrum behind the media panel: a soft field of the palette's colours whose height
// follows the eight band levels across the width, brightened where an onset lands, swaying
// slowly with the time. At rest (all levels 0) a faint glow of the palette lies along the
// bottom edge. Written premultiplied, so the panel shows through where it is thin.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 bandsLow;     // levels of bands 0-3
    vec4 bandsHigh;    // levels of bands 4-7
    vec4 impulsesLow;  // onsets of bands 0-3
    vec4 impulsesHigh; // onsets of bands 4-7
    vec3 color0;
    vec3 color1;
    vec3 color2;
    vec3 color3;
    float time;        // seconds; 0 with reduce motion
    vec2 viewSize;     // width and height in points
};

// Lane i (0-7) of the two halves, without indexing a vector by a variable.
float lane(vec4 low, vec4 high, float i)
{
    vec4 lowPick = vec4(equal(vec4(i), vec4(0.0, 1.0, 2.0, 3.0)));
    vec4 highPick = vec4(equal(vec4(i), vec4(4.0, 5.0, 6.0, 7.0)));
    return dot(low, lowPick) + dot(high, highPick);
}

// A smooth curve through the eight band centres at horizontal position x (0 to 1).
float curve(vec4 low, vec4 high, float x)
{
    float p = clamp(x * 8.0 - 0.5, 0.0, 7.0);
    float i = floor(p);
    float j = min(i + 1.0, 7.0);
    return mix(lane(low, high, i), lane(low, high, j), smoothstep(0.0, 1.0, p - i));
}

vec3 paletteAt(float x)
{
    float p = clamp(x, 0.0, 1.0) * 3.0;
    if (p < 1.0)
        return mix(color0, color1, p);
    if (p < 2.0)
        return mix(color1, color2, p - 1.0);
    return mix(color2, color3, p - 2.0);
}

void main()
{
    vec2 uv = qt_TexCoord0;
    float y = 1.0 - uv.y; // 0 at the bottom
    // Coarser sway on wide views, so the waves keep their size in points.
    float waves = max(viewSize.x, 1.0) / 120.0;
    float level = curve(bandsLow, bandsHigh, uv.x);
    float onset = curve(impulsesLow, impulsesHigh, uv.x);
    float sway = 0.02 * sin(uv.x * waves * 2.1 + time * 1.3) + 0.012 * sin(uv.x * waves * 5.3 - time * 2.1);

    float height = 0.07 + level * 0.78 + sway * (0.3 + level);
    float softness = 0.05 + 0.3 * height;
    float body = 1.0 - smoothstep(height - softness, height + softness, y);
    float crest = exp(-abs(y - height) * 16.0) * (0.15 + level);

    vec3 colour = paletteAt(uv.x + 0.1 * sin(time * 0.35 + y * 2.5));
    colour = mix(colour, vec3(1.0), 0.4 * onset * body);
    float alpha = body * (0.2 + 0.5 * level + 0.3 * onset) + crest * 0.35;
    alpha = clamp(alpha, 0.0, 1.0) * qt_Opacity;
    fragColor = vec4(colour * alpha, alpha);
}
