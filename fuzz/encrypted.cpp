// An encrypted info.mvd from anyone, through the query runner as the program
// uses it (the 4 format tried first, then the 3 format, with the program's
// key). A changed byte fails SQLCipher's check of its page, so this target
// mostly tests that every such failure is an error; store.cpp goes past
// those checks with plain files. The same checks as there afterwards.
#include "storefuzz.h"

#include <cstdint>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> scratch;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    scratch = std::make_unique<QTemporaryDir>();
    if (!scratch->isValid())
        StoreFuzz::fail("no scratch folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = StoreFuzz::writeInfo(*scratch, input);
    StoreFuzz::runStatements(DataBase(scratch->path()));
    StoreFuzz::checkUntouched(*scratch, path, input);
    return 0;
}
