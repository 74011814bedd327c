// The key that opens an SQLCipher store, derived from the password
// (store/DatabaseKey).
//
// Stretching a password into a key is slow on purpose (tens of milliseconds),
// and every query opens its own connection, so the key is derived once per
// process and each connection is opened with the raw key. The program and
// the data tool derive it the same way, so both open the same files.
#pragma once

#include <QByteArray>

namespace CipherKey {

// PBKDF2-HMAC-SHA256 of `password` with the program's fixed salt, as 64 hex
// digits. Remembered per process for the last password asked for.
QByteArray rawKeyHex(const QByteArray &password);

} // namespace CipherKey
