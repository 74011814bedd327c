// The password of info.mvd and the key that opens it.
//
// The password is a setting: its default is built in once, here, and the
// environment variable MARSHVEIL_DB_PASSWORD replaces it when set. It is
// never shown, logged or put in a status text.
//
// Stretching a password into a key is slow on purpose (tens of milliseconds),
// and every query opens its own connection, so the key is derived once per
// process and each connection is opened with the raw key. The program and
// the data tool derive it the same way, so both open the same files.
#pragma once

#include <QByteArray>

namespace DatabaseKey {

// The password in force: MARSHVEIL_DB_PASSWORD when set, else the default.
QByteArray password();

// PBKDF2-HMAC-SHA256 of `password` with the program's fixed salt, as 64 hex
// digits. Remembered per process for the last password asked for.
QByteArray rawKeyHex(const QByteArray &password);

} // namespace DatabaseKey
