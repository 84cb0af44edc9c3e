#include "runtime/Gbk.h"

// Passes the bytes through until the real conversion lands.
namespace runtime
{
    std::string gbkFromUtf8(std::string_view utf8) { return std::string(utf8); }
    std::string utf8FromGbk(std::string_view gbk) { return std::string(gbk); }
}
