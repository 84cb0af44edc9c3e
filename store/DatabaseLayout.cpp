/*
 * Gives the width of a field in a record from its type code; DatabaseFile bounds its checks and
 * copies with it.
 */
#include "store/DatabaseLayout.h"

#include "store/FieldInf.h"

namespace store::DatabaseLayout
{
    int fieldSize(int type, int maxLength)
    {
        switch (type)
        {
        case fieldtype::Byte:
        case fieldtype::Logical:
            return 1;
        case fieldtype::Short:
            return 2;
        case fieldtype::Integer:
        case fieldtype::Float:
        case fieldtype::Subroutine:
        case fieldtype::ByteSet:
        case fieldtype::Memo:
            return 4;
        case fieldtype::Long:
        case fieldtype::Double:
        case fieldtype::DateTime:
            return 8;
        // The one width taken from the descriptor, so the caller must check it first.
        case fieldtype::Text:
            return maxLength;
        default:
            return 0;
        }
    }
}
