/*
 * Feeds picture files and altered copies of them to the decoders and checks size, format and
 * pixels, or that a null QImage comes back as the refusal. The helpers read a file into a
 * QByteArray and patch the size fields of a PNG or JPEG; the tests then cut, damage or pass on the
 * bytes. The patch helpers take their array by value, so a test can derive several variants from
 * one source. The tests share no changing state and can run in any order.
 */
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include "runtime/Picture.h"

using runtime::decodeJpeg;
using runtime::decodePicture;
using runtime::decodePng;

namespace
{
    // A file that can't be opened is recorded as a non-fatal failure naming the path; the caller
    // then goes on with an empty array.
    QByteArray readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "cannot read " << path.toStdString();
        return file.readAll();
    }

    QByteArray testPicture(const char *name)
    {
        return readFile(QStringLiteral(FUNDLEDGER_TEST_DATA "/pictures/") + QLatin1String(name));
    }

    QByteArray formImage(const QString &name)
    {
        return readFile(QStringLiteral(FUNDLEDGER_TEST_DATA "/../../forms/images/") + name);
    }

    // The tolerance is inclusive and applies to each colour channel, while alpha must match
    // exactly. Expected values built with qRgb have alpha 255, so a match also proves the pixel
    // opaque. With tolerance 24, a red channel of 231 still matches 255 and 230 doesn't.
    bool near(QRgb actual, QRgb expected, int tolerance)
    {
        return std::abs(qRed(actual) - qRed(expected)) <= tolerance
            && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
            && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance && qAlpha(actual) == qAlpha(expected);
    }

    // Works out the CRC-32 that PNG chunks carry, bit by bit and without a table: the register
    // starts as all ones and is inverted at the end.
    std::uint32_t crc32(const char *data, qsizetype length)
    {
        std::uint32_t crc = 0xffffffffu;
        for (qsizetype i = 0; i < length; ++i)
        {
            // Without the unsigned cast a byte such as 0x89 could be sign-extended and disturb the
            // upper 24 bits of the register.
            crc ^= static_cast<unsigned char>(data[i]);
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is mixed in only when the bit shifted out was 1.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // Overwrites bytes in place, most significant first; the range from at to at + length must
    // already exist. Value 24 with length 2 writes 0x00, then 0x18.
    void putBigEndian(QByteArray &bytes, qsizetype at, std::uint32_t value, int length)
    {
        for (int i = 0; i < length; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * (length - 1 - i)));
    }

    // A PNG whose header chunk claims another size, its checksum made to match.
    QByteArray withPngSize(QByteArray png, std::uint32_t width, std::uint32_t height)
    {
        // The 8 signature bytes and the 4-byte chunk length come before the type at 12, which puts
        // the width at 16 and the height at 20.
        constexpr qsizetype chunkType = 12;
        EXPECT_EQ(png.mid(chunkType, 4), "IHDR");
        putBigEndian(png, chunkType + 4, width, 4);
        putBigEndian(png, chunkType + 8, height, 4);
        // The checksum covers the 4 type bytes and 13 data bytes, so it is computed after both
        // sizes are patched and stored at 29. With the old checksum a decoder could refuse the
        // file for that alone, and the size check would go untested.
        putBigEndian(png, chunkType + 17, crc32(png.constData() + chunkType, 17), 4);
        return png;
    }

    // Where the last image data chunk ends; what follows it may be cut without harm to the picture.
    qsizetype pngImageDataEnd(const QByteArray &png)
    {
        // Stays 0 if no IDAT chunk is found, in which case the truncation loop has nothing to run
        // over.
        qsizetype end = 0;
        // The walk begins after the signature, and the condition makes sure that the length and
        // type fields can be read in full.
        for (qsizetype at = 8; at + 8 <= png.size();)
        {
            const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
            // Each chunk adds 12 bytes to its data: length, type and checksum, 4 each. A 13-byte
            // header chunk at 8 therefore leads on to 33.
            const qsizetype next = at + 12 + length;
            if (png.mid(at + 4, 4) == "IDAT")
                end = next;
            at = next;
        }
        return end;
    }

    // Works on JPEGs with a baseline frame header, whose marker is FF C0; a progressive file uses
    // another marker. After the marker come a 2-byte length and a precision byte, then the height
    // at 5 and the width at 7, in that order. There is no checksum to renew.
    QByteArray withJpegSize(QByteArray jpeg, std::uint16_t width, std::uint16_t height)
    {
        const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
        EXPECT_GT(frame, 0);
        putBigEndian(jpeg, frame + 5, height, 2);
        putBigEndian(jpeg, frame + 7, width, 2);
        return jpeg;
    }
}

TEST(PictureTest, EveryFormImageDecodesWithItsSizeAndTransparency)
{
    struct Expected
    {
        QString name;
        QSize size;
    };
    std::vector<Expected> images;
    // Gives toolbar-00.png to toolbar-25.png, which with the three files below makes 29 pictures.
    for (int i = 0; i < 26; ++i)
        images.push_back({QString::asprintf("toolbar-%02d.png", i), QSize(16, 15)});
    images.push_back({QStringLiteral("icon-16.png"), QSize(16, 16)});
    images.push_back({QStringLiteral("icon-32.png"), QSize(32, 32)});
    images.push_back({QStringLiteral("confirm.png"), QSize(32, 32)});

    for (const auto &expected : images)
    {
        SCOPED_TRACE(expected.name.toStdString());
        const QByteArray bytes = formImage(expected.name);
        const QImage image = decodePicture(bytes);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), expected.size);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        // Partly transparent pixels count towards neither total.
        int transparent = 0;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const int alpha = qAlpha(image.pixel(x, y));
                transparent += alpha == 0;
                opaque += alpha == 255;
            }
        EXPECT_GT(transparent, 0) << "the mask leaves the background out";
        EXPECT_GE(opaque, 16) << "a drawing, not a haze";
        // Qt's own reader is an independent check of every pixel.
        EXPECT_EQ(image, QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(PictureTest, JpegDecodesWithItsSizeAndColours)
{
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    for (const char *name : {"quadrants.jpg", "quadrants-progressive.jpg"})
    {
        SCOPED_TRACE(name);
        const QImage image = decodePicture(testPicture(name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(24, 16));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        // The samples lie well inside the four 12 by 8 quarters, away from the edges where lossy
        // compression blends neighbouring colours; the wide tolerance absorbs the rest.
        EXPECT_TRUE(near(image.pixel(5, 3), red, 24));
        EXPECT_TRUE(near(image.pixel(18, 3), green, 24));
        EXPECT_TRUE(near(image.pixel(5, 12), blue, 24));
        EXPECT_TRUE(near(image.pixel(18, 12), white, 24));
    }

    // Neither 10 nor 6 is a multiple of the 8-pixel JPEG block, so the far corner (9, 5) checks a
    // block that the picture edge cuts off.
    const QImage grey = decodeJpeg(testPicture("grey.jpg"));
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.size(), QSize(10, 6));
    EXPECT_TRUE(near(grey.pixel(0, 0), qRgb(0x80, 0x80, 0x80), 4));
    EXPECT_TRUE(near(grey.pixel(9, 5), qRgb(0x80, 0x80, 0x80), 4));
}

TEST(PictureTest, PalettePngKeepsItsTransparentPixel)
{
    const QImage image = decodePng(testPicture("palette.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(6, 4));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // PNG is lossless, so the tolerance is 0.
    EXPECT_TRUE(near(image.pixel(3, 2), qRgb(0x30, 0x60, 0xc0), 0));
}

// The limit of 8192 is inclusive, and one pixel more is refused. The JPEG tries it on the width
// and the PNG on the height.
TEST(PictureTest, SidesUpToTheLimitAreAcceptedAndLongerOnesRefused)
{
    const QImage jpeg = decodePicture(testPicture("side-8192.jpg"));
    EXPECT_EQ(jpeg.size(), QSize(8192, 1));
    EXPECT_TRUE(near(jpeg.pixel(4000, 0), qRgb(0xc0, 0x40, 0x20), 8));
    EXPECT_EQ(decodePicture(testPicture("side-8192.png")).size(), QSize(1, 8192));

    EXPECT_TRUE(decodePicture(testPicture("side-8193.jpg")).isNull());
    EXPECT_TRUE(decodePicture(testPicture("side-8193.png")).isNull());
}

TEST(PictureTest, ForgedHugeSizesAreRefused)
{
    const QByteArray png = formImage(QStringLiteral("confirm.png"));
    // Patching in the true size must still decode; otherwise the refusals below could stem from
    // the patch and not from the size.
    ASSERT_FALSE(decodePng(withPngSize(png, 32, 32)).isNull()) << "the patch itself keeps a sound file sound";
    // 100000 by 100000 is 10^10 pixels, a product that no longer fits in 32 bits.
    EXPECT_TRUE(decodePng(withPngSize(png, 100000, 100000)).isNull());
    EXPECT_TRUE(decodePng(withPngSize(png, 0x7fffffff, 0x7fffffff)).isNull());
    EXPECT_TRUE(decodePng(withPngSize(png, 0, 32)).isNull());

    const QByteArray jpeg = testPicture("quadrants.jpg");
    ASSERT_FALSE(decodeJpeg(withJpegSize(jpeg, 24, 16)).isNull());
    // 65535 is the most that the 16-bit size fields can hold. The next line exceeds the limit of
    // 8192 with the width alone, and the last one tries a zero side.
    EXPECT_TRUE(decodeJpeg(withJpegSize(jpeg, 65535, 65535)).isNull());
    EXPECT_TRUE(decodeJpeg(withJpegSize(jpeg, 9000, 16)).isNull());
    EXPECT_TRUE(decodeJpeg(withJpegSize(jpeg, 0, 16)).isNull());
}

TEST(PictureTest, EveryTruncationIsRefused)
{
    // Tries each prefix from the empty one to one byte short of the end of the last IDAT chunk,
    // its checksum included.
    for (const QByteArray &png : {formImage(QStringLiteral("toolbar-18.png")), testPicture("palette.png")})
        for (qsizetype length = 0, end = pngImageDataEnd(png); length < end; ++length)
            EXPECT_TRUE(decodePicture(png.first(length)).isNull()) << "PNG cut to " << length;
    for (const char *name : {"quadrants.jpg", "quadrants-progressive.jpg", "grey.jpg"})
    {
        const QByteArray jpeg = testPicture(name);
        // Stops at size - 3, because a JPEG normally closes with a 2-byte end marker and losing
        // only that costs no picture data.
        for (qsizetype length = 0; length < jpeg.size() - 2; ++length)
            EXPECT_TRUE(decodePicture(jpeg.first(length)).isNull()) << name << " cut to " << length;
    }
}

TEST(PictureTest, DamagedOrForeignBytesAreRefused)
{
    const QByteArray png = formImage(QStringLiteral("toolbar-16.png"));
    const QByteArray jpeg = testPicture("quadrants.jpg");

    QByteArray badSignature = png;
    badSignature[1] = 'Q';
    QByteArray badChecksum = png;
    const qsizetype data = png.indexOf("IDAT");
    ASSERT_GT(data, 0);
    // The type name takes 4 bytes, so offset 10 falls on the seventh byte of the compressed data.
    // XOR with a non-zero value is sure to change it, and the stored checksum no longer fits.
    badChecksum[data + 10] = static_cast<char>(badChecksum[data + 10] ^ 0x5a);
    QByteArray badJpegHeader = jpeg;
    // Byte 2 should be the FF that opens the marker after the 2-byte start marker.
    badJpegHeader[2] = '\0';
    // FF bytes may legally pad the space before a marker, so the decoder has to stop at the end of
    // the input while still looking for one.
    QByteArray jpegMarkersOnly = jpeg.first(20) + QByteArray(200, '\xff');

    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"zero bytes", QByteArray(256, '\0')},
        {"text", QByteArray("not a picture at all")},
        {"PNG signature alone", png.first(8)},
        {"wrong PNG signature", badSignature},
        {"corrupt PNG data", badChecksum},
        {"JPEG start marker alone", jpeg.first(3)},
        {"broken JPEG marker", badJpegHeader},
        {"JPEG of fill bytes", jpegMarkersOnly},
        {"JPEG start on PNG body", jpeg.first(2) + png.mid(2)},
    };
    for (const auto &c : cases)
    {
        EXPECT_TRUE(decodePicture(c.bytes).isNull()) << c.what;
        EXPECT_TRUE(decodePng(c.bytes).isNull()) << c.what;
        EXPECT_TRUE(decodeJpeg(c.bytes).isNull()) << c.what;
    }
    // Each decoder refuses the other kind.
    EXPECT_TRUE(decodePng(jpeg).isNull());
    EXPECT_TRUE(decodeJpeg(png).isNull());
}
