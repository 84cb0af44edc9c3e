#include "store/FundFile.h"

namespace store
{
    void OnFileSave() {}
    void OnFileSaveAs() {}
    void SaveFundFile() {}
}
