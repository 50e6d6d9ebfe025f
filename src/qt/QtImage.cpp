// SPDX-License-Identifier: MIT
#include "qt/QtImage.h"
#include "base/Messages.h"

#include "formats/Bmp.h"
#include "base/Error.h"

#include <QFile>

// Resources of a static library are registered by hand; outside any namespace.
static void InitOutputResources() { Q_INIT_RESOURCE(OutputResources); }

namespace orv {

QImage ImageFromBitmap(const TBitmap& bitmap)
{
    // An empty bitmap gives a null QImage.
    if (bitmap.Empty())
        return {};
    if (bitmap.Format() == PixelFormat::pf32bit)
        return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.Stride()), QImage::Format_RGB32)
            .copy();
    if (bitmap.Format() == PixelFormat::pf24bit)
        return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.Stride()), QImage::Format_BGR888)
            .copy();
    // Other formats are converted in a copy, so the caller's bitmap stays unchanged.
    TBitmap wide = bitmap;
    wide.SetPixelFormat(PixelFormat::pf24bit);
    return ImageFromBitmap(wide);
}

TBitmap LoadBitmapResource(const std::string& name)
{
    // Static initialisation registers the resources once, on the first call, even when several
    // threads call at the same time.
    static const bool registered = (InitOutputResources(), true);
    (void)registered;
    // For example, "MAIN" is read from ":/MAIN".
    QFile file(QString::fromStdString(":/" + name));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(Compose(_("The program resource \"%1\" is missing"), { name }));
    QByteArray data = file.readAll();
    // The span views data without copying it, and data lives until ReadBmp returns.
    return ReadBmp(std::span(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())), name);
}

} // namespace orv
