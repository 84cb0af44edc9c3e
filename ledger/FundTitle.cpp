/*
 * Builds the title text from a fund's name, code and type, and takes a title apart again by its
 * brackets.
 */
#include "ledger/FundTitle.h"

#include "ledger/FundFields.h"
#include "runtime/TextOps.h"

namespace ledger
{
    std::string composeTitle(const FundIdentity &identity)
    {
        return identity.name + "(" + identity.code + ")" + identity.type;
    }

    const std::string &titlePlaceholder()
    {
        static const std::string placeholder = fundFieldName(NameField) + "(" + fundFieldName(CodeField) + ")";
        return placeholder;
    }

    FundIdentity parseTitle(const std::string &title)
    {
        using namespace runtime;
        // Positions count from 1: in "Fund(000001)Mix" the brackets are at 5 and 12, which gives a
        // name of 4 bytes, a code of 12 - 5 - 1 = 6 and a type of 15 - 12 = 3.
        const int open = FindSubText(title, "(");
        const int close = FindSubText(title, ")");
        FundIdentity identity;
        identity.name = LeftText(title, open - 1);
        // Searching from behind the "(" passes over a ")" that belongs to the name.
        const int closeAfterOpen = open > 0 ? FindSubText(title, ")", open + 1) : -1;
        if (closeAfterOpen > 0)
        {
            identity.code = MiddleText(title, open + 1, closeAfterOpen - open - 1);
            identity.type = RightText(title, TextLength(title) - closeAfterOpen);
        }
        else
        {
            identity.code = MiddleText(title, open + 1, 6);
            identity.type = RightText(title, TextLength(title) - close);
        }
        return identity;
    }
}
