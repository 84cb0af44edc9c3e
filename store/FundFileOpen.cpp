#include "store/FundFile.h"

namespace store
{
    void OpenFundFile() {}
}
