/*
 * Checks that one holder at a time can lock a data folder, and that the lock ends with Release,
 * with destruction or with the death of the process. Refusal is an ordinary false with an error
 * text, and the refused object can try again later.
 */
#include "platform/device/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

using testing::TemporaryFolder;

TEST(InstanceLock, ASecondHolderIsTurnedAwayUntilTheFirstLetsGo) {
    TemporaryFolder folder;
    std::string error;
    // Held by pointer so that the moved-from lock can be destroyed in the middle of the test.
    auto first = std::make_unique<InstanceLock>();
    ASSERT_TRUE(first->Acquire(folder.Path(), error)) << error;

    InstanceLock second;
    EXPECT_FALSE(second.Acquire(folder.Path(), error));
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(error, "Another copy of the game is already using " + folder.Path().string());

    InstanceLock moved = std::move(*first);
    // The source's destructor runs while the moved lock is still in use; it must find nothing left
    // to release.
    first.reset();
    EXPECT_TRUE(moved.Held());
    EXPECT_FALSE(second.Acquire(folder.Path(), error)) << "moving the lock must not drop it";

    moved.Release();
    EXPECT_TRUE(second.Acquire(folder.Path(), error)) << error;
    {
        InstanceLock other;
        TemporaryFolder otherFolder;
        EXPECT_TRUE(other.Acquire(otherFolder.Path(), error)) << "another folder is independent: " << error;
    }
}

TEST(InstanceLock, DestructionReleases) {
    TemporaryFolder folder;
    std::string error;
    {
        InstanceLock lock;
        ASSERT_TRUE(lock.Acquire(folder.Path(), error)) << error;
    }
    InstanceLock again;
    EXPECT_TRUE(again.Acquire(folder.Path(), error)) << error;
}

// A game that is killed holds the folder until it is gone, and no longer.
TEST(InstanceLock, AKilledHolderLeavesTheFolderFree) {
    TemporaryFolder folder;
    // The child writes one byte here once it has tried the lock. Without it the parent could get
    // to the folder first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock lock;
        std::string ignored;
        const char held = lock.Acquire(folder.Path(), ignored) ? 'y' : 'n';
        [[maybe_unused]] const auto written = write(ready[1], &held, 1);
        // The child must never leave this block, or it would run the rest of the test and its
        // destructors a second time. The loop is there because pause returns after a handled
        // signal.
        for (;;) pause();
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(held, 'y');

    InstanceLock lock;
    std::string error;
    EXPECT_FALSE(lock.Acquire(folder.Path(), error));
    // SIGKILL cannot be caught, so no destructor in the child gets to release the lock.
    kill(child, SIGKILL);
    int status = 0;
    // kill may return before the child is gone; waiting for its end makes sure that its files are
    // closed before the next attempt.
    waitpid(child, &status, 0);
    EXPECT_TRUE(lock.Acquire(folder.Path(), error)) << error;
}

TEST(InstanceLock, AMissingFolderIsAClearError) {
    TemporaryFolder folder;
    InstanceLock lock;
    std::string error;
    EXPECT_FALSE(lock.Acquire(folder / "absent", error));
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
