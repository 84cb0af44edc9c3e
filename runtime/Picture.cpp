/*
 * Decodes PNG or JPEG bytes held in memory into 32-bit ARGB images, with the decoder picked by the
 * leading bytes. Both paths check the size in the header before they allocate pixels, and a
 * failure at any step ends in a null image. PNG goes through libpng's simplified interface, which
 * reports errors by return value. JPEG goes through classic libjpeg, whose errors jump back into
 * readJpeg, so decodeJpeg owns the decoder and releases it outside the jump.
 */
#include "runtime/Picture.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace runtime
{
    namespace
    {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // Format_ARGB32 is a native 32-bit word with alpha on top, so in little-endian memory its
        // bytes run blue, green, red, alpha. The decoders can then write straight into the image.
        constexpr auto PngArgb32 = PNG_FORMAT_BGRA;
        constexpr auto JpegArgb32 = JCS_EXT_BGRA;
#else
        constexpr auto PngArgb32 = PNG_FORMAT_ARGB;
        constexpr auto JpegArgb32 = JCS_EXT_ARGB;
#endif
        // Bounds libjpeg's working memory for progressive pictures, which keep all coefficients.
        constexpr long JpegMemoryLimit = 256L * 1024 * 1024;

        bool hasPrefix(const QByteArray &bytes, const char *prefix, qsizetype length)
        {
            // The size test must come first, as first() requires that many bytes.
            return bytes.size() >= length && bytes.first(length) == QByteArray::fromRawData(prefix, length);
        }

        struct JpegErrors
        {
            // Must stay the first member: libjpeg hands back a pointer to it, which
            // leaveOnJpegError casts to the whole struct.
            jpeg_error_mgr base;
            std::jmp_buf escape;
        };

        // libjpeg's own handler ends the process; an error must come back to the decoder instead.
        [[noreturn]] void leaveOnJpegError(j_common_ptr info)
        {
            std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->escape, 1);
        }

        // Warnings mean corrupt or missing data, which libjpeg would paper over with grey.
        void leaveOnJpegWarning(j_common_ptr info, int level)
        {
            // libjpeg passes a negative level for warnings; zero and above are trace messages and
            // are ignored.
            if (level < 0)
                leaveOnJpegError(info);
        }

        void dropJpegMessage(j_common_ptr) {}

        // Only trivially destructible objects live here, as a longjmp may leave it at any call.
        bool readJpeg(jpeg_decompress_struct &info, JpegErrors &errors, const QByteArray &bytes, QImage &image)
        {
            // Must run before the first libjpeg call, since even creating the decoder can raise an
            // error. It returns 0 at first and 1 after a jump.
            if (setjmp(errors.escape))
                return false;
            jpeg_create_decompress(&info);
            jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                         static_cast<unsigned long>(bytes.size()));
            if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
                return false;
            if (info.image_width > MaxPictureSide || info.image_height > MaxPictureSide)
                return false;
            info.out_color_space = JpegArgb32;
            // The memory manager exists only after the decoder is created, and the limit has to be
            // in place before decompression starts to allocate.
            info.mem->max_memory_to_use = JpegMemoryLimit;
            jpeg_start_decompress(&info);
            image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                           QImage::Format_ARGB32);
            if (image.isNull())
                return false;
            while (info.output_scanline < info.output_height)
            {
                JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
                if (jpeg_read_scanlines(&info, &row, 1) != 1)
                    return false;
            }
            // Reads on to the end marker, so a file cut off after its last row still fails through
            // the warning handler.
            jpeg_finish_decompress(&info);
            return true;
        }
    }

    QImage decodePng(const QByteArray &bytes)
    {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, bytes.constData(), static_cast<std::size_t>(bytes.size())))
            return {};
        QImage image;
        if (png.width <= MaxPictureSide && png.height <= MaxPictureSide)
            image = QImage(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
        if (image.isNull())
        {
            // A successful begin leaves libpng state allocated; finishing the read releases it, so
            // leaving early must do so here.
            png_image_free(&png);
            return {};
        }
        png.format = PngArgb32;
        if (!png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr))
        {
            png_image_free(&png);
            return {};
        }
        return image;
    }

    QImage decodeJpeg(const QByteArray &bytes)
    {
        jpeg_decompress_struct info{};
        JpegErrors errors{};
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = leaveOnJpegError;
        errors.base.emit_message = leaveOnJpegWarning;
        errors.base.output_message = dropJpegMessage;
        QImage image;
        const bool whole = readJpeg(info, errors, bytes, image);
        // Runs after success and failure alike. The struct starts zeroed, so this is harmless even
        // if creation failed early.
        jpeg_destroy_decompress(&info);
        // After an error the image may hold only its upper rows, so it is dropped.
        return whole ? image : QImage();
    }

    QImage decodePicture(const QByteArray &bytes)
    {
        if (hasPrefix(bytes, "\x89PNG\r\n\x1a\n", 8))
            return decodePng(bytes);
        if (hasPrefix(bytes, "\xff\xd8\xff", 3))
            return decodeJpeg(bytes);
        return {};
    }
}
