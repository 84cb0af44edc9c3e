#pragma once

#include <string>

// The naming rules of database files, fields and aliases. Names are GBK bytes.
namespace store::DatabaseNames
{
    // 1 to 16 bytes; letters, digits, "_" and the double-byte kinds that a field name may use;
    // not beginning with a digit.
    bool isValidFieldName(const std::string &name);
    // As a field name, without the length limit.
    bool isValidAlias(const std::string &alias);
    // ".QZT" appended to a name without a "." after its last "/", "QZT" to one ending in ".".
    std::string withDefaultExtension(const std::string &fileName);
    // ASCII letters folded to lower case; the bytes of double-byte characters stay as they are.
    std::string foldedCase(const std::string &gbk);
    // ASCII letters folded to lower case, byte by byte: for platform (UTF-8) paths.
    std::string foldedPathCase(const std::string &path);
    // An absolute path with "." and ".." parts and repeated "/" removed, by its text only.
    std::string lexicallyNormal(const std::string &absolutePath);
}
