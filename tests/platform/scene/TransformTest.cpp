/*
 * Checks world-space reads, writes and listener calls of Transform on a small object tree. The
 * fixture builds a turned and doubled parent with one child, and the tests grow the tree, move
 * parts of it and read the results back. Expected values are either worked out by hand or, in the
 * cache test, rebuilt from the local values along the parent chain. Listeners live on the stack
 * while the transforms live in the fixture's world, so they are taken off, or their object
 * destroyed, before a test ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace platform {
namespace {

using testing::SteppedWorld;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    // Compares by distance, so all three axes share one tolerance; a NaN in either vector fails
    // too, because its comparison is false.
    EXPECT_LT(math::Distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

struct MoveCounter : TransformListener {
    int moves = 0;
    void OnTransformChanged() override { ++moves; }
};

class Transforms : public ::testing::Test {
protected:
    SteppedWorld stepped;
    // Both references point into `stepped.world`, so `stepped` has to be declared, and thereby
    // built, before them.
    SceneObject& parent = stepped.world.CreateObject("parent");
    SceneObject& child = stepped.world.CreateObject("child", parent);

    void SetUp() override {
        // Turned a quarter to the right (left-handed, y up), doubled in size.
        parent.GetTransform().SetPosition(Vec3(10.f, 0.f, 0.f));
        parent.GetTransform().SetRotation(math::Euler(0.f, 90.f, 0.f));
        parent.GetTransform().SetLocalScale(Vec3(2.f));
        child.GetTransform().SetLocalPosition(Vec3(0.f, 0.f, 1.f));
    }
};

TEST_F(Transforms, WorldValuesComeThroughTheParentChain) {
    const Transform& t = child.GetTransform();
    ExpectNear(parent.GetTransform().Forward(), math::RIGHT);
    // The child's local (0, 0, 1) is doubled to (0, 0, 2), turned to (2, 0, 0) and moved by the
    // parent's 10, which gives x = 12.
    ExpectNear(t.Position(), Vec3(12.f, 0.f, 0.f));
    ExpectNear(t.LossyScale(), Vec3(2.f));
    ExpectNear(t.Forward(), math::RIGHT);
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(Vec3(1.f, 2.f, 3.f))), Vec3(1.f, 2.f, 3.f));
    // A direction is only turned and keeps its length, while a vector in the next check is scaled
    // as well, hence 2 along x.
    ExpectNear(parent.GetTransform().TransformDirection(math::FORWARD), math::RIGHT);
    ExpectNear(parent.GetTransform().TransformVector(math::FORWARD), Vec3(2.f, 0.f, 0.f));

    // Writing a world position stores a local one: the offset from the parent is (0, 4, 0), the
    // turn about y leaves it alone, and the scale of 2 halves it to (0, 2, 0).
    child.GetTransform().SetPosition(Vec3(10.f, 4.f, 0.f));
    ExpectNear(child.GetTransform().LocalPosition(), Vec3(0.f, 2.f, 0.f));
}

TEST_F(Transforms, AWriteReachesDescendantsAndTheirListenersAtOnce) {
    const Vec3 before = child.GetTransform().Position();  // fills the cached matrices
    MoveCounter counter;
    child.GetTransform().AddListener(&counter);
    parent.GetTransform().Translate(Vec3(0.f, 0.f, 3.f));  // along its own forward, which is world right
    EXPECT_EQ(counter.moves, 1);
    // The child moves by 3 and not 6, since the parent's own scale does not stretch its own
    // translation.
    ExpectNear(child.GetTransform().Position(), before + Vec3(3.f, 0.f, 0.f));

    parent.GetTransform().Translate(Vec3(0.f, 1.f, 0.f), true);
    EXPECT_EQ(counter.moves, 2);
    child.GetTransform().RemoveListener(&counter);
    parent.GetTransform().SetLocalScale(Vec3(1.f));
    EXPECT_EQ(counter.moves, 2);
}

// Moves skip branches without listeners, so a listener must be heard wherever it is
// moved to, and a branch that loses its listeners, or is destroyed, must stop counting.
TEST_F(Transforms, ListenersAreToldOfMovesAboveThemWhereverTheyAreMoved) {
    World& world = stepped.world;
    SceneObject& grandchild = world.CreateObject("grandchild", child);
    SceneObject& other = world.CreateObject("other");
    MoveCounter deep, near;
    grandchild.GetTransform().AddListener(&deep);
    const auto move = [](SceneObject& object) { object.GetTransform().Translate(Vec3(1.f, 0.f, 0.f)); };
    // How often the deep listener hears one move of `object`.
    const auto heard = [&](SceneObject& object) {
        // Takes the difference around the move alone, so calls caused by reparenting or earlier
        // moves do not disturb the count.
        const int before = deep.moves;
        move(object);
        return deep.moves - before;
    };

    EXPECT_EQ(heard(parent), 1);
    child.SetParent(&other);
    EXPECT_EQ(heard(parent), 0);
    EXPECT_EQ(heard(other), 1);
    child.SetParent(&parent);
    EXPECT_EQ(heard(parent), 1);

    // Taken off, put back twice (once counts), then its object destroyed.
    grandchild.GetTransform().RemoveListener(&deep);
    EXPECT_EQ(heard(parent), 0);
    grandchild.GetTransform().AddListener(&deep);
    grandchild.GetTransform().AddListener(&deep);
    EXPECT_EQ(heard(parent), 1);
    world.Destroy(grandchild);
    // A frame is run after Destroy so that the object is gone before the counts are read; `deep`
    // was never taken off by hand.
    stepped.Frames(1);
    child.GetTransform().AddListener(&near);
    // `near` sits on the branch that just lost `deep`, so one move must reach it once and `deep`
    // not at all.
    EXPECT_EQ(heard(parent), 0);
    EXPECT_EQ(near.moves, 1);
    child.GetTransform().RemoveListener(&near);
}

TEST_F(Transforms, KeptWorldValuesFollowEveryWriteAboveThem) {
    SceneObject& grandchild = stepped.world.CreateObject("grandchild", child);
    grandchild.GetTransform().SetLocalPosition(Vec3(1.f, 0.f, 0.f));
    grandchild.GetTransform().SetLocalRotation(math::Euler(30.f, 0.f, 0.f));
    SceneObject& other = stepped.world.CreateObject("other");
    other.GetTransform().SetPosition(Vec3(0.f, 5.f, 0.f));
    other.GetTransform().SetRotation(math::Euler(0.f, 0.f, 45.f));
    // What the chain of local values gives, worked out afresh.
    const auto expectChain = [&](const char* after) {
        SCOPED_TRACE(after);
        Mat4 matrix(1.f);
        Quat rotation(1.f, 0.f, 0.f, 0.f);
        std::vector<const Transform*> chain;
        // Inserting at the front leaves the topmost ancestor first, the order in which the
        // matrices must be multiplied.
        for (const SceneObject* at = &grandchild; at; at = at->Parent()) chain.insert(chain.begin(), &at->GetTransform());
        for (const Transform* t : chain) {
            matrix = matrix * math::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
            rotation = rotation * t->LocalRotation();
        }
        const Transform& t = grandchild.GetTransform();
        // The fourth column of the product holds the translation.
        ExpectNear(t.Position(), Vec3(matrix[3]));
        // Directions are held against the product of rotations alone, so the uneven scale written
        // later must not bend them.
        ExpectNear(t.Forward(), rotation * math::FORWARD);
        ExpectNear(t.Up(), rotation * math::UP);
        ExpectNear(t.InverseTransformPoint(Vec3(matrix * Vec4(1.f, 2.f, 3.f, 1.f))), Vec3(1.f, 2.f, 3.f));
    };
    expectChain("first reads");
    parent.GetTransform().SetRotation(math::Euler(10.f, -60.f, 5.f));
    expectChain("the top turned");
    // Two writes with no read between: the second finds the subtree already stale.
    child.GetTransform().SetLocalRotation(math::Euler(0.f, 0.f, 20.f));
    parent.GetTransform().SetLocalScale(Vec3(1.f, 3.f, 1.f));
    expectChain("two writes in a row");
    grandchild.SetParent(&other, false);
    // The chain is read anew at each call, so this holds whatever the move did to the local
    // values.
    expectChain("moved under another parent");
    other.GetTransform().Translate(Vec3(0.f, 1.f, 0.f));
    expectChain("the new parent moved");
}

TEST_F(Transforms, LookAtAndRotateAround) {
    auto& eye = stepped.world.CreateObject("eye").GetTransform();
    eye.LookAt(Vec3(0.f, 0.f, -5.f));
    ExpectNear(eye.Forward(), Vec3(0.f, 0.f, -1.f));
    eye.LookAt(eye.Position());  // no direction: unchanged
    ExpectNear(eye.Forward(), Vec3(0.f, 0.f, -1.f));

    eye.SetPosition(Vec3(1.f, 0.f, 0.f));
    eye.RotateAround(Vec3(0.f), math::UP, 90.f);
    // A quarter turn about up takes right to back, so (1, 0, 0) lands on (0, 0, -1); the facing
    // turns along with it, from back to left.
    ExpectNear(eye.Position(), Vec3(0.f, 0.f, -1.f));
    ExpectNear(eye.Forward(), Vec3(-1.f, 0.f, 0.f));
}

}  // namespace
}  // namespace platform
