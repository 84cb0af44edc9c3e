#include "ledger/LedgerGrid.h"

namespace ledger
{
    const std::string &FundFieldName(int) { static const std::string s; return s; }
    const std::string &TitlePlaceholder() { static const std::string s; return s; }
    std::string ComposeTitle(const std::string &name, const std::string &code, const std::string &type)
    {
        return name + "(" + code + ")" + type;
    }
    void ApplyHeaderGeometry() {}
    void OnMainWindowCreated() {}
}
