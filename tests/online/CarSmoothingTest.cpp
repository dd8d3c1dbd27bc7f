// The car state message and the smoothing of a remote car toward its predicted place.

#include "NetworkCarFixture.h"

#include <cmath>
#include <limits>

namespace {

using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

constexpr float EPS = 1e-4f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = EPS) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CarSmoothingSteerFold, GivesASignedSteerAngleWhicheverWayTheWheelIsMounted) {
    struct Case {
        float eulerY, sent;
    };
    // The pairs around 50 and 230 fix the edges of the range that is turned round: 49.9 is sent as
    // it is, 50 gives 50 - 180 = -130, 229.9 gives 49.9, and 230 is again sent unchanged. 350
    // becomes 350 - 360 = -10.
    for (const Case c : {Case{10.f, 10.f}, Case{200.f, 20.f}, Case{350.f, -10.f}, Case{230.f, 230.f}, Case{49.9f, 49.9f},
                         Case{50.f, -130.f}, Case{229.9f, 49.9f}, Case{0.f, 0.f}})
        EXPECT_FLOAT_EQ(CarSmoothing::FoldSteerAngle(c.eulerY), c.sent) << c.eulerY;
}

TEST(CarSmoothingPrediction, RunsTwiceTheLagAhead) {
    // Ping 0.1 s and a message 0.05 s old: 0.3 s of the last velocity past the last position.
    ExpectNear(CarSmoothing::PredictedPosition({1.f, 2.f, 3.f}, {10.f, 0.f, -20.f}, 0.1f, 0.05f), {4.f, 2.f, -3.f});
    // With no velocity the last position stands, however long the lag.
    ExpectNear(CarSmoothing::PredictedPosition({1.f, 2.f, 3.f}, {0.f, 0.f, 0.f}, 0.5f, 3.f), {1.f, 2.f, 3.f});
}

class CarSmoothingMessage : public NetworkCarFixture {};

TEST_F(CarSmoothingMessage, CarriesTheCarsStateInItsFixedLayout) {
    CarSmoothing& car = Car({5.f, 1.f, -7.f}, math::AngleAxis(30.f, math::UP));
    platform::CarKit& kit = Kit(car);
    // Both front wheels are turned to 350 degrees, which the message has to carry as -10. The
    // rolls 40 to 43 all differ, so two wheels swapped in the layout would show.
    kit.WheelObject(0)->GetTransform().SetLocalEulerAngles({40.f, 350.f, 0.f});
    kit.WheelObject(1)->GetTransform().SetLocalEulerAngles({41.f, 350.f, 0.f});
    kit.WheelObject(2)->GetTransform().SetLocalEulerAngles({42.f, 0.f, 0.f});
    kit.WheelObject(3)->GetTransform().SetLocalEulerAngles({43.f, 0.f, 0.f});
    // Each wheel gets its own values, which reveals whose are sent: the contact velocity of wheel
    // 0 alone, the downforce of wheels 0 and 2 (0.5 and 2.5), and the slip of all four.
    for (int wheel = 0; wheel < 4; ++wheel) {
        kit.Wheel(wheel).contactVelocity = {1.f + wheel, 2.f, 3.f};
        kit.Wheel(wheel).downforceRatio = 0.5f + wheel;
        kit.Wheel(wheel).combinedSlip = 0.1f * (wheel + 1);
    }
    kit.SetThrottle(0.75f);
    car.Owner().GetComponent<platform::Rigidbody>()->SetVelocity({12.f, 0.f, -4.f});

    const std::vector<std::uint8_t> message = car.GetMessage();
    ASSERT_EQ(message.size(), CarSmoothing::MESSAGE_BYTES);
    const Quat rotation = car.GetTransform().Rotation();
    // The order, counted from 0: position 0 to 2, rotation 3 to 6, front rolls 7 and 8, steer
    // angle 9, rear rolls 10 and 11, contact velocity 12 to 14, downforce 15 and 16, slips 17 to
    // 20, throttle 21, ping 22, velocity 23 to 25. The other tests index by these places, so a
    // change of layout has to be carried through to them.
    const std::array<float, 26> expected = {5.f,   1.f,  -7.f, rotation.x, rotation.y, rotation.z, rotation.w, 40.f, 41.f,
                                            -10.f, 42.f, 43.f, 1.f,        2.f,        3.f,        0.5f,       2.5f, 0.1f,
                                            0.2f,  0.3f, 0.4f, 0.75f,      0.f,        12.f,       0.f,        -4.f};
    for (int i = 0; i < 26; ++i) EXPECT_NEAR(FloatAt(message, i), expected[static_cast<std::size_t>(i)], 1e-3f) << "float " << i + 1;
}

TEST_F(CarSmoothingMessage, AReceivedStatePosesTheWheelsAndFillsTheKitsRecords) {
    CarSmoothing& car = RemoteCar({0.f, 0.f, 0.f});
    const Quat turned = math::AngleAxis(90.f, math::UP);
    ASSERT_TRUE(car.ParseMessage(Message({3.f, 0.f, 4.f,  turned.x, turned.y, turned.z, turned.w, 40.f, 41.f, -10.f, 42.f, 43.f, 6.f,
                                          0.f, 0.f, 0.8f, 1.2f,     0.1f,     0.2f,     0.3f,     0.4f, 0.6f, 0.12f, 7.f,  0.f,  1.f})));
    ExpectNear(car.PastPosition(), {3.f, 0.f, 4.f});
    EXPECT_NEAR(math::Angle(car.PastRotation(), turned), 0.f, 0.1f);
    ExpectNear(car.CurrentVelocity(), {7.f, 0.f, 1.f});
    EXPECT_FLOAT_EQ(car.AveragePing(), 0.12f);

    const platform::CarKit& kit = Kit(car);
    EXPECT_FLOAT_EQ(kit.Throttle(), 0.6f);
    const float rolls[] = {40.f, 41.f, 42.f, 43.f};
    for (int wheel = 0; wheel < 4; ++wheel) {
        const Vec3 euler = kit.WheelObject(wheel)->GetTransform().LocalEulerAngles();
        EXPECT_NEAR(euler.x, rolls[wheel], 1e-3f) << wheel;
        // The fronts steer 10 degrees left; the rears keep their heading.
        EXPECT_NEAR(math::DeltaAngle(0.f, euler.y), wheel < 2 ? -10.f : 0.f, 1e-3f) << wheel;
    }
    // Every wheel takes the front left wheel's motion; each axle its side's downforce.
    const float downforce[] = {0.8f, 0.8f, 1.2f, 1.2f};
    const float slips[] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int wheel = 0; wheel < 4; ++wheel) {
        const platform::WheelRecord& record = kit.Wheel(wheel);
        ExpectNear(record.contactVelocity, {6.f, 0.f, 0.f});
        EXPECT_FLOAT_EQ(record.downforceRatio, downforce[wheel]) << wheel;
        EXPECT_FLOAT_EQ(record.combinedSlip, slips[wheel]) << wheel;
        // Neither the grounded flag nor the hit point is among the 26 floats, so the receiving
        // side has to work them out from the ground under its own copy of the car, here at height
        // 0.
        EXPECT_TRUE(record.grounded) << wheel;
        EXPECT_NEAR(record.hitPoint.y, 0.f, 1e-3f) << wheel;
    }
    // Sliding sideways across the wheels' heading: the tyre effects see a slide there.
    EXPECT_GT(std::abs(kit.Wheel(2).slipAngle), 80.f);
}

TEST_F(CarSmoothingMessage, DropsWholeAMessageItCannotUse) {
    CarSmoothing& car = RemoteCar({1.f, 0.f, 1.f});
    const std::vector<std::uint8_t> good = StateAt({9.f, 0.f, 9.f}, {1.f, 0.f, 0.f});
    // One byte less and, below, one byte more than a message: the length has to match exactly.
    std::vector<std::uint8_t> shortOne(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> longOne = good;
    longOne.push_back(0);
    std::array<float, 26> floats{};
    // Makes the rotation a valid one, so that the NaN in the velocity is the only ground for
    // refusal. The infinite message is built the same way, with its fault in the position.
    floats[6] = 1.f;
    floats[24] = std::numeric_limits<float>::quiet_NaN();
    std::array<float, 26> infinite{};
    infinite[6] = 1.f;
    infinite[0] = std::numeric_limits<float>::infinity();
    // Four zeros are no rotation: a quaternion of length zero cannot be normalised.
    const std::array<float, 26> noRotation{};
    // Position and velocity are checked again after each refusal, because a message applied in
    // part before its bad float was found would leave one of them changed.
    for (const auto& bad : {shortOne, longOne, Message(floats), Message(infinite), Message(noRotation), std::vector<std::uint8_t>{}}) {
        EXPECT_FALSE(car.ParseMessage(bad)) << bad.size();
        ExpectNear(car.PastPosition(), {1.f, 0.f, 1.f});
        ExpectNear(car.CurrentVelocity(), {0.f, 0.f, 0.f});
    }
    // The message from which the short and the long one were made is accepted, so their length
    // alone was the reason for refusing them, and the refusals have not blocked the car.
    EXPECT_TRUE(car.ParseMessage(good));
    ExpectNear(car.PastPosition(), {9.f, 0.f, 9.f});
}

class CarSmoothingMotion : public NetworkCarFixture {};

TEST(CarSmoothingBlend, ClosesBySixAndFiveASecondAndReachesTheTargetFromASixthAndAFifthOfASecond) {
    struct Case {
        float frame, position, rotation;
    };
    // The blends are 6 x frame for position and 5 x frame for rotation, both held at 1. Without
    // that limit a frame of 1 s would give 6 and 5 and throw the car far past its target. At 1/6 s
    // the position has arrived while the rotation is still at 5/6.
    for (const Case c : {Case{0.f, 0.f, 0.f}, Case{0.05f, 0.3f, 0.25f}, Case{0.1f, 0.6f, 0.5f}, Case{1.f / 6.f, 1.f, 5.f / 6.f},
                         Case{0.2f, 1.f, 1.f}, Case{1.f, 1.f, 1.f}}) {
        EXPECT_NEAR(CarSmoothing::PositionBlend(c.frame), c.position, 1e-5f) << c.frame;
        EXPECT_NEAR(CarSmoothing::RotationBlend(c.frame), c.rotation, 1e-5f) << c.frame;
    }
}

TEST_F(CarSmoothingMotion, GlidesTowardWhereTheOwnersCarIsPredictedToBe) {
    CarSmoothing& car = RemoteCar({0.f, 0.f, 0.f});
    ASSERT_TRUE(car.ParseMessage(StateAt({10.f, 0.f, 0.f}, {0.f, 0.f, 0.f})));
    Frames(1, 0.05f);
    EXPECT_NEAR(car.GetTransform().Position().x, 3.f, 1e-3f);  // 0.05 s x 6: 30% of the way

    // A message 0.05 s old from a sender with ping 0.1 s, moving at 5 m/s: aimed 1.5 m ahead of it.
    ASSERT_TRUE(car.ParseMessage(StateAt({20.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, 0.1f)));
    Frames(1, 0.05f);
    EXPECT_NEAR(car.GetTransform().Position().x, 3.f + (21.5f - 3.f) * 0.3f, 1e-3f);
    // With no newer message the aim runs on with the message's age.
    Frames(1, 0.05f);
    // `x` is where the frame before left the car, 8.55. The message is now 0.1 s old, so the aim
    // is 2 x (0.1 + 0.1) x 5 = 2 m ahead of 20, at 22, and the car reaches 8.55 + 13.45 x 0.3 =
    // 12.585.
    const float x = 3.f + (21.5f - 3.f) * 0.3f;
    EXPECT_NEAR(car.GetTransform().Position().x, x + (22.f - x) * 0.3f, 1e-3f);
}

TEST_F(CarSmoothingMotion, TurnsTowardTheOwnersRotation) {
    CarSmoothing& car = RemoteCar({0.f, 0.f, 0.f});
    const Quat turned = math::AngleAxis(60.f, math::UP);
    const auto state = StateAt({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    std::array<float, 26> floats{};
    // Unpacks a ready state into floats so that only its rotation, places 3 to 6, needs replacing.
    for (int i = 0; i < 26; ++i) floats[static_cast<std::size_t>(i)] = FloatAt(state, i);
    floats[3] = turned.x, floats[4] = turned.y, floats[5] = turned.z, floats[6] = turned.w;
    ASSERT_TRUE(car.ParseMessage(Message(floats)));
    Frames(1, 0.05f);
    // The blend is 0.05 x 5 = 0.25. A quarter of 60 degrees is 15 along the arc, and about 14.7
    // when the quaternions are mixed in a straight line and normalised; the bounds admit both.
    const float turnedBy = math::Angle(math::Identity(), car.GetTransform().Rotation());
    EXPECT_GT(turnedBy, 13.f);  // a quarter of the way along the chord
    EXPECT_LT(turnedBy, 16.f);
    Frames(64);
    EXPECT_NEAR(math::Angle(car.GetTransform().Rotation(), turned), 0.f, 0.1f);
}

TEST_F(CarSmoothingMotion, RidesOnTheGroundItFindsAndKeepsItsHeightOverNone) {
    // A ledge 0.3 m up where the car is heading: a car predicted a little into it (as one on the
    // banking is) stands on its top instead of sinking in.
    Slab("Ledge", {50.f, 0.3f - 1.f, 0.f}, {10.f, 2.f, 10.f});
    // The slab is 2 m high with its centre at -0.7, so its top lies at 0.3. The car starts at
    // height 0 and is predicted there too, which is inside the slab.
    CarSmoothing& car = RemoteCar({50.f, 0.f, 0.f});
    ASSERT_TRUE(car.ParseMessage(StateAt({50.f, 0.f, 0.f}, {0.f, 0.f, 0.f})));
    Frames(1);
    EXPECT_NEAR(car.GetTransform().Position().y, 0.3f, 1e-3f);

    // With the ground more than 2 m below, the smoothed height stays.
    CarSmoothing& high = RemoteCar({0.f, 3.f, 200.f});
    ASSERT_TRUE(high.ParseMessage(StateAt({0.f, 5.f, 200.f}, {0.f, 0.f, 0.f})));
    Frames(1, 0.05f);
    // 30% of the way from 3 to 5 gives 3.6, with the ground too far down to count.
    EXPECT_NEAR(high.GetTransform().Position().y, 3.f + 2.f * 0.3f, 1e-3f) << "its own body is no ground";

    // Within 2 m the ground wins.
    CarSmoothing& low = RemoteCar({0.f, 1.5f, -200.f});
    ASSERT_TRUE(low.ParseMessage(StateAt({0.f, 1.5f, -200.f}, {0.f, 0.f, 0.f})));
    Frames(1);
    // The drop is not blended: a single frame takes the car from 1.5 all the way to the ground.
    EXPECT_NEAR(low.GetTransform().Position().y, 0.f, 1e-3f);
}

TEST_F(CarSmoothingMotion, ACarWhoseOwnerLeftStopsWhereItWasLastSeen) {
    CarSmoothing& car = RemoteCar({0.f, 0.f, 0.f});
    ASSERT_TRUE(car.ParseMessage(StateAt({10.f, 0.f, 0.f}, {30.f, 0.f, 0.f}, 0.2f)));
    // Without this call the copy would settle at least 2 x 0.2 x 30 = 12 m past the last position,
    // as the ping alone counts for that much.
    car.StopPrediction();
    Frames(64);
    EXPECT_NEAR(car.GetTransform().Position().x, 10.f, 1e-2f);
}

TEST_F(CarSmoothingMotion, ACarThatJumpsIsPutAtItsNewPlaceAtOnceWhileOrdinaryStatesGlide) {
    // The owner drives along x at 40 m/s; its next state comes after `gap` s at `next`.
    struct Case {
        const char* what;
        float gap;
        Vec3 next, velocity;
        bool snaps;
    };
    const Quat turned = math::AngleAxis(90.f, math::UP);
    // The first two states lie just where 40 m/s leads: 0.05 x 40 = 2 m and 0.4 x 40 = 16 m. The
    // third is 30 m off to the side. The fourth is back at the start after 3 s, by which time the
    // copy has run on toward 40 m ahead, so it has to jump although the owner's place is the same
    // as before.
    for (const Case c : {Case{"the next state", 0.05f, {2.f, 0.f, 0.f}, {40.f, 0.f, 0.f}, false},
                         Case{"states lost for a while", 0.4f, {16.f, 0.f, 0.f}, {40.f, 0.f, 0.f}, false},
                         Case{"put back on the track elsewhere", 0.05f, {2.f, 0.f, 30.f}, {0.f, 0.f, 0.f}, true},
                         Case{"its game stood still for seconds", 3.f, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, true}}) {
        CarSmoothing& car = RemoteCar({0.f, 0.f, 0.f});
        ASSERT_TRUE(car.ParseMessage(StateAt({0.f, 0.f, 0.f}, {40.f, 0.f, 0.f})));
        // Rounded, because 0.4 / 0.05 in floats may fall just below 8, and a plain cast would then
        // run one frame too few.
        Frames(static_cast<int>(std::lround(c.gap / 0.05f)), 0.05f);
        auto next = StateAt(c.next, c.velocity);
        const auto rotation = Message({0.f, 0.f, 0.f, turned.x, turned.y, turned.z, turned.w});
        // Bytes 12 to 27 hold the rotation: floats 3 to 6 at four bytes each.
        std::copy(rotation.begin() + 12, rotation.begin() + 28, next.begin() + 12);
        ASSERT_TRUE(car.ParseMessage(next));
        Frames(1, 0.05f);
        // The state is one 0.05 s frame old with no ping, so the aim is 2 x 0.05 = 0.1 s of
        // velocity ahead.
        const Vec3 target = c.next + c.velocity * 0.1f;
        // Comparing with `snaps` tests both directions: a car that jumps must be at the target
        // after one frame, and a car that glides must not be there yet.
        EXPECT_EQ(math::Distance(car.GetTransform().Position(), target) < 1e-3f, c.snaps) << c.what;
        EXPECT_EQ(math::Angle(car.GetTransform().Rotation(), turned) < 0.1f, c.snaps) << c.what;
        // Every case puts a new car at the origin, so the old one is removed, and a frame run,
        // before the next begins.
        world.Destroy(car.Owner());
        Frames(1);
    }
}

TEST_F(CarSmoothingMotion, AStateIsRunOnForHalfASecondAtMost) {
    // An owner whose states stop at 40 m/s: the copy waits 2 x 0.5 s x 40 m/s ahead, not across the county.
    CarSmoothing& car = RemoteCar({0.f, 0.f, 0.f});
    ASSERT_TRUE(car.ParseMessage(StateAt({0.f, 0.f, 0.f}, {40.f, 0.f, 0.f})));
    Frames(160);
    EXPECT_NEAR(car.GetTransform().Position().x, 40.f, 1e-2f);
}

TEST_F(CarSmoothingMotion, ACopyThatHeardFromItsOwnerBeforeItsSetUpStartsWhereTheOwnersCarIs) {
    // Starts as a live car, not as a remote copy, so that the message arrives while the smoothing
    // does not yet move it.
    CarSmoothing& car = Car({0.f, 0.f, 0.f});
    ASSERT_TRUE(car.ParseMessage(StateAt({50.f, 0.f, 10.f}, {0.f, 0.f, 0.f})));
    Frames(2);
    // From here the car is made a remote copy: its body no longer answers to forces, its kit
    // stops, and the smoothing takes over the position. The message parsed earlier must still
    // count, so the first frame afterwards has to put the car at x = 50 and not leave it near the
    // origin.
    car.Owner().GetComponent<platform::Rigidbody>()->SetIsKinematic(true);
    Kit(car).SetEnabled(false);
    car.SetShouldHandlePosition(true);
    Frames(1);
    ExpectNear(car.GetTransform().Position(), {50.f, 0.f, 10.f}, 1e-3f);
}

TEST_F(CarSmoothingMotion, LeavesACarThatIsStillALiveBodyToItsPhysics) {
    CarSmoothing& car = Car({0.f, 0.f, 0.f});
    std::vector<std::uint8_t> fullThrottle = StateAt({10.f, 0.f, 0.f}, {20.f, 0.f, 0.f});
    const auto one =
        Message({0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f});
    // Bytes 84 to 87 are float 21, the throttle, so the state now asks for full throttle besides a
    // new place and a velocity.
    std::copy(one.begin() + 84, one.begin() + 88, fullThrottle.begin() + 84);
    ASSERT_TRUE(car.ParseMessage(fullThrottle));
    // The message is accepted, yet the live car's own throttle stays untouched.
    EXPECT_EQ(Kit(car).Throttle(), 0.f);
    Frames(8);
    EXPECT_NEAR(car.GetTransform().Position().x, 0.f, 0.05f);
    EXPECT_NEAR(car.GetTransform().Position().z, 0.f, 0.05f);
}

}  // namespace
