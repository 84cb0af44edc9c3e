#include "runtime/Gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <iconv.h>

namespace
{
    const std::string_view replacementUtf8 = "\xEF\xBF\xBD";

    bool isAscii(std::string_view s)
    {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }

    // iconv descriptors carry shift state, so one per thread and direction.
    class Converter
    {
    public:
        Converter(const char *to, const char *from)
            : m_cd(iconv_open(to, from))
        {
        }
        ~Converter()
        {
            if (valid())
                iconv_close(m_cd);
        }
        Converter(const Converter &) = delete;
        Converter &operator=(const Converter &) = delete;

        bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

        // Converts as much as it can; returns the number of input bytes consumed and the errno
        // that stopped it (0 when all was converted).
        int convert(std::string_view &in, std::string &out)
        {
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            while (!in.empty())
            {
                const std::size_t used = out.size();
                out.resize(used + in.size() * 2 + 16);
                char *inPtr = const_cast<char *>(in.data());
                std::size_t inLeft = in.size();
                char *outPtr = out.data() + used;
                std::size_t outLeft = out.size() - used;
                const std::size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
                const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
                out.resize(static_cast<std::size_t>(outPtr - out.data()));
                in.remove_prefix(in.size() - inLeft);
                if (error != 0 && error != E2BIG)
                    return error;
            }
            return 0;
        }

    private:
        iconv_t m_cd;
    };

    // Length of the UTF-8 sequence at the start of s, or 1 when it is malformed.
    std::size_t utf8SequenceLength(std::string_view s)
    {
        const auto lead = static_cast<unsigned char>(s[0]);
        const std::size_t length = lead >= 0xF5 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
        if (length > s.size())
            return 1;
        for (std::size_t i = 1; i < length; ++i)
        {
            if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
                return 1;
        }
        return length;
    }

    // A GBK lead byte with a byte of the trail range after it is taken as one bad character,
    // so that its trail byte does not show up as a stray ASCII character.
    std::size_t gbkSequenceLength(std::string_view s)
    {
        const auto lead = static_cast<unsigned char>(s[0]);
        if (lead < 0x81 || lead == 0xFF || s.size() < 2)
            return 1;
        const auto trail = static_cast<unsigned char>(s[1]);
        return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
    }

    std::string convertAll(Converter &converter, std::string_view in, std::string_view replacement,
                           std::size_t (*badLength)(std::string_view))
    {
        std::string out;
        out.reserve(in.size() * 2);
        if (!converter.valid())
        {
            for (char c : in)
            {
                if (static_cast<unsigned char>(c) < 0x80)
                    out += c;
                else
                    out += replacement;
            }
            return out;
        }
        while (!in.empty())
        {
            if (converter.convert(in, out) == 0)
                break;
            // EILSEQ or EINVAL (cut off at the end): replace the offending sequence and go on.
            out += replacement;
            in.remove_prefix(std::min(in.size(), badLength(in)));
        }
        return out;
    }
}

std::string runtime::gbkFromUtf8(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    thread_local Converter converter("GBK", "UTF-8");
    return convertAll(converter, utf8, "?", utf8SequenceLength);
}

std::string runtime::utf8FromGbk(std::string_view gbk)
{
    if (isAscii(gbk))
        return std::string(gbk);
    thread_local Converter converter("UTF-8", "GBK");
    return convertAll(converter, gbk, replacementUtf8, gbkSequenceLength);
}

std::string runtime::pathTextFromUtf8(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    thread_local Converter converter("GB18030", "UTF-8");
    return convertAll(converter, utf8, "?", utf8SequenceLength);
}

std::string runtime::utf8FromPathText(std::string_view pathText)
{
    if (isAscii(pathText))
        return std::string(pathText);
    thread_local Converter converter("UTF-8", "GB18030");
    return convertAll(converter, pathText, replacementUtf8, gbkSequenceLength);
}
