/*
 * Checks that secrets saved through the credential store come back after a reopen, stay unreadable
 * in the raw file and outlive a failed save. Each test works in its own temporary folder with a
 * store file and the key file that seals it. Most tests fill and close a store with SaveSecrets,
 * then harm or inspect the two files as raw bytes and open them again. Damaged content is expected
 * to be moved aside while a usable store still comes back, but a key file with loose permissions
 * makes opening fail.
 */
#include "platform/storage/CredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/storage/ChildProcess.h"
#include "platform/storage/LogCapture.h"
#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

using testing::LogCapture;
using testing::ReadRaw;
using testing::TemporaryFolder;
using testing::WriteRaw;

const std::string SECRET = "refresh-token-7f3a9c";
// The explicit length of 11 keeps the zero bytes at both ends. Built from the bare literal, the
// string would stop at the first zero and be empty.
const std::string BINARY_SECRET("\0\x01\xff secret\0", 11);

class CredentialStoreTest : public ::testing::Test {
protected:
    std::filesystem::path StoreFile() const { return folder_ / CredentialStore::STORE_FILE_NAME; }
    std::filesystem::path KeyFile() const { return folder_ / CredentialStore::KEY_FILE_NAME; }

    // ASSERT needs a function that returns void, so this uses EXPECT: a failed open is recorded
    // and the null pointer still goes back to the caller.
    std::unique_ptr<CredentialStore> Open() {
        std::string error;
        auto store = CredentialStore::Open(StoreFile(), KeyFile(), error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Leaves two sealed values on disk, with the store closed again on return. A failed ASSERT
    // ends only this helper, not the test that called it.
    void SaveSecrets() {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        std::string error;
        ASSERT_TRUE(store->Set("token", SECRET, error)) << error;
        ASSERT_TRUE(store->Set("binary", BINARY_SECRET, error)) << error;
    }

    std::vector<std::string> DamagedCopies(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& name : folder_.Names()) {
            if (name.starts_with(prefix + ".damaged-")) found.push_back(name);
        }
        return found;
    }

    TemporaryFolder folder_;
    LogCapture log_;
};

TEST_F(CredentialStoreTest, SecretsSurviveAReopenAndNeverAppearInTheFile) {
    SaveSecrets();
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("token"), SECRET);
    EXPECT_EQ(store->Get("binary"), BINARY_SECRET);
    EXPECT_EQ(store->Get("absent"), std::nullopt);
    EXPECT_EQ(ReadRaw(StoreFile()).find(SECRET), std::string::npos);

    std::string error;
    ASSERT_TRUE(store->Erase("token", error)) << error;
    // Erasing a key that does not exist counts as success.
    EXPECT_TRUE(store->Erase("never there", error));
    // Opens a second store while the first is still alive, so the erase must already have reached
    // the file and not just memory.
    EXPECT_EQ(Open()->Get("token"), std::nullopt);
    EXPECT_EQ(Open()->Get("binary"), BINARY_SECRET);
}

TEST_F(CredentialStoreTest, KeyFileIsMadeOwnerOnlyOnFirstUse) {
    Open();
    struct stat info {};
    ASSERT_EQ(stat(KeyFile().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(CredentialStoreTest, EachSaveUsesAFreshNonce) {
    auto store = Open();
    std::string error;
    ASSERT_TRUE(store->Set("token", SECRET, error));
    const std::string first = ReadRaw(StoreFile());
    // Same key, name and value as before, so only a new nonce can make the file differ.
    ASSERT_TRUE(store->Set("token", SECRET, error));
    EXPECT_NE(ReadRaw(StoreFile()), first);
}

TEST_F(CredentialStoreTest, AKeyFileOthersCanReadIsRefused) {
    SaveSecrets();
    const std::string sealed = ReadRaw(StoreFile());
    // One mode each for group read, read by others and group write.
    for (const auto mode : {0640, 0604, 0620}) {
        chmod(KeyFile().c_str(), static_cast<mode_t>(mode));
        std::string error;
        EXPECT_EQ(CredentialStore::Open(StoreFile(), KeyFile(), error), nullptr) << std::oct << mode;
        EXPECT_NE(error.find(KeyFile().string()), std::string::npos) << error;
        EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
    }
    // A refusal must leave the store byte for byte as it was, so that restoring the permissions is
    // enough to get the secrets back.
    EXPECT_EQ(ReadRaw(StoreFile()), sealed);
    chmod(KeyFile().c_str(), 0600);
    EXPECT_EQ(Open()->Get("token"), SECRET);
}

// Flipping any single byte, the header, the nonce, the tag or the body, must be noticed.
TEST_F(CredentialStoreTest, TamperingIsDetectedAndTheStoreIsMovedAsideIntact) {
    SaveSecrets();
    const std::string sealed = ReadRaw(StoreFile());
    for (const std::size_t offset : {std::size_t{0}, std::size_t{10}, std::size_t{40}, sealed.size() - 1}) {
        // Each round starts from the same sealed bytes and the same key, so the one flipped bit is
        // the only reason to reject the file.
        std::string tampered = sealed;
        tampered[offset] = static_cast<char>(tampered[offset] ^ 0x01);
        WriteRaw(StoreFile(), tampered);

        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Get("token"), std::nullopt) << offset;
        const auto copies = DamagedCopies(CredentialStore::STORE_FILE_NAME);
        ASSERT_EQ(copies.size(), 1u) << offset;
        EXPECT_EQ(ReadRaw(folder_ / copies[0]), tampered);

        std::string error;
        // A later save writes a new store file and must not touch the copy that was put aside.
        ASSERT_TRUE(store->Set("token", "new", error)) << error;
        EXPECT_EQ(ReadRaw(folder_ / copies[0]), tampered);
        // Without this the next round would find two copies and fail the check for exactly one.
        std::filesystem::remove(folder_ / copies[0]);
    }
    EXPECT_FALSE(log_.Mentions(SECRET));
}

TEST_F(CredentialStoreTest, AStoreSealedUnderALostKeyIsMovedAside) {
    SaveSecrets();
    std::filesystem::remove(KeyFile());
    // Opening makes a new key, which cannot unseal the old file, so an empty store comes back.
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("token"), std::nullopt);
    EXPECT_EQ(DamagedCopies(CredentialStore::STORE_FILE_NAME).size(), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
}

TEST_F(CredentialStoreTest, ADamagedKeyFileIsMovedAsideAndReplaced) {
    SaveSecrets();
    // Half of the 32 bytes a key file holds, so its length alone gives the damage away.
    const std::string shortKey = ReadRaw(KeyFile()).substr(0, 16);
    WriteRaw(KeyFile(), shortKey);
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("token"), std::nullopt);
    const auto keyCopies = DamagedCopies(CredentialStore::KEY_FILE_NAME);
    ASSERT_EQ(keyCopies.size(), 1u);
    EXPECT_EQ(ReadRaw(folder_ / keyCopies[0]), shortKey);
    EXPECT_EQ(ReadRaw(KeyFile()).size(), 32u);
    // The replacement key cannot unseal the old store, so that file has to be moved aside too.
    EXPECT_EQ(DamagedCopies(CredentialStore::STORE_FILE_NAME).size(), 1u);
}

TEST_F(CredentialStoreTest, AFailedSaveKeepsTheOldValue) {
    SaveSecrets();
    // Runs in a child so that the file size limit does not reach the other tests. The report lists
    // the outcome, the value still held and the error, in that order.
    const std::string report = testing::RunInChild([&] {
        auto store = Open();
        testing::LimitFileSize(16);
        std::string error;
        const bool saved = store->Set("token", "replacement", error);
        return (saved ? "saved; " : "refused; ") + store->Get("token").value_or("(none)") + "; " + error;
    });
    EXPECT_TRUE(report.starts_with("refused; " + SECRET + "; ")) << report;
    EXPECT_EQ(report.find("replacement"), std::string::npos) << "the secret leaked into the error";
    // Opened by the parent, this shows that the old value is intact on disk and not only in the
    // child's memory.
    EXPECT_EQ(Open()->Get("token"), SECRET);
}

}  // namespace
}  // namespace platform
