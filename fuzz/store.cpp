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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return StoreFuzz::testOne(data, size,
                              [](const QString &folder) { return DataBase::unencrypted(folder); });
}
