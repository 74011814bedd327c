// A plain SQLite info.mvd from anyone, through the store's hardened
// connection without a key: what a crafted file meets once past SQLCipher's
// checks of each page (an encrypted file whose bytes are changed fails those
// checks at its first page, so mutating one tests little; see encrypted.cpp).
//
// The bytes, written as info.mvd, answer each of the program's statements;
// every row of every answer is read, each column in its text form. Beyond
// "no crash, no hang": the file is left as it was and no connection stays
// open.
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
    StoreFuzz::runStatements(DataBase::unencrypted(scratch->path()));
    StoreFuzz::checkUntouched(*scratch, path, input);
    return 0;
}
