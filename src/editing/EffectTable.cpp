// SPDX-License-Identifier: MIT
#include "editing/EffectTable.h"

namespace orv {

const std::array<EffectSpec, kEffectCount>& EffectTable()
{
    using I = TProEffectImage;
    static const std::array<EffectSpec, kEffectCount> table = {{
        {0, "&Blur...", "&Gaussian", "Image Effect - Gaussian Blur", true,
         [](I& e, int v) { e.Effect_GaussianBlur(v); }},
        {1, "&Blur...", "&Split", "Image Effect - Split Blur", true, [](I& e, int v) { e.Effect_SplitBlur(v); }},
        {2, "&Light...", "Sp&ot", "Image Effect - Spot Light", true,
         [](I& e, int v) { e.Effect_SpotLight(v, TRect{v, v, 3 * v, 3 * v}); }},
        {3, "&Light...", "&Split", "Image Effect - Split Light", true,
         [](I& e, int v) { e.Effect_Splitlight(v / 20); }},
        {4, "Add &Noise...", "&Color", "Image Effect - Add Color Noise", true,
         [](I& e, int v) { e.Effect_AddColorNoise(3 * v); }},
        {5, "Add &Noise...", "&Mono", "Image Effect - Add Mono Noise", true,
         [](I& e, int v) { e.Effect_AddMonoNoise(3 * v); }},
        {6, nullptr, "&Antialias", "Effect Browser - Antialias", true,
         [](I& e, int v) {
             for (int i = 0; i < v; ++i)
                 e.Effect_AntiAlias();
         }},
        {7, "A&djust...", "&Contrast", "Image Effect - Contrast", true, [](I& e, int v) { e.Effect_Contrast(3 * v); }},
        {8, nullptr, "&Fisheye", "Image Effect - Fisheye", true, [](I& e, int v) { e.Effect_FishEye(v / 10 + 1); }},
        {9, "A&djust...", "&Lightness", "Image Effect - Lightness", true,
         [](I& e, int v) { e.Effect_Lightness(2 * v); }},
        {10, "A&djust...", "&Darkness", "Image Effect - Darkness", true,
         [](I& e, int v) { e.Effect_Darkness(2 * v); }},
        {11, "A&djust...", "&Saturation", "Image Effect - Saturation", true,
         [](I& e, int v) { e.Effect_Saturation(255 - (255 * v) / 100); }},
        {12, nullptr, "&Mosaic", "Image Effect - Mosaic", true, [](I& e, int v) { e.Effect_Mosaic(v / 2); }},
        {13, nullptr, "&Twist", "Image Effect - Twist", true, [](I& e, int v) { e.Effect_Twist(201 - 2 * v); }},
        {14, nullptr, "Ti&le", "Image Effect - Tile", true, [](I& e, int v) { e.Effect_Tile(v / 10); }},
        {15, nullptr, "T&race", "Image Effect - Trace", true, [](I& e, int v) { e.Effect_Trace(v / 10); }},
        {16, nullptr, "&Emboss", "Image Effect - Emboss", true,
         [](I& e, int v) {
             for (int i = 0; i < v; ++i)
                 e.Effect_Emboss();
         }},
        {17, nullptr, "&Solorize", "Image Effect - Solorize", true,
         [](I& e, int v) { e.Effect_Solorize(255 - (255 * v) / 100); }},
        {18, nullptr, "&Posterize", "Image Effect - Posterize", true,
         [](I& e, int v) { e.Effect_Posterize((255 * v) / 100 + 1); }},
        {19, nullptr, "&Grayscale", "Image Effect - Grayscale", false, [](I& e, int) { e.Effect_GrayScale(); }},
        {20, nullptr, "&Invert", "Image Effect - Invert", false, [](I& e, int) { e.Effect_Invert(); }},
    }};
    return table;
}

} // namespace orv
