/*
 * Checks that a device's id is made once, kept in the credential store of its data folder and
 * handed back unchanged afterwards. Each helper call opens the store anew from the folder's files,
 * so a second call stands for a second run of the game.
 */
#include "platform/device/DeviceId.h"

#include <gtest/gtest.h>

#include "platform/storage/CredentialStore.h"
#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

using testing::TemporaryFolder;

// Reports a failed open with EXPECT, since ASSERT can only be used in a function returning void.
std::unique_ptr<CredentialStore> OpenStore(const TemporaryFolder& folder) {
    std::string error;
    auto store = CredentialStore::Open(folder / CredentialStore::STORE_FILE_NAME, folder / CredentialStore::KEY_FILE_NAME, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

std::string IdIn(const TemporaryFolder& folder) {
    std::string error;
    // The store is a temporary that closes at the end of this statement, so the next call can only
    // learn the id from disk.
    const std::string id = DeviceId::Get(*OpenStore(folder), error);
    EXPECT_FALSE(id.empty()) << error;
    return id;
}

TEST(DeviceId, Is64HexDigitsAndTheSameOnEveryRun) {
    TemporaryFolder folder;
    const std::string first = IdIn(folder);
    EXPECT_TRUE(DeviceId::IsValid(first)) << first;
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(IdIn(folder), first);
    EXPECT_EQ(OpenStore(folder)->Get(DeviceId::STORE_KEY), first);
}

TEST(DeviceId, EachDataFolderHasItsOwn) {
    TemporaryFolder one;
    TemporaryFolder two;
    EXPECT_NE(IdIn(one), IdIn(two));
}

TEST(DeviceId, AMalformedStoredIdIsReplaced) {
    TemporaryFolder folder;
    std::string error;
    // The length is right and only the digits are wrong, so a check of length alone would let this
    // one through.
    ASSERT_TRUE(OpenStore(folder)->Set(DeviceId::STORE_KEY, std::string(64, 'G'), error));
    const std::string id = IdIn(folder);
    EXPECT_TRUE(DeviceId::IsValid(id)) << id;
    // The same id again shows that the replacement was saved, not made afresh on each call.
    EXPECT_EQ(IdIn(folder), id);
}

TEST(DeviceId, ValidityIsExactlySixtyFourLowercaseHexDigits) {
    EXPECT_TRUE(DeviceId::IsValid(std::string(64, 'a')));
    EXPECT_TRUE(DeviceId::IsValid(std::string(32, '0') + std::string(32, 'f')));
    for (const std::string& bad :
         {std::string(), std::string(63, 'a'), std::string(65, 'a'), std::string(64, 'A'), std::string(63, 'a') + "g"})
        EXPECT_FALSE(DeviceId::IsValid(bad)) << bad;
}

}  // namespace
}  // namespace platform
