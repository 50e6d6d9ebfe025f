// SPDX-License-Identifier: MIT
#include "output/PrintLayout.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <string>

namespace orv {

TRect PrintLayout(int imageW, int imageH, int pageW, int pageH)
{
    if (imageW <= 0 || imageH <= 0)
        throw Error(Compose(
            _("Cannot print an empty image (%1 x %2 pixels)"), { std::to_string(imageW), std::to_string(imageH) }));
    float w = float(imageW), h = float(imageH);
    const float r = w / h;
    const float pw = float(pageW), ph = float(pageH);
    // Only an image smaller than the page both ways is enlarged, by its longer side: 400x300 on a
    // 2000x3000 page first becomes 2000x1500.
    if (pw > w && ph > h) {
        if (w >= h) {
            w = pw;
            h = w / r;
        } else {
            h = ph;
            w = r * h;
        }
    }
    if (w > pw) {
        w = pw;
        h = w / r;
    }
    // The two clamps then shrink whatever still overflows: 400x300 on a 1000x500 page is enlarged
    // to 1000x750, then cut to height 500, width 666.67, truncated to 666x500.
    if (h > ph) {
        h = ph;
        w = r * h;
    }
    return {0, 0, int(w), int(h)};
}

} // namespace orv
