#include "ledger/RecordCommands.h"

namespace ledger
{
    void DisableRecordCommands() {}
    void EnableRecordCommands() {}
}
