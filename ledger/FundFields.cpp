/*
 * Converts the field table's UTF-8 names to GBK once, on the first call, and then hands out
 * references to those static strings; field 1 is index 0.
 */
#include "ledger/FundFields.h"

#include "runtime/Gbk.h"

namespace ledger
{
    const std::string &fundFieldName(int field)
    {
        static const auto names = [] {
            std::array<std::string, FundFieldCount> gbk;
            for (std::size_t i = 0; i < gbk.size(); ++i)
                gbk[i] = runtime::gbkFromUtf8(FundFields[i].name);
            return gbk;
        }();
        static const std::string none;
        if (field < 1 || field > FundFieldCount)
            return none;
        return names[static_cast<std::size_t>(field - 1)];
    }
}
