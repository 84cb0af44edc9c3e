#pragma once

#include <string>

// The title cell of the ledger: the fund's name, code and type in one text.
namespace ledger
{
    struct FundIdentity
    {
        std::string name;
        std::string code;
        std::string type;

        bool operator==(const FundIdentity &) const = default;
    };

    // name + "(" + code + ")" + type
    std::string composeTitle(const FundIdentity &identity);
    // What the title cell shows before any fund: "基金名称(基金代码)".
    const std::string &titlePlaceholder();
    // Splits a title that the program did not compose. A code of any length between the brackets
    // survives; without a ")" after the first "(" the code is the six bytes after it.
    FundIdentity parseTitle(const std::string &title);
}
