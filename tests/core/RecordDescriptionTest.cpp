// The saved and copied forms of records follow their field tables, so a table must list
// every field in declaration order.

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "ai/AICarsDrivers.h"
#include "ai/DriversSettings.h"
#include "ai/KALDOtherPlayers.h"
#include "core/Color32.h"
#include "core/VOQDriver.h"
#include "race/KALDLevelLoadVariables.h"
#include "vehicle/KALDControlAsigment.h"

namespace {

// What a walk over a record's field table finds, with offsets measured in bytes from the start of
// the record.
struct Table {
    std::vector<std::string> names;
    bool inOrder = true;
    std::vector<std::string> gaps;  ///< fields that do not start where the one before ends
    std::size_t end = 0;            ///< where the last listed field ends
};

// Rounds up to the next multiple of alignment by integer division: 5 with alignment 4 gives 8 / 4
// * 4 = 8, and 8 stays 8.
std::size_t AlignUp(std::size_t offset, std::size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// Measures where each listed public field lies in a real object and compares that with where it
// would lie if it directly followed the previous one. After a field that ends at 1, a float must
// start at 4; if it starts at 8, something between them is not listed.
template <class T>
Table TableOf() {
    Table table;
    const T record{};
    const char* base = reinterpret_cast<const char*>(&record);
    boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>([&](auto member) {
        const auto& field = record.*member.pointer;
        const std::size_t offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&field) - base);
        // Has to run before table.end moves on to this field. Once false, the flag stays false.
        table.inOrder = table.inOrder && (table.names.empty() || offset >= table.end);
        if (offset != AlignUp(table.end, alignof(std::decay_t<decltype(field)>))) table.gaps.emplace_back(member.name);
        table.end = offset + sizeof(field);
        table.names.emplace_back(member.name);
    });
    return table;
}

// A field the table misses leaves a hole in the layout the listed fields describe.
template <class T>
void ExpectComplete(const char* name, std::size_t fields) {
    const Table table = TableOf<T>();
    EXPECT_TRUE(table.inOrder) << name;
    // The count catches what the layout cannot: an unlisted bool between a bool and a float sits
    // in padding and moves no offset.
    EXPECT_EQ(table.names.size(), fields) << name;
    EXPECT_TRUE(table.gaps.empty()) << name << " lacks the field before " << (table.gaps.empty() ? "" : table.gaps.front());
    // A type's size is a multiple of its alignment, so the end of the last field, rounded up, must
    // give exactly sizeof(T).
    EXPECT_EQ(AlignUp(table.end, alignof(T)), sizeof(T)) << name << " lacks its last field";
}

}  // namespace

TEST(RecordDescription, TablesListEveryFieldInDeclarationOrder) {
    ExpectComplete<VOQDriver>("VOQDriver", 7);
    ExpectComplete<Color32>("Color32", 4);
    ExpectComplete<DriversSettings>("DriversSettings", 72);
    ExpectComplete<AICarsDrivers>("AICarsDrivers", 9);
    ExpectComplete<KALDOtherPlayers>("KALDOtherPlayers", 25);
    ExpectComplete<KALDControlAsigment>("KALDControlAsigment", 52);
    ExpectComplete<KALDControlAsigment::KALDAnalogueRawInputs>("KALDAnalogueRawInputs", 7);
    ExpectComplete<KALDLevelLoadVariables::KALDCarsPaths>("KALDCarsPaths", 5);
}

TEST(RecordDescription, TuningRangesComeInMinMaxPairsWithMinNotAboveMax) {
    const DriversSettings defaults;
    std::vector<std::string> singles;
    std::string pendingMin;
    float pendingValue = 0.f;
    boost::mp11::mp_for_each<boost::describe::describe_members<DriversSettings, boost::describe::mod_public>>([&](auto member) {
        const std::string name = member.name;
        // The lambda is instantiated for each member type, and if constexpr drops this branch for
        // those that are not float. A return inside it ends only the current member's turn.
        if constexpr (std::is_same_v<std::decay_t<decltype(defaults.*member.pointer)>, float>) {
            const float value = defaults.*member.pointer;
            // A second Min in a row fails this condition and falls through to the check below,
            // which reports it as not ending in Max.
            if (name.ends_with("Min") && pendingMin.empty()) {
                pendingMin = name;
                pendingValue = value;
                return;
            }
            if (!pendingMin.empty()) {
                EXPECT_TRUE(name.ends_with("Max")) << pendingMin << " is followed by " << name;
                EXPECT_EQ(name.substr(0, name.size() - 3), pendingMin.substr(0, pendingMin.size() - 3));
                EXPECT_LE(pendingValue, value) << name;
                pendingMin.clear();
                return;
            }
        }
        singles.push_back(name);
    });
    // A Min with no float after it would never reach the pair check, so it is caught here.
    EXPECT_TRUE(pendingMin.empty());
    // With 72 fields in the table, these two leave 70, which form 35 pairs.
    EXPECT_EQ(singles, (std::vector<std::string>{"subTrackChoosedMode", "LookAheadConst"}));
}
