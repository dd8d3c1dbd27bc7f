/*
 * Keeps one secret key in a file and derives keyed hashes from it, and makes random tokens and ids
 * and handles Base64 text. OpenIn loads the key, or creates it when the file does not exist, and
 * the Secrets it returns carries the key that Hash mixes into its result. The other public
 * functions use no key and start libsodium themselves, so they need no earlier OpenIn.
 */
#include "server/Secrets.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

void EnsureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("the crypto library could not start");
}

// Reads errno, so call it before anything else can overwrite the failed call's code.
std::string SystemError(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

// Succeeds only if the file holds exactly `size` bytes: an early end fails the loop, and the
// one-byte read after it must hit the end of the file.
bool ReadAll(int fd, unsigned char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    unsigned char extra = 0;
    return ::read(fd, &extra, 1) == 0;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Secrets Secrets::OpenIn(const std::filesystem::path& folder) {
    EnsureSodium();
    Secrets secrets;
    const std::filesystem::path file = folder / FILE_NAME;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing file leads to a new key. Any other open error throws, because replacing an
    // existing key would change the hash of every credential.
    if (fd < 0 && errno == ENOENT) {
        // Made under a temporary name and renamed, so a crash never leaves a short key behind.
        const std::filesystem::path temporary = folder / (std::string(FILE_NAME) + ".new");
        const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0) throw std::runtime_error(SystemError("cannot create", temporary));
        randombytes_buf(secrets.key_.data(), secrets.key_.size());
        // The data is flushed before the rename, so the final name is not given to bytes that may
        // not have reached the disk.
        const bool written = WriteAll(out, secrets.key_.data(), secrets.key_.size()) && ::fsync(out) == 0;
        ::close(out);
        if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) throw std::runtime_error(SystemError("cannot write", file));
        return secrets;
    }
    if (fd < 0) throw std::runtime_error(SystemError("cannot read", file));
    const bool read = ReadAll(fd, secrets.key_.data(), secrets.key_.size());
    ::close(fd);
    if (!read) throw std::runtime_error(file.string() + " does not hold a " + std::to_string(KEY_BYTES) + "-byte key");
    return secrets;
}

// The same credential and key give the same raw bytes, which may include zeros, so treat the
// result as binary.
std::string Secrets::Hash(std::string_view credential) const {
    std::string out(HASH_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(), reinterpret_cast<const unsigned char*>(credential.data()),
                       credential.size(), key_.data(), key_.size());
    return out;
}

std::string Secrets::ToBase64(std::string_view bytes) {
    EnsureSodium();
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    // The length counts a terminating zero: 5 bytes need 8 characters plus 1.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), variant);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

std::string Secrets::NewToken() {
    EnsureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(sizeof bytes, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, sizeof bytes, variant);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string Secrets::NewPlayerId() {
    std::string id = RandomHex(8);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

// Returns two lowercase digits per byte, so a count of 8 gives 16 characters.
std::string Secrets::RandomHex(std::size_t count) {
    EnsureSodium();
    std::vector<unsigned char> bytes(count);
    randombytes_buf(bytes.data(), bytes.size());
    std::string text(count * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
    text.pop_back();
    return text;
}

bool Secrets::IsBase64(std::string_view text) {
    EnsureSodium();
    // Room for the largest decoding: 10 characters give 9 bytes of space, and empty text still
    // gets 3.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    const int result =
        sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length, &end, sodium_base64_VARIANT_ORIGINAL);
    // Given an end pointer, the decoder stops at a foreign character without failing, so the end
    // must be checked too. Whitespace is skipped, and empty text passes.
    return result == 0 && end == text.data() + text.size();
}

}  // namespace server
