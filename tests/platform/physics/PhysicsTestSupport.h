/*
 * Supplies the shared scene-building and recording tools of the physics tests. The fixture owns a
 * World, fills it with named boxes and advances it by a count of steps, while ContactLog, attached
 * to an object, turns callbacks into strings that a test can compare as a list. The references
 * handed out point to objects inside that World, so they must not be used after the object is
 * destroyed.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace platform::testing {

/// A world on a clock of its own, stepped one physics step per frame.
struct PhysicsFixture : ::testing::Test {
    // Declared before world, whose clock reads it: members are initialised in this order and
    // destroyed in reverse, so the clock never reads a dead value.
    double now = 0.0;
    World world{[this] { return now; }};

    PhysicsWorld& Physics() { return world.GetService<PhysicsWorld>(); }

    void Steps(int count) {
        // Each frame is exactly one physics step long, which lets tests count in steps.
        for (int i = 0; i < count; ++i) world.Step(Time::PHYSICS_STEP);
    }

    SceneObject& Object(const std::string& name, const Vec3& position) {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }

    BoxCollider& StaticBox(const std::string& name, const Vec3& position, const Vec3& size) {
        // Without a Rigidbody the box stays where it is put. The size is the full edge length,
        // centred on the position.
        auto& box = Object(name, position).AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    /// A 40 m square slab whose top face is y = 0.
    BoxCollider& Ground() { return StaticBox("Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}); }

    // The default mass of 1 makes an impulse equal in number to the change in speed it causes.
    Rigidbody& DynamicBox(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.f), float mass = 1.f) {
        SceneObject& object = Object(name, position);
        auto& body = object.AddComponent<Rigidbody>();
        body.SetMass(mass);
        object.AddComponent<BoxCollider>().SetSize(size);
        return body;
    }
};

/// Writes every contact and trigger call it hears as "<kind>:<other object>".
class ContactLog : public Component, public ContactListener {
public:
    std::vector<std::string> calls;
    // Copies of the contacts, kept for checks after the steps. The bodies and colliders they point
    // to must still exist when read.
    std::vector<Contact> enters;

    void OnContactEnter(const Contact& contact) override {
        calls.push_back("enter:" + OtherName(contact));
        enters.push_back(contact);
    }
    void OnContactStay(const Contact& contact) override { calls.push_back("stay:" + OtherName(contact)); }
    void OnContactExit(const Contact& contact) override { calls.push_back("exit:" + OtherName(contact)); }
    void OnTriggerEnter(Collider& other) override { calls.push_back("trigger-enter:" + other.Owner().Name()); }
    void OnTriggerExit(Collider& other) override { calls.push_back("trigger-exit:" + other.Owner().Name()); }

    /// The calls with repeats of the same call folded into one.
    std::vector<std::string> Folded() const {
        // Only neighbouring repeats merge: enter, stay, stay, exit, enter becomes enter, stay,
        // exit, enter. Stays that alternate between two objects are all kept.
        std::vector<std::string> folded;
        for (const std::string& call : calls)
            if (folded.empty() || folded.back() != call) folded.push_back(call);
        return folded;
    }

private:
    static std::string OtherName(const Contact& contact) { return contact.otherCollider ? contact.otherCollider->Owner().Name() : "?"; }
};

// Inline, so that several test sources can include this header without defining the function
// twice.
inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace platform::testing
