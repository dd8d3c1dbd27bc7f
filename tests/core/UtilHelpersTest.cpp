/*
 * Table-driven checks of four small helpers: enumeration names and descriptions, the next step of
 * a three-stage value, and the reading and comparing of version numbers. The enumeration tests
 * rely on a local type with a gap in its values and descriptions for only some of them, so each
 * fallback has a case.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/EnumHelpers.h"
#include "core/util/EnvironmentName.h"
#include "core/util/MathHelpers.h"
#include "core/util/VersioningHelpers.h"

using namespace VOQ::Util::Helpers;

namespace paddock {

// The jump from 2 to 7 leaves 5 without a name, and makes the number of values (4) differ from the
// highest value plus one (8).
enum class Surface { Clay = 0, Dust = 1, Slick = 2, Wet = 7 };
BOOST_DESCRIBE_ENUM(Surface, Clay, Dust, Slick, Wet)

}  // namespace paddock

// Must stand before the first use of the descriptions for this type, since a template cannot be
// specialised after it has been instantiated. Dust and Wet are left out so that they fall back to
// their names.
template <>
struct VOQ::Util::Helpers::EnumDescriptions<paddock::Surface> {
    static constexpr EnumDescription<paddock::Surface> TABLE[] = {{paddock::Surface::Clay, "Tacky Clay"},
                                                                  {paddock::Surface::Slick, "Dry Slick"}};
};

using paddock::Surface;

TEST(EnumHelpers, DescriptionsFallBackToNamesThenNumbers) {
    EXPECT_EQ(EnumHelpers::Description(Surface::Clay), "Tacky Clay");
    EXPECT_EQ(EnumHelpers::Description(Surface::Slick), "Dry Slick");
    EXPECT_EQ(EnumHelpers::Description(Surface::Dust), "Dust");
    EXPECT_EQ(EnumHelpers::Description(static_cast<Surface>(5)), "5");
    EXPECT_EQ(EnumHelpers::Description(VOQ::Util::EnvironmentName::QA), "QA");
}

TEST(EnumHelpers, FromStringIsExactOrNumeric) {
    struct Case {
        const char* text;
        Surface expected;
    } good[] = {{"Clay", Surface::Clay},        {"Wet", Surface::Wet},     {"2", Surface::Slick},
                {"5", static_cast<Surface>(5)}, {" Dust ", Surface::Dust}, {"+7", Surface::Wet}};
    for (const auto& c : good) EXPECT_EQ(EnumHelpers::FromString<Surface>(c.text), c.expected) << c.text;
    // Descriptions are not accepted as input, case matters, and trailing characters or a list of
    // names are errors.
    for (const char* bad : {"clay", "CLAY", "Tacky Clay", "", "Mud", "1x", "Clay,Dust"})
        EXPECT_THROW(EnumHelpers::FromString<Surface>(bad), std::invalid_argument) << bad;
}

TEST(EnumHelpers, LengthCountsDeclaredValues) {
    EXPECT_EQ(EnumHelpers::GetLength<Surface>(), 4);
    EXPECT_EQ(EnumHelpers::GetLength<VOQ::Util::EnvironmentName>(), 7);
    EXPECT_EQ(static_cast<int>(VOQ::Util::EnvironmentName::DevCustom3), 5);
}

TEST(MathHelpers, NextValueCyclesZeroHalfMax) {
    struct Case {
        // Half is a whole-number division, so 5 gives 2. Values below half go to half, the maximum
        // goes to 0, and the rest go to the maximum: 3 of 5 gives 5, as does 9. With a maximum of
        // 1, half is 0, so 0 goes straight to 1.
        int current, max, expected;
    } cases[] = {{0, 5, 2}, {2, 5, 5}, {5, 5, 0}, {3, 5, 5}, {1, 5, 2}, {0, 4, 2}, {2, 4, 4}, {0, 1, 1}, {0, 0, 0}, {9, 5, 5}};
    for (const auto& c : cases) EXPECT_EQ(MathHelpers::GetNextValue(c.current, c.max), c.expected) << c.current << " of " << c.max;
}

TEST(VersioningHelpers, ReadsThreeNumbers) {
    struct Case {
        // A wrong number of parts leaves all three numbers at 0. With three parts, an unreadable
        // one becomes 0 and the others are still read, so "1.a.3" fails with 1, 0, 3.
        const char* text;
        bool ok;
        VersioningHelpers::Numbers numbers;
    } cases[] = {
        {"1.2.3", true, {1, 2, 3}},    {"10.0.25", true, {10, 0, 25}}, {"1.2", false, {0, 0, 0}},
        {"1.2.3.4", false, {0, 0, 0}}, {"1.a.3", false, {1, 0, 3}},    {"1..3", false, {1, 0, 3}},
        {"", false, {0, 0, 0}},        {"-1.0.0", true, {-1, 0, 0}},   {"1.2.99999999999", false, {1, 2, 0}},
        {" 1.+2.3 ", true, {1, 2, 3}}, {"1.+-2.3", false, {1, 0, 3}},
    };
    for (const auto& c : cases) {
        // Starts from 7s to show that a failed read also overwrites the caller's numbers.
        VersioningHelpers::Numbers numbers{7, 7, 7};
        EXPECT_EQ(VersioningHelpers::GetVersionNumbers(c.text, numbers), c.ok) << c.text;
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
}

TEST(VersioningHelpers, NewerComparesMajorMinorPatch) {
    struct Case {
        VersioningHelpers::Numbers a, b;
        bool newer;
    } cases[] = {
        {{1, 10, 0}, {1, 9, 9}, true},  {{1, 2, 3}, {1, 2, 3}, false}, {{1, 9, 9}, {1, 10, 0}, false},
        {{2, 0, 0}, {1, 99, 99}, true}, {{1, 2, 4}, {1, 2, 3}, true},  {{0, 9, 9}, {1, 0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(VersioningHelpers::IsANewerVersionNumber(c.a, c.b), c.newer);
}
