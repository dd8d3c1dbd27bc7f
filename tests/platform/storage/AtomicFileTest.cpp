/*
 * Checks that saving a file replaces it whole or leaves it alone, and that leftovers and damaged
 * copies are handled by name. Each test works in its own temporary folder and compares the bytes
 * and file names left there. Two tests use a child process: one to run under a file size limit,
 * the other to be killed during a save.
 */
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/storage/ChildProcess.h"
#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

using testing::LimitFileSize;
using testing::ReadRaw;
using testing::RunInChild;
using testing::TemporaryFolder;
using testing::WriteRaw;

// Recognises an unfinished save by the ".tmp-" in its name. The test that kills a save also uses
// this to tell when one has begun.
bool HasTemporary(const TemporaryFolder& folder) {
    for (const auto& name : folder.Names()) {
        if (name.find(".tmp-") != std::string::npos) return true;
    }
    return false;
}

TEST(AtomicFile, ReplacesContentOwnerOnlyAndLeavesNoTemporary) {
    TemporaryFolder folder;
    const auto path = folder / "save.json";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first", error)) << error;
    // The explicit length of 16 keeps the zero byte and what follows it: 6 + 1 + 9. Without it the
    // string would end after "second".
    ASSERT_TRUE(WriteFileAtomically(path, std::string("second\0with zero", 16), error)) << error;

    std::string bytes;
    ASSERT_TRUE(ReadFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, std::string("second\0with zero", 16));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.json"});
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask leaves only the permission bits; 0600 means the owner may read and write and nobody
    // else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFile, ReadingAMissingFileNamesIt) {
    TemporaryFolder folder;
    std::string bytes;
    std::string error;
    EXPECT_FALSE(ReadFile(folder / "absent.json", bytes, error));
    EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}

// A disk that fills up in the middle of a write.
TEST(AtomicFile, FailedWriteKeepsThePreviousFile) {
    TemporaryFolder folder;
    const auto path = folder / "save.json";
    const std::string previous = "previous content";
    WriteRaw(path, previous);

    const std::string report = RunInChild([&] {
        // The limit of 4096 bytes is far below the 1 MiB written, so the save fails partway. It
        // applies to the whole process, hence the child.
        LimitFileSize(4096);
        std::string error;
        const bool saved = WriteFileAtomically(path, std::string(1 << 20, 'x'), error);
        return (saved ? "saved: " : "refused: ") + error;
    });

    EXPECT_TRUE(report.starts_with("refused: ")) << report;
    EXPECT_NE(report.find("save.json"), std::string::npos) << report;
    // This is the system's own text for EFBIG, which shows that the cause reaches the caller.
    EXPECT_NE(report.find("File too large"), std::string::npos) << report;
    EXPECT_EQ(ReadRaw(path), previous);
    EXPECT_FALSE(HasTemporary(folder));
}

TEST(AtomicFile, WriteIntoAMissingFolderFailsClearly) {
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "save.json", "x", error));
    EXPECT_NE(error.find("missing/save.json"), std::string::npos) << error;
}

// A child saves large versions over and over and is killed while a temporary
// file exists. Whatever moment the kill lands, the file must be the previous one
// or one complete version, never a mixture or a truncation.
TEST(AtomicFile, KillDuringSaveLeavesACompleteFile) {
    TemporaryFolder folder;
    const auto path = folder / "save.bin";
    // Large enough, at 8 MiB, for a save to last long enough to be caught in progress.
    constexpr std::size_t VERSION_SIZE = 8 << 20;
    const std::string previous = "previous";
    WriteRaw(path, previous);

    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        // Each version is a single letter repeated, so a file made of two versions shows more than
        // one letter. The loop has no exit: the child never returns into the test runner and ends
        // only when killed.
        for (char version = 'a';; version = version == 'z' ? 'a' : static_cast<char>(version + 1))
            WriteFileAtomically(path, std::string(VERSION_SIZE, version), error);
    }
    ASSERT_GT(child, 0);
    // Kill as soon as a save is visibly under way, by a temporary file or by the
    // target itself changing (which a writer that is not atomic would show).
    std::error_code ignored;
    // The old content is 8 bytes, so any other size means a save has finished. If the size cannot
    // be read, file_size returns its error value, which also differs from 8.
    const auto underway = [&] { return HasTemporary(folder) || std::filesystem::file_size(path, ignored) != previous.size(); };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!underway() && std::chrono::steady_clock::now() < giveUp) sched_yield();
    const bool sawSave = underway();
    kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before the assertion below, so a failed test leaves no process behind
    // still writing.
    waitpid(child, &status, 0);
    ASSERT_TRUE(sawSave);

    const std::string bytes = ReadRaw(path);
    // Finding the old content is a valid result too: the kill may land before the first save is
    // finished.
    if (bytes != previous) {
        ASSERT_EQ(bytes.size(), VERSION_SIZE);
        EXPECT_EQ(bytes.find_first_not_of(bytes[0]), std::string::npos) << "the file mixes two versions";
    }
    // The killed child may have left a temporary file that it had no chance to remove, so the
    // cleanup runs before the folder is listed.
    RemoveStaleTemporaries(path);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.bin"});
}

TEST(AtomicFile, MoveAsideKeepsEveryDamagedCopy) {
    TemporaryFolder folder;
    const auto path = folder / "prefs.json";
    std::string error;
    WriteRaw(path, "first damage");
    const auto first = MoveAside(path, error);
    WriteRaw(path, "second damage");
    // A second damaged file with the same name must get a name of its own, or it would overwrite
    // the first copy.
    const auto second = MoveAside(path, error);

    ASSERT_FALSE(first.empty()) << error;
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.filename().string().starts_with("prefs.json.damaged-")) << first;
    EXPECT_EQ(ReadRaw(first), "first damage");
    EXPECT_EQ(ReadRaw(second), "second damage");
    EXPECT_FALSE(FileExists(path));

    // The file has already been moved, so there is nothing left to set aside: the result is an
    // empty path and an error naming the file.
    EXPECT_TRUE(MoveAside(path, error).empty());
    EXPECT_NE(error.find("prefs.json"), std::string::npos) << error;
}

TEST(AtomicFile, RemoveStaleTemporariesTouchesOnlyThatFilesTemporaries) {
    TemporaryFolder folder;
    // Of these five only the two a.json.tmp- names may go. The file itself, its damaged copy and
    // the temporary of b.json have to stay.
    for (const char* name : {"a.json", "a.json.tmp-0123", "a.json.tmp-4567", "b.json.tmp-0123", "a.json.damaged-1"})
        WriteRaw(folder / name, "x");
    RemoveStaleTemporaries(folder / "a.json");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.json", "a.json.damaged-1", "b.json.tmp-0123"}));
}

}  // namespace
}  // namespace platform
