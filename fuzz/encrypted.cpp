// An encrypted info.mvd from anyone, through the query runner as the program
// uses it (the 4 format tried first, then the 3 format, with the program's
// key). A changed byte fails SQLCipher's check of its page, so this target
// mostly tests that every such failure is an error; store.cpp goes past
// those checks with plain files. The same checks as there afterwards.
#include "storefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return StoreFuzz::testOne(data, size, [](const QString &folder) { return DataBase(folder); });
}
