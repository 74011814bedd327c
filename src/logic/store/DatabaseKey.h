// The password of info.mvd: the SQLCipher store's key is derived from it
// (store/sqlite/CipherKey), and a Jet file's database password must be the
// same.
//
// The password is a setting: its default is built in once, here, and the
// environment variable MARSHVEIL_DB_PASSWORD replaces it when set. It is
// never shown, logged or put in a status text.
#pragma once

#include <QByteArray>

namespace DatabaseKey {

// The password in force: MARSHVEIL_DB_PASSWORD when set, else the default.
QByteArray password();

} // namespace DatabaseKey
