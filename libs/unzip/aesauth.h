// AES-encrypted entries (extra field 0x9901) checked by their authentication code rather than their CRC.
#pragma once
#include <zip.h>

#include <cstdint>
#include <string>

namespace svskin2 {

// Whether the entry is AES-encrypted and carries no CRC (vendor version AE-2 in extra field 0x9901):
// such an entry is protected by its authentication code alone, and libzip 1.7.3 reports a CRC error
// for it whatever its data. An AE-1 entry with a real CRC of 0 takes the same road, and is checked
// just as well by its authentication code.
bool protectedByAuthCodeOnly(const zip_stat_t& st);

enum class AuthResult { Good, WrongPassword, Mismatch, Unreadable };

// Reads the entry's stored bytes (salt, password check, encrypted data, authentication code), in
// chunks, and checks the code (HMAC-SHA1 under the key the password derives) against the data.
AuthResult checkAuthCode(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, const std::string& password);

}  // namespace svskin2
