/*
 * Checks that typed values written to a JSON preferences file come back exactly, and that bad
 * files and failed saves lose nothing. A store loads its file when it is constructed, and changes
 * stay in memory, marked by Dirty, until Save succeeds. The tests therefore save with one store
 * and read with another on the same path. A file that cannot be understood is moved aside and the
 * store starts empty.
 */
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/storage/LogCapture.h"
#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

using testing::LogCapture;
using testing::ReadRaw;
using testing::TemporaryFolder;
using testing::WriteRaw;

class KeyValueStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_ / "prefs.json"; }

    // Returns an empty path when there is no damaged copy and also when there are several, so one
    // emptiness check in the test covers both.
    std::filesystem::path OnlyDamagedCopy() const {
        std::vector<std::filesystem::path> found;
        for (const auto& name : folder_.Names()) {
            if (name.starts_with("prefs.json.damaged-")) found.push_back(folder_ / name);
        }
        return found.size() == 1 ? found[0] : std::filesystem::path();
    }

    TemporaryFolder folder_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAReopenWithTheirTypes) {
    {
        // The inner scope ends this store before the next one is built, so the values read below
        // must come from the file.
        KeyValueStore store(File());
        store.SetInt("laps", -7);
        store.SetInt("best", std::numeric_limits<int>::max());
        store.SetFloat("volume", 0.1f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        // JSON has no number for NaN or infinity, so these two need a form of their own in the
        // file.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("far", -std::numeric_limits<float>::infinity());
        store.SetString("name", "Żaneta \"Quick\" \\ O'Hara\n");
        store.SetString("", "empty key");
        EXPECT_TRUE(store.Dirty());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.Dirty());
    }
    const KeyValueStore store(File());
    EXPECT_EQ(store.GetInt("laps"), -7);
    EXPECT_EQ(store.GetInt("best"), std::numeric_limits<int>::max());
    // Compared exactly, so the text in the file must carry enough digits to rebuild the same
    // float.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // NaN is not equal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("far"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetString("name"), "Żaneta \"Quick\" \\ O'Hara\n");
    EXPECT_EQ(store.GetString(""), "empty key");
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    KeyValueStore store(File());
    store.SetInt("setting", 3);
    EXPECT_EQ(store.GetFloat("setting", 9.5f), 9.5f);
    EXPECT_EQ(store.GetString("setting", "none"), "none");
    // Setting a string under the same key replaces the integer, which is why GetInt then falls
    // back to its default of -1.
    store.SetString("setting", "three");
    EXPECT_EQ(store.GetInt("setting", -1), -1);
    EXPECT_EQ(store.GetString("setting"), "three");
    EXPECT_EQ(store.GetInt("absent", 42), 42);
}

TEST_F(KeyValueStoreTest, DeletionsAreSavedToo) {
    {
        KeyValueStore store(File());
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        ASSERT_TRUE(store.Save());
        // Deleted after a first save, so the second save must remove the key from a file that
        // already holds it.
        store.DeleteKey("drop");
        store.DeleteKey("never there");
        ASSERT_TRUE(store.Save());
    }
    {
        KeyValueStore store(File());
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        store.DeleteAll();
        EXPECT_TRUE(store.Dirty());
        ASSERT_TRUE(store.Save());
    }
    EXPECT_FALSE(KeyValueStore(File()).HasKey("keep"));
}

TEST_F(KeyValueStoreTest, ADamagedFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    // Each entry breaks a different rule. For instance, 3000000000 is a valid JSON number but
    // exceeds the largest 32-bit int, 2147483647, and the last entry needs its length of 10 to
    // keep the zero byte.
    const std::string damaged[] = {
        "{\"version\": 1, \"ints\": {\"laps\": 3",  // cut short
        "[1, 2, 3]",                                // not an object
        "{\"version\": 2, \"ints\": {}}",
        "{\"version\": \"1\", \"ints\": {}}",                                  // a layout this game does not know
        "{\"version\": 1, \"ints\": {\"laps\": \"three\"}}",                   // wrong type
        "{\"version\": 1, \"ints\": {\"laps\": 3000000000}}",                  // beyond an int
        "{\"version\": 1, \"ints\": {\"x\": 1}, \"strings\": {\"x\": \"\"}}",  // one key, two values
        std::string("\xff\xfe\0garbage", 10),
    };
    for (const auto& bytes : damaged) {
        WriteRaw(File(), bytes);
        // Must exist before the store, because the warning is logged while the store is being
        // constructed. A new capture in each round also starts the count at zero.
        LogCapture log;
        KeyValueStore store(File());
        EXPECT_FALSE(store.HasKey("laps")) << bytes;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << bytes;
        EXPECT_TRUE(log.Mentions("prefs.json")) << bytes;

        const auto aside = OnlyDamagedCopy();
        ASSERT_FALSE(aside.empty()) << bytes;
        EXPECT_EQ(ReadRaw(aside), bytes);

        // Saving after the damage must create a working file again and leave the copy put aside
        // unchanged.
        store.SetInt("laps", 5);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadRaw(aside), bytes);
        EXPECT_EQ(KeyValueStore(File()).GetInt("laps"), 5);
        // OnlyDamagedCopy accepts a single copy, so this one has to go before the next round.
        std::filesystem::remove(aside);
    }
}

TEST_F(KeyValueStoreTest, FailedSaveReportsAndKeepsTheValues) {
    // The folder named missing is never created, so the save has nowhere to write.
    KeyValueStore store(folder_ / "missing" / "prefs.json");
    store.SetInt("laps", 3);
    std::string error;
    EXPECT_FALSE(store.Save(error));
    EXPECT_NE(error.find("prefs.json"), std::string::npos) << error;
    // Still dirty after the failure, so the unsaved change is not forgotten and a later save can
    // try again.
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(store.GetInt("laps"), 3);
}

}  // namespace
}  // namespace platform
