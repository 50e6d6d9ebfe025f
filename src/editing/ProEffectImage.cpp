// SPDX-License-Identifier: MIT
#include "editing/ProEffectImage.h"

#include "editing/SpatialEffects.h"
#include "editing/ToneEffects.h"
#include "editing/WarpEffects.h"

namespace orv {

// Converts Picture to 24-bit before each effect, because the pixel routines read rows as blue,
// green, red bytes. It returns Picture itself, so in-place effects change it directly.
TBitmap& TProEffectImage::Work()
{
    Picture.SetPixelFormat(PixelFormat::pf24bit);
    return Picture;
}

// Each effect calls this once, after Picture holds its final pixels; nothing happens when no
// handler is set.
void TProEffectImage::Changed()
{
    if (OnChange)
        OnChange();
}

void TProEffectImage::Effect_Invert()
{
    InvertPixels(Work());
    Changed();
}

void TProEffectImage::Effect_AddColorNoise(int a)
{
    ColorNoisePixels(Work(), a);
    Changed();
}

void TProEffectImage::Effect_AddMonoNoise(int a)
{
    MonoNoisePixels(Work(), a);
    Changed();
}

void TProEffectImage::Effect_AntiAlias()
{
    AntiAliasPixels(Work());
    Changed();
}

void TProEffectImage::Effect_Contrast(int a)
{
    ContrastPixels(Work(), a);
    Changed();
}

void TProEffectImage::Effect_FishEye(int a)
{
    // The warp reads Picture through source while writing into a new bitmap of the same size, so
    // Picture is replaced only once the warp has finished.
    const TBitmap& source = Work();
    TBitmap dest(source.Width(), source.Height());
    FishEyeWarp(source, dest, a);
    Picture = std::move(dest);
    Changed();
}

void TProEffectImage::Effect_GrayScale()
{
    GrayScalePixels(Work());
    Changed();
}

void TProEffectImage::Effect_Lightness(int a)
{
    LightnessPixels(Work(), a);
    Changed();
}

void TProEffectImage::Effect_Darkness(int a)
{
    DarknessPixels(Work(), a);
    Changed();
}

void TProEffectImage::Effect_Saturation(int a)
{
    SaturationPixels(Work(), a);
    Changed();
}

void TProEffectImage::Effect_SplitBlur(int a)
{
    SplitBlurPixels(Work(), a);
    Changed();
}

void TProEffectImage::Effect_GaussianBlur(int n)
{
    GaussianBlurPixels(Work(), n);
    Changed();
}

void TProEffectImage::Effect_Mosaic(int s)
{
    MosaicPixels(Work(), s);
    Changed();
}

void TProEffectImage::Effect_Twist(int a)
{
    // Same pattern as FishEye: warp into a fresh bitmap, then move it into Picture.
    const TBitmap& source = Work();
    TBitmap dest(source.Width(), source.Height());
    TwistWarp(source, dest, a);
    Picture = std::move(dest);
    Changed();
}

void TProEffectImage::Effect_Splitlight(int count)
{
    SplitLightPixels(Work(), count);
    Changed();
}

void TProEffectImage::Effect_Tile(int a)
{
    TilePixels(Work(), a);
    Changed();
}

void TProEffectImage::Effect_SpotLight(int a, const TRect& rect)
{
    SpotLightPixels(Work(), a, rect);
    Changed();
}

void TProEffectImage::Effect_Trace(int passes)
{
    TracePixels(Work(), passes);
    Changed();
}

void TProEffectImage::Effect_Emboss()
{
    EmbossPixels(Work());
    Changed();
}

void TProEffectImage::Effect_Solorize(int t)
{
    TBitmap& work = Work();
    // The same bitmap serves as source and destination, so solarize works in place.
    SolorizePixels(work, work, t);
    Changed();
}

void TProEffectImage::Effect_Posterize(int a)
{
    TBitmap& work = Work();
    // Posterize likewise works in place on the 24-bit picture.
    PosterizePixels(work, work, a);
    Changed();
}

} // namespace orv
