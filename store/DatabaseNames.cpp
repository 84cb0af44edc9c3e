/*
 * Tests names made of GBK bytes and rewrites file names and paths, from the text alone: no file is
 * touched and no state is kept. The GBK functions step over a double-byte character as a unit,
 * because its second byte can equal an ASCII letter. Both name tests share one scan, and the field
 * name test adds a length limit. The path functions work byte by byte.
 */
#include "store/DatabaseNames.h"

#include <vector>

#include "store/DatabaseLayout.h"

namespace store::DatabaseNames
{
    namespace
    {
        bool isLeadByte(unsigned char c)
        {
            return c >= 0x81 && c <= 0xFE;
        }
        // The range overlaps ASCII: 0x41 is both "A" and a possible second byte. The dot, the
        // slash and the digits lie below 0x40 and cannot be second bytes.
        bool isTrailByte(unsigned char c)
        {
            return c >= 0x40 && c <= 0xFE && c != 0x7F;
        }
        bool isAsciiLetter(unsigned char c)
        {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }
        bool isAsciiDigit(unsigned char c)
        {
            return c >= '0' && c <= '9';
        }
        bool isFullWidthDigit(unsigned char lead, unsigned char trail)
        {
            return lead == 0xA3 && trail >= 0xB0 && trail <= 0xB9;
        }

        // Expects a pair whose lead and trail bytes were already checked, since several branches
        // accept a lead without looking at the trail.
        bool isNameDoubleByte(unsigned char lead, unsigned char trail)
        {
            if (isFullWidthDigit(lead, trail))
                return true;
            // Settles the rest of lead 0xA3: the full-width letters pass, and its other
            // characters, such as punctuation, fail.
            if (lead == 0xA3)
                return (trail >= 0xC1 && trail <= 0xDA) || (trail >= 0xE1 && trail <= 0xFA);
            if ((lead >= 0x81 && lead <= 0xA0) || lead >= 0xAA)
                return true;
            if (lead == 0xA4)
                return trail >= 0xA1 && trail <= 0xF3;
            if (lead == 0xA5)
                return trail >= 0xA1 && trail <= 0xF6;
            // Leads 0xA1, 0xA2 and 0xA6 to 0xA8 also end here and fail; lead 0xA9 passes with this
            // one trail byte.
            return lead == 0xA9 && trail == 0x60;
        }

        bool hasNameCharacters(const std::string &name)
        {
            if (name.empty())
                return false;
            const auto *p = reinterpret_cast<const unsigned char *>(name.data());
            const size_t size = name.size();
            for (size_t i = 0; i < size;)
            {
                const unsigned char c = p[i];
                if (c < 0x80)
                {
                    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_')
                        return false;
                    // Digits are refused at the first position only: "a1" passes, "1a" fails.
                    if (i == 0 && isAsciiDigit(c))
                        return false;
                    ++i;
                    continue;
                }
                // The length test must come before p[i + 1] is read; a lead byte at the very end
                // of the name fails here.
                if (!isLeadByte(c) || i + 1 >= size || !isTrailByte(p[i + 1]) || !isNameDoubleByte(c, p[i + 1]))
                    return false;
                if (i == 0 && isFullWidthDigit(c, p[i + 1]))
                    return false;
                i += 2;
            }
            return true;
        }
    }

    bool isValidFieldName(const std::string &name)
    {
        // The limit counts bytes, so eight double-byte characters fill it.
        return name.size() <= DatabaseLayout::maxNameLength && hasNameCharacters(name);
    }

    bool isValidAlias(const std::string &alias)
    {
        return hasNameCharacters(alias);
    }

    // "a.b/c" becomes "a.b/c.QZT", "c." becomes "c.QZT", and "c.d" stays.
    std::string withDefaultExtension(const std::string &fileName)
    {
        bool dotAfterSeparator = false;
        bool endsWithDot = false;
        const auto *p = reinterpret_cast<const unsigned char *>(fileName.data());
        for (size_t i = 0; i < fileName.size();)
        {
            const unsigned char c = p[i];
            if (isLeadByte(c) && i + 1 < fileName.size())
            {
                // A double-byte character after a dot means that the name no longer ends in one.
                endsWithDot = false;
                i += 2;
                continue;
            }
            if (c == '/')
                dotAfterSeparator = false;
            else if (c == '.')
                dotAfterSeparator = true;
            endsWithDot = (c == '.');
            ++i;
        }
        if (!dotAfterSeparator)
            return fileName + ".QZT";
        if (endsWithDot)
            return fileName + "QZT";
        return fileName;
    }

    std::string foldedCase(const std::string &gbk)
    {
        std::string folded = gbk;
        for (size_t i = 0; i < folded.size();)
        {
            const auto c = static_cast<unsigned char>(folded[i]);
            // Skipping the pair keeps a second byte of 0x41 from turning into 0x61, which would
            // make another character.
            if (isLeadByte(c) && i + 1 < folded.size())
            {
                i += 2;
                continue;
            }
            if (c >= 'A' && c <= 'Z')
                folded[i] = static_cast<char>(c - 'A' + 'a');
            ++i;
        }
        return folded;
    }

    std::string foldedPathCase(const std::string &path)
    {
        std::string folded = path;
        // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so none can be taken for a
        // letter.
        for (char &c : folded)
        {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return folded;
    }

    // "/a/./b//../c" gives "/a/c". Links are not looked up, so ".." drops the part before it even
    // where that part is a link.
    std::string lexicallyNormal(const std::string &absolutePath)
    {
        std::vector<std::string> parts;
        size_t begin = 0;
        // The bound includes size() itself, where substr still gives an empty part; end + 1 then
        // passes the bound and ends the loop.
        while (begin <= absolutePath.size())
        {
            size_t end = absolutePath.find('/', begin);
            if (end == std::string::npos)
                end = absolutePath.size();
            const std::string part = absolutePath.substr(begin, end - begin);
            if (part == "..")
            {
                // At the root there is nothing to drop, so "/../a" gives "/a".
                if (!parts.empty())
                    parts.pop_back();
            }
            else if (!part.empty() && part != ".")
            {
                parts.push_back(part);
            }
            begin = end + 1;
        }
        std::string normal;
        for (const auto &part : parts)
            normal += "/" + part;
        return normal.empty() ? "/" : normal;
    }
}
