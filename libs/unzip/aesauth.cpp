// The authentication code of AES-encrypted entries (extra field 0x9901, the ZIP format's AES
// encryption): PBKDF2-HMAC-SHA1 keys, HMAC-SHA1 over the encrypted data.
#include "aesauth.h"
#include "zipowners.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <cstring>
#include <memory>
#include <vector>

namespace svskin2 {
namespace {

constexpr size_t kAuthCodeSize = 10;
constexpr size_t kPasswordCheckSize = 2;
constexpr int kIterations = 1000;

struct MacFree {
    void operator()(EVP_MAC* m) const { EVP_MAC_free(m); }
};
struct MacCtxFree {
    void operator()(EVP_MAC_CTX* c) const { EVP_MAC_CTX_free(c); }
};

// Wipes the keys derived from the password on every way out of the check.
class WipedOnReturn {
public:
    WipedOnReturn(unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    ~WipedOnReturn() { OPENSSL_cleanse(m_data, m_size); }
    WipedOnReturn(const WipedOnReturn&) = delete;
    WipedOnReturn& operator=(const WipedOnReturn&) = delete;

private:
    unsigned char* m_data;
    size_t m_size;
};

size_t keySize(uint16_t method) {
    switch (method) {
    case ZIP_EM_AES_128: return 16;
    case ZIP_EM_AES_192: return 24;
    case ZIP_EM_AES_256: return 32;
    default: return 0;
    }
}

// Reads exactly `size` bytes; false at the end of the data or on an error.
bool readExactly(zip_file_t* file, unsigned char* to, size_t size) {
    while (size > 0) {
        const zip_int64_t n = zip_fread(file, to, size);
        if (n <= 0) return false;
        to += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

bool protectedByAuthCodeOnly(const zip_stat_t& st) {
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && keySize(st.encryption_method) != 0 && (st.valid & ZIP_STAT_CRC) &&
           st.crc == 0;
}

AuthResult checkAuthCode(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, const std::string& password) {
    const size_t keyLength = keySize(st.encryption_method);
    const size_t saltLength = keyLength / 2;  // 8, 12 or 16 bytes
    if (keyLength == 0 || !(st.valid & ZIP_STAT_COMP_SIZE) ||
        st.comp_size < saltLength + kPasswordCheckSize + kAuthCodeSize)
        return AuthResult::Unreadable;

    svskin::ZipEntryFile raw(zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED));
    if (!raw) return AuthResult::Unreadable;

    unsigned char salt[16];
    unsigned char check[kPasswordCheckSize];
    if (!readExactly(raw.get(), salt, saltLength) || !readExactly(raw.get(), check, sizeof check))
        return AuthResult::Unreadable;

    // Encryption key, authentication key, password check value, in this order.
    unsigned char keys[32 * 2 + kPasswordCheckSize];
    const WipedOnReturn wipeKeys(keys, sizeof keys);
    const size_t derived = 2 * keyLength + kPasswordCheckSize;
    if (!PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), salt, int(saltLength), kIterations, int(derived),
                                keys))
        return AuthResult::Unreadable;
    if (std::memcmp(keys + 2 * keyLength, check, kPasswordCheckSize) != 0) return AuthResult::WrongPassword;

    std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac) return AuthResult::Unreadable;
    std::unique_ptr<EVP_MAC_CTX, MacCtxFree> ctx(EVP_MAC_CTX_new(mac.get()));
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    if (!ctx || !EVP_MAC_init(ctx.get(), keys + keyLength, keyLength, params)) return AuthResult::Unreadable;

    // The data runs up to the last ten bytes, which are the code: hold them back while streaming.
    zip_uint64_t dataLeft = st.comp_size - saltLength - kPasswordCheckSize - kAuthCodeSize;
    std::vector<unsigned char> chunk(64 * 1024);
    while (dataLeft > 0) {
        const size_t want = size_t(dataLeft < chunk.size() ? dataLeft : chunk.size());
        if (!readExactly(raw.get(), chunk.data(), want)) return AuthResult::Unreadable;
        if (!EVP_MAC_update(ctx.get(), chunk.data(), want)) return AuthResult::Unreadable;
        dataLeft -= want;
    }
    unsigned char stored[kAuthCodeSize];
    if (!readExactly(raw.get(), stored, sizeof stored)) return AuthResult::Unreadable;

    unsigned char computed[EVP_MAX_MD_SIZE];
    size_t computedLength = 0;
    if (!EVP_MAC_final(ctx.get(), computed, &computedLength, sizeof computed) || computedLength < kAuthCodeSize)
        return AuthResult::Unreadable;
    return CRYPTO_memcmp(computed, stored, kAuthCodeSize) == 0 ? AuthResult::Good : AuthResult::Mismatch;
}

}  // namespace svskin2
