/*
 * Gives the password in force: the environment variable's bytes whenever it is set, else the
 * built-in default.
 */
#include "store/DatabaseKey.h"

#include <QtGlobal>

namespace DatabaseKey {

namespace {

constexpr char kDefaultPassword[] = "Wq4#N]8Lz]TmRcvY7pK2";
constexpr char kPasswordVariable[] = "MARSHVEIL_DB_PASSWORD";

} // namespace

QByteArray password()
{
    if (qEnvironmentVariableIsSet(kPasswordVariable))
        return qgetenv(kPasswordVariable);
    return QByteArray(kDefaultPassword);
}

} // namespace DatabaseKey
