// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <functional>

namespace orv {

// The picture the twenty-one pixel effects run on. Widget-free: the image
// control that shows it wraps this class and repaints on OnChange.
//
// Each effect leaves Picture at 24 bits per pixel (a 32-bit picture from a
// resize is converted first). Effects whose result does not depend on keeping
// the unchanged image aside run on the picture itself instead of on copies;
// the result is the same and a frame is not allocated per slider step.
class TProEffectImage {
public:
    TBitmap Picture;
    std::function<void()> OnChange;

    void Effect_Invert();
    void Effect_AddColorNoise(int a);
    void Effect_AddMonoNoise(int a);
    void Effect_AntiAlias();
    void Effect_Contrast(int a);
    void Effect_FishEye(int a);
    void Effect_GrayScale();
    void Effect_Lightness(int a);
    void Effect_Darkness(int a);
    void Effect_Saturation(int a);
    void Effect_SplitBlur(int a);
    void Effect_GaussianBlur(int n);
    void Effect_Mosaic(int s);
    void Effect_Twist(int a);
    void Effect_Splitlight(int count);
    void Effect_Tile(int a);
    void Effect_SpotLight(int a, const TRect& rect);
    void Effect_Trace(int passes);
    void Effect_Emboss();
    void Effect_Solorize(int t);
    void Effect_Posterize(int a);

private:
    TBitmap& Work();
    void Changed();
};

} // namespace orv
