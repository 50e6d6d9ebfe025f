// SPDX-License-Identifier: MIT
#include "qt/QtImageFormats.h"
#include "base/Messages.h"

#include "formats/QtFormatList.h"
#include "base/Error.h"
#include "formats/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace orv {

TBitmap ReadQtImage(std::span<const uint8_t> data, const std::string& name, const char* format, const char* kind)
{
    // fromRawData wraps the caller's bytes without copying them. They stay valid while the reader
    // works, within this call.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // By the extension's reader only, as the picture layer knows formats by extension.
    QImageReader reader(&buffer, format);
    // With content detection off, the reader uses only the named format.
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(Compose(_("Invalid %1 image \"%2\": %3"), { kind, name, reader.errorString().toStdString() }));
    // Transparent images are flattened over white, since the result has no alpha.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QImage src = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < src.height(); ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            auto* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
            for (int x = 0; x < src.width(); ++x) {
                const int a = qAlpha(s[x]);
                // Blending over white rounds to nearest. With a=255, c stays c; with a=0, the
                // result is 255; with c=0 and a=128, (0+32385+127)/255 gives 127.
                auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
                d[x] = qRgb(over(qRed(s[x])), over(qGreen(s[x])), over(qBlue(s[x])));
            }
        }
        image = std::move(flat);
    }
    // BGR888 is the same layout ImageFromBitmap uses for pf24bit rows.
    image = image.convertToFormat(QImage::Format_BGR888);
    TBitmap bmp(image.width(), image.height(), PixelFormat::pf24bit);
    // Only width*3 bytes per row are copied, since either image's rows may carry padding past
    // that.
    const size_t rowBytes = size_t(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bmp.Scanline(y), image.constScanLine(y), rowBytes);
    return bmp;
}

namespace {

PictureFormat QtRow(const char* extension, const char* description, const char* qtFormat, const char* kind)
{
    // The reader keeps the format and kind pointers, not copies of the text. The two nullptr
    // entries leave the format without those functions.
    return {extension, description,
            [qtFormat, kind](std::span<const uint8_t> data, const std::string& name) {
                return ReadQtImage(data, name, qtFormat, kind);
            },
            nullptr, nullptr};
}

} // namespace

void RegisterQtPictureFormats()
{
    // Each entry of kQtFormats is registered as one picture format read through Qt.
    for (const QtFormat& f : kQtFormats)
        RegisterPictureFormat(QtRow(f.extension, f.description, f.qtFormat, f.kind));
}

} // namespace orv
