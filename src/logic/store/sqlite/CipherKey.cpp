/*
 * Stretches a password into SQLCipher's raw key with PBKDF2-HMAC-SHA256 and returns it as
 * upper-case hex, keeping the last result in a static so repeated calls with the same password
 * skip the slow derivation.
 */
#include "store/sqlite/CipherKey.h"

#include <openssl/evp.h>

namespace CipherKey {

namespace {

constexpr char kSalt[] = "Marshveil info.mvd";
constexpr int kIterations = 64000;
constexpr int kKeyBytes = 32;

struct Cache {
    QByteArray password;
    QByteArray key;
    bool valid = false;
};

} // namespace

QByteArray rawKeyHex(const QByteArray &password)
{
    static Cache cache;
    if (cache.valid && cache.password == password)
        return cache.key;

    unsigned char key[kKeyBytes];
    const auto *salt = reinterpret_cast<const unsigned char *>(kSalt);
    // The salt leaves out the string's terminating null; a failed derivation returns empty and
    // leaves the cache as it was.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), salt, int(sizeof kSalt - 1),
                          kIterations, EVP_sha256(), kKeyBytes, key)
        != 1)
        return {};
    cache.password = password;
    // 32 bytes give 64 hex digits, the length Connection::open requires.
    cache.key = QByteArray(reinterpret_cast<const char *>(key), kKeyBytes).toHex().toUpper();
    cache.valid = true;
    return cache.key;
}

} // namespace CipherKey
