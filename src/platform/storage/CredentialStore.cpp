/*
 * Keeps named secrets in memory and in one file encrypted with libsodium's secretbox under a key
 * from a separate file. Open reads or creates the key and then loads the store; a key of the wrong
 * size or an unreadable store is moved aside and replaced by a new start. Each change is made on a
 * copy of the map, sealed and written whole, and becomes current only after the write succeeds.
 * Temporary buffers and replaced maps are overwritten with zeros before release.
 */
#include "platform/storage/CredentialStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SodiumPrivate.h"

namespace platform {
namespace {

using Json = nlohmann::json;
using Key = std::array<unsigned char, 32>;
using Secrets = std::map<std::string, std::string, std::less<>>;

// Lets the Key type be handed to secretbox directly; a different size would make it read past the
// array.
static_assert(sizeof(Key) == crypto_secretbox_KEYBYTES);

// Marks the file as ours and leaves room for another layout later.
constexpr std::string_view MAGIC = "VSEALED1";
// The layout is 8 bytes of mark, 24 of nonce, then the cipher text, so the header takes 32 bytes.
constexpr std::size_t HEADER_SIZE = MAGIC.size() + crypto_secretbox_NONCEBYTES;

// Clears a copy of secret bytes when it goes out of scope.
struct Wiped {
    std::string bytes;
    // sodium_memzero is used because a plain memset just before the memory is freed may be
    // optimised away.
    ~Wiped() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The bytes are overwritten before the clear, which frees memory without erasing it. The names are
// not overwritten.
void WipeSecrets(Secrets& secrets) {
    for (auto& [name, secret] : secrets) sodium_memzero(secret.data(), secret.size());
    secrets.clear();
}

// Checks the open descriptor rather than the path, so the answer is about the very file that is
// read next.
bool CheckKeyFileIsPrivate(int fd, const std::filesystem::path& keyFile, std::string& error) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fmt::format("The key file {} is not a regular file", keyFile.string());
        return false;
    }
    if (info.st_uid != geteuid()) {
        error = fmt::format("The key file {} belongs to another user; remove it or give it to this user", keyFile.string());
        return false;
    }
    // No permission bit may be set for group or others: 0600 passes, while 0640 leaves 0040 and is
    // refused.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = fmt::format("The key file {} is open to other users (permissions {:04o}); make it private with: chmod 600 {}",
                            keyFile.string(), info.st_mode & 07777, keyFile.string());
        return false;
    }
    return true;
}

// A key file of the wrong size is damaged: it is kept aside and `found` stays false.
bool ReadKey(const std::filesystem::path& keyFile, Key& key, bool& found, std::string& error) {
    found = false;
    // O_NOFOLLOW makes the open fail when the key file itself is a symbolic link, and that is
    // reported as an error.
    const int fd = open(keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing key is no error: true with `found` false tells Open to create one.
        if (errno == ENOENT) return true;
        error = fmt::format("Cannot open the key file {}: {}", keyFile.string(), std::strerror(errno));
        return false;
    }
    if (!CheckKeyFileIsPrivate(fd, keyFile, error)) {
        close(fd);
        return false;
    }
    unsigned char extra = 0;
    // The file must hold exactly 32 bytes. The second read asks for a 33rd and has to meet the end
    // of the file.
    const bool exact = read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && read(fd, &extra, 1) == 0;
    close(fd);
    if (exact) {
        found = true;
        return true;
    }
    // A store sealed under the lost key cannot be opened with the new one, so Load will then move
    // that store aside as well.
    const std::filesystem::path aside = MoveAside(keyFile, error);
    if (aside.empty()) return false;
    Log::Warning(fmt::format("The key file {} is damaged; it was moved to {} and a new key is made", keyFile.string(), aside.string()));
    return true;
}

// The write creates the file as 0600, which is what CheckKeyFileIsPrivate demands at the next
// start.
bool CreateKey(const std::filesystem::path& keyFile, Key& key, std::string& error) {
    randombytes_buf(key.data(), key.size());
    // One game per data folder (InstanceLock), so no one else is making a key now.
    return WriteFileAtomically(keyFile, std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), error);
}

// Secrets are byte strings in CBOR, so any bytes survive, not only UTF-8.
bool Unseal(std::string_view sealed, const Key& key, Secrets& secrets) {
    // At least 48 bytes are needed, 32 of header and 16 of authentication tag; this also keeps the
    // subtractions below from wrapping. A file of 100 bytes has 68 of cipher text and 52 of plain
    // text.
    if (sealed.size() < HEADER_SIZE + crypto_secretbox_MACBYTES || !sealed.starts_with(MAGIC)) return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + MAGIC.size());
    const auto* cipher = reinterpret_cast<const unsigned char*>(sealed.data() + HEADER_SIZE);
    const std::size_t cipherSize = sealed.size() - HEADER_SIZE;
    Wiped plain{std::string(cipherSize - crypto_secretbox_MACBYTES, '\0')};
    // Checks the authentication tag before decrypting, so a wrong key or a changed byte in the
    // nonce or cipher text ends here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.bytes.data()), cipher, cipherSize, nonce, key.data()) != 0)
        return false;
    // The flags ask for the whole input to be used and for no exceptions. Malformed CBOR gives a
    // discarded value, which is not an object.
    const Json root = Json::from_cbor(plain.bytes, true, false);
    if (!root.is_object()) return false;
    for (const auto& [name, value] : root.items()) {
        // Entries before this one are already in `secrets`; Load wipes them when this returns
        // false.
        if (!value.is_binary()) return false;
        const auto& bytes = value.get_binary();
        secrets.emplace(name, std::string(bytes.begin(), bytes.end()));
    }
    return true;
}

std::string Seal(const Secrets& secrets, const Key& key) {
    Json root = Json::object();
    for (const auto& [name, secret] : secrets) root[name] = Json::binary(std::vector<std::uint8_t>(secret.begin(), secret.end()));
    std::vector<std::uint8_t> plain = Json::to_cbor(root);
    // The JSON tree holds its own copies of the secrets, which are cleared as soon as the CBOR
    // bytes exist.
    for (auto& [name, value] : root.items()) sodium_memzero(value.get_binary().data(), value.get_binary().size());

    std::string sealed(HEADER_SIZE + crypto_secretbox_MACBYTES + plain.size(), '\0');
    std::memcpy(sealed.data(), MAGIC.data(), MAGIC.size());
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + MAGIC.size());
    // Each save needs a fresh nonce, since using one twice under the same key would break the
    // encryption. It is stored in the clear because Unseal needs it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(sealed.data() + HEADER_SIZE), plain.data(), plain.size(), nonce, key.data());
    sodium_memzero(plain.data(), plain.size());
    return sealed;
}

}  // namespace

CredentialStore::CredentialStore(std::filesystem::path storeFile, const Key& key) : storeFile_(std::move(storeFile)), key_(key) {}

CredentialStore::~CredentialStore() {
    WipeSecrets(secrets_);
    sodium_memzero(key_.data(), key_.size());
}

// Returns null with a reason in `error` on failure. It clears stale temporaries first, so the
// caller must already own the folder.
std::unique_ptr<CredentialStore> CredentialStore::Open(const std::filesystem::path& storeFile, const std::filesystem::path& keyFile,
                                                       std::string& error) {
    detail::StartSodium();
    RemoveStaleTemporaries(keyFile);
    RemoveStaleTemporaries(storeFile);
    Key key{};
    bool found = false;
    // CreateKey runs only when reading succeeded and found no key, so a key file that is refused
    // is never overwritten.
    const bool ready = ReadKey(keyFile, key, found, error) && (found || CreateKey(keyFile, key, error));
    std::unique_ptr<CredentialStore> store(ready ? new CredentialStore(storeFile, key) : nullptr);
    // The store has its own copy by now, so this one is cleared whether or not opening succeeded.
    sodium_memzero(key.data(), key.size());
    if (store != nullptr && !store->Load(error)) store.reset();
    return store;
}

bool CredentialStore::Load(std::string& error) {
    // No file yet means a first start with an empty store.
    if (!FileExists(storeFile_)) return true;
    Wiped sealed;
    std::string problem;
    if (ReadFile(storeFile_, sealed.bytes, problem)) {
        if (Unseal(sealed.bytes, key_, secrets_)) return true;
        problem = "it cannot be opened with this device's key: it is damaged, altered or sealed under another key";
    }
    // Unseal may have added some entries before it failed, and the store must start empty.
    WipeSecrets(secrets_);
    // Saving over it would destroy secrets that might yet be recovered, so a
    // store that cannot be moved aside cannot be used at all.
    const std::filesystem::path aside = MoveAside(storeFile_, error);
    if (aside.empty()) return false;
    Log::Warning(fmt::format("The credential store {} is unreadable ({}); it was moved to {} and the store starts empty",
                             storeFile_.string(), problem, aside.string()));
    return true;
}

// Takes the map as an argument instead of using `secrets_`, so that Set and Erase can write a
// change before adopting it.
bool CredentialStore::Save(const Secrets& secrets, std::string& error) const {
    const Wiped sealed{Seal(secrets, key_)};
    return WriteFileAtomically(storeFile_, sealed.bytes, error);
}

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
    const auto found = secrets_.find(key);
    if (found == secrets_.end()) return std::nullopt;
    // The caller gets a copy, which later calls to Set or Erase do not affect.
    return found->second;
}

bool CredentialStore::Set(std::string_view key, std::string_view secret, std::string& error) {
    Secrets changed = secrets_;
    changed[std::string(key)] = std::string(secret);
    const bool saved = Save(changed, error);
    // After the swap `changed` holds the old map, and after a failed save the rejected one. The
    // wipe below fits both cases, and a failure leaves `secrets_` as it was.
    if (saved) std::swap(changed, secrets_);
    WipeSecrets(changed);
    return saved;
}

bool CredentialStore::Erase(std::string_view key, std::string& error) {
    // Erasing an unknown name succeeds without writing the file.
    if (secrets_.find(key) == secrets_.end()) return true;
    Secrets changed = secrets_;
    changed.erase(changed.find(key));
    const bool saved = Save(changed, error);
    if (saved) std::swap(changed, secrets_);
    WipeSecrets(changed);
    return saved;
}

}  // namespace platform
