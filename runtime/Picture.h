#pragma once

#include <QByteArray>
#include <QImage>

namespace runtime
{
    // Pictures larger than this on either side are refused before anything is allocated.
    constexpr int MaxPictureSide = 8192;

    // Each gives a Format_ARGB32 image, or a null image when the bytes are not a whole, sound
    // picture of that kind (damaged, truncated, too large, unsupported).
    QImage decodePng(const QByteArray &bytes);
    QImage decodeJpeg(const QByteArray &bytes);
    // Chooses the decoder by the file signature; anything else gives a null image.
    QImage decodePicture(const QByteArray &bytes);
}
