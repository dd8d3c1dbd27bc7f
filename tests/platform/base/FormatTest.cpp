/*
 * Pins down the text that Format produces from numbered items, with .NET-style alignment, number
 * formats and date patterns. Most tests build a table of labelled cases, each holding the text
 * already formatted and the text expected, and hand it to Check, which compares them all. The
 * remaining tests cover independence from the process locale and the DateTime values that the date
 * patterns print.
 */
#include "platform/base/Format.h"

#include <clocale>
#include <cstdint>
#include <locale>
#include <vector>

#include <gtest/gtest.h>

using platform::DateTime;
using platform::Format;

namespace {

// One row of a table; `what` names the row when it fails, as all rows share one EXPECT line.
struct Case {
    const char* what;
    std::string actual;
    std::string expected;
};

void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

}  // namespace

TEST(Format, ItemsBracesAndAlignment) {
    // Doubled braces stand for one literal brace. A positive width pads on the left and a negative
    // one on the right, and a width smaller than the text never cuts it.
    Check({
        {"plain text", Format("no items"), "no items"},
        {"repeated and reordered", Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {"literal braces", Format("{{{0}}}", 5), "{5}"},
        {"doubled braces alone", Format("}}{{"), "}{"},
        {"right aligned", Format("[{0,5}]", 42), "[   42]"},
        {"left aligned", Format("[{0,-5}]", 42), "[42   ]"},
        {"alignment with format", Format("[{0,6:0.0}]", 3.14159), "[   3.1]"},
        {"alignment shorter than text", Format("[{0,1}]", "long"), "[long]"},
        {"spaces around the index", Format("{ 0 }", 1), "1"},
    });
}

TEST(Format, MalformedItemsInsertNothingAndTheRestGoesOn) {
    // A bad item vanishes while the text around it stays, and nothing is thrown. An item ends at
    // the first closing brace, so "{0{1}" is a single malformed item; one that is never closed
    // takes the rest of the pattern with it.
    Check({
        {"missing argument", Format("a{1}b", 7), "ab"},
        {"no arguments at all", Format("x{0}y"), "xy"},
        {"not a number", Format("a{x}b{0}", 1), "ab1"},
        {"negative index", Format("a{-1}b", 1), "ab"},
        {"empty item", Format("a{}b", 1), "ab"},
        {"bad alignment", Format("a{0,x}b", 1), "ab"},
        {"absurd alignment", Format("a{0,1000000}b", 1), "ab"},
        {"unknown standard letter", Format("a{0:Z2}b", 1), "ab"},
        {"unclosed item", Format("a{0", 1), "a"},
        {"lone closing brace kept", Format("a}b"), "a}b"},
        {"nested brace", Format("a{0{1}b", 1, 2), "ab"},
    });
}

TEST(Format, ArgumentsAreNeverReadAsPatterns) {
    // Inserted text is not scanned again, so braces inside an argument come out as they are, even
    // doubled ones. Number formats have no effect on strings.
    Check({
        {"string with an item", Format("{0}", "{0}{1}"), "{0}{1}"},
        {"string with braces", Format("<{0}>", std::string("{{x}}")), "<{{x}}>"},
        {"string ignores its format", Format("{0:0.00}", "text"), "text"},
    });
}

TEST(Format, DefaultTextOfEachKind) {
    // Numbers print with the fewest digits that read back to the same value in their own type:
    // 0.1f gives 0.1, where widening it to double first would give 0.10000000149011612. NaN and
    // the infinities print as words whatever the format says.
    Check({
        {"int", Format("{0}", -12), "-12"},
        {"int64 max", Format("{0}", INT64_MAX), "9223372036854775807"},
        {"uint64 max", Format("{0}", UINT64_MAX), "18446744073709551615"},
        {"float shortest", Format("{0}", 0.1f), "0.1"},
        {"double shortest", Format("{0}", 0.1), "0.1"},
        {"double needing all digits", Format("{0}", 0.30000000000000004), "0.30000000000000004"},
        {"whole float", Format("{0}", 3.f), "3"},
        {"large float", Format("{0}", 1e20f), "1E+20"},
        {"tiny double", Format("{0}", 1e-7), "1E-07"},
        {"not a number", Format("{0}", std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {"infinity", Format("{0:0.00}", -std::numeric_limits<double>::infinity()), "-Infinity"},
        {"true", Format("{0}", true), "True"},
        {"false", Format("{0}", false), "False"},
        {"char", Format("{0}", 'x'), "x"},
        {"string view", Format("{0}", std::string_view("sv")), "sv"},
    });
}

TEST(Format, CustomNumberFormats) {
    // Rounding works on the shortest decimal text, not on the binary value, and halves go away
    // from zero. 2.675 is stored slightly below that, yet reads as 2.675 and so gives 2.68. A
    // result that rounds to zero loses its minus sign. A comma just before the point divides by
    // 1000: 12345 becomes 12.345, shown as 12.3. Digits fill the placeholders from the right, so
    // 1234 in 00-00 splits into 12 and 34. Semicolons separate the forms for positive, negative
    // and zero values.
    Check({
        {"fixed three", Format("{0:0.000}", 1.5f), "1.500"},
        {"fixed rounds", Format("{0:0.00}", 2.345678), "2.35"},
        {"fixed on an int", Format("{0:0.00}", 7), "7.00"},
        {"optional decimals", Format("{0:0.###}", 1.5), "1.5"},
        {"optional decimals all gone", Format("{0:0.##}", 2.0), "2"},
        {"mixed decimals", Format("{0:0.0#}", 1.0), "1.0"},
        {"zero padded", Format("{0:00}", 7), "07"},
        {"zero pad wider number", Format("{0:00}", 123), "123"},
        {"zero padded float rounds", Format("{0:00}", 6.6f), "07"},
        {"half rounds away from zero", Format("{0:0}", 2.5), "3"},
        {"negative half", Format("{0:0}", -2.5), "-3"},
        {"exact tie in decimals", Format("{0:0.00}", 0.125), "0.13"},
        {"rounds the value as it reads", Format("{0:0.00}", 2.675), "2.68"},
        {"float rounds as it reads", Format("{0:0.000}", 1.0005f), "1.001"},
        {"float keeps its own digits", Format("{0:0.00}", 123456.79f), "123456.79"},
        {"tiny value", Format("{0:0.000}", 1e-7), "0.000"},
        {"tiny value shown", Format("{0:0.0000000}", 1.5e-7), "0.0000002"},
        {"grouped", Format("{0:#,0}", 1234567), "1,234,567"},
        {"grouped with decimals", Format("{0:#,0.00}", -1234.5), "-1,234.50"},
        {"grouped small", Format("{0:#,0}", 12), "12"},
        {"hash of zero", Format("[{0:#}]", 0), "[]"},
        {"hash decimals of a fraction", Format("{0:#.##}", 0.5), ".5"},
        {"negative that rounds to zero", Format("{0:0.00}", -0.001), "0.00"},
        {"carry through nines", Format("{0:0.00}", 9.999), "10.00"},
        {"percent", Format("{0:0.0%}", 0.256), "25.6%"},
        {"thousands scaling", Format("{0:0,.0}", 12345), "12.3"},
        {"literals between digits", Format("{0:00-00}", 1234), "12-34"},
        {"quoted literal", Format("{0:0' km'}", 12), "12 km"},
        {"escaped character", Format("{0:0\\#}", 5), "5#"},
        {"sections negative", Format("{0:0;(0)}", -5), "(5)"},
        {"sections zero", Format("{0:0;(0);zero}", 0), "zero"},
        {"sections positive", Format("{0:0;(0);zero}", 3), "3"},
        {"large double", Format("{0:0}", 1e21), "1000000000000000000000"},
    });
}

TEST(Format, StandardNumberFormats) {
    // The number after the letter is a count of digits for D and X, and of decimals for F, N, P
    // and E. D pads the digits without counting the sign, so -42 becomes -0042. P multiplies by
    // 100, and the case of X decides the case of the hex letters.
    Check({
        {"D2", Format("{0:D2}", 5), "05"},
        {"D4 negative", Format("{0:D4}", -42), "-0042"},
        {"d lower case", Format("{0:d3}", 9), "009"},
        {"F1", Format("{0:F1}", 2.25f), "2.3"},
        {"F default two", Format("{0:F}", 2.0), "2.00"},
        {"F0", Format("{0:F0}", 12.7), "13"},
        {"F2 of a sum that reads long", Format("{0:F2}", 0.1 + 0.2), "0.30"},
        {"N2 groups", Format("{0:N2}", 1234.567), "1,234.57"},
        {"P1", Format("{0:P1}", 0.5), "50.0 %"},
        {"X", Format("{0:X}", 255), "FF"},
        {"x4", Format("{0:x4}", 255), "00ff"},
        {"E2", Format("{0:E2}", 1234.5), "1.23E+003"},
        {"G", Format("{0:G}", 0.25), "0.25"},
        {"F on an integer", Format("{0:F2}", 3), "3.00"},
    });
}

namespace {

struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit '3': groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(Format, IgnoresTheLocale) {
    // The new locale takes ownership of the facet, so there is nothing to delete. Streams and
    // other code that use the global C++ locale now write a decimal comma.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Copied into a string because a later setlocale call may overwrite the buffer this pointer
    // refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // If the locale is not installed the call returns null and changes nothing; the C++ side is
    // still altered, so the test keeps its point.
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed, the C side changes too
    const std::string a = Format("{0:0.00}", 1.5);
    const std::string b = Format("{0}", 1.25);
    const std::string c = Format("{0:N1}", 1234.5);
    // Both locales are restored before the results are compared, so the checks and later tests run
    // under the original ones.
    std::setlocale(LC_ALL, previous.c_str());
    std::locale::global(saved);
    EXPECT_EQ(a, "1.50");
    EXPECT_EQ(b, "1.25");
    EXPECT_EQ(c, "1,234.5");
}

TEST(Format, DatePatterns) {
    // The last two fields are nanoseconds and the offset from UTC in minutes: 90 prints as +01:30
    // and -300 as -05.
    const DateTime morning{2024, 3, 9, 7, 5, 3, 123456789, 90};
    const DateTime evening{1999, 12, 31, 23, 59, 59, 0, -300};
    // Case matters: MM is the month and mm the minute, HH the 24 hour clock and hh the 12 hour
    // one. Small f cuts the fraction without rounding, so .123456789 gives 1234. Capital F also
    // drops trailing zeros, and the point too when nothing is left. A single letter names a whole
    // standard form, and an unknown one inserts nothing.
    Check({
        {"time with fraction", Format("{0:HH:mm:ss.ffff}", morning), "07:05:03.1234"},
        {"iso date", Format("{0:yyyy-MM-dd}", morning), "2024-03-09"},
        {"day first", Format("{0:dd/MM/yyyy HH:mm}", morning), "09/03/2024 07:05"},
        {"short fields", Format("{0:d/M/yy H:m:s}", morning), "9/3/24 7:5:3"},
        {"twelve hour clock", Format("{0:hh:mm tt}", evening), "11:59 PM"},
        {"names", Format("{0:ddd dd MMM}", morning), "Sat 09 Mar"},
        {"full names", Format("{0:dddd, MMMM}", evening), "Friday, December"},
        {"optional fraction gone with its point", Format("{0:ss.FFF}", evening), "59"},
        {"optional fraction trims", Format("{0:ss.FFFF}", DateTime{2024, 1, 1, 0, 0, 1, 500000000}), "01.5"},
        {"quoted literal", Format("{0:HH'h'mm}", morning), "07h05"},
        {"offset", Format("{0:zzz}", morning), "+01:30"},
        {"negative offset", Format("{0:zz}", evening), "-05"},
        {"standard short time", Format("{0:T}", morning), "07:05:03"},
        {"sortable", Format("{0:s}", morning), "2024-03-09T07:05:03"},
        {"default", Format("{0}", morning), "03/09/2024 07:05:03"},
        {"unknown one-letter form", Format("a{0:Q}b", morning), "ab"},
        {"two items of one date", Format("{0:HH}:{0:mm}", morning), "07:05"},
    });
}

TEST(Format, NowIsAPlausibleLocalTime) {
    const DateTime now = DateTime::Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_LT(now.nanosecond, 1'000'000'000);
    // Days count from Sunday as 0, so Saturday is 6.
    EXPECT_EQ((DateTime{2024, 3, 9}.DayOfWeek()), 6);
    // This second is midnight UTC on a leap day. 2000 is a leap year because it divides by 400,
    // which a plain century rule would miss.
    EXPECT_EQ(DateTime::FromUnixTime(951782400, 5, false), (DateTime{2000, 2, 29, 0, 0, 0, 5}));
}
