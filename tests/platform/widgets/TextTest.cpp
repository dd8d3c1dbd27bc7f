/*
 * Checks text from markup to vertices. ParseMarkup turns a tagged string into styled runs and is
 * tested through a table of cases, while the UTF-8 functions are tested by themselves. The
 * remaining tests share a fixture with one Text on a test canvas: they set its string and style,
 * then read back its lines, its preferred size or the vertices that Populate writes into a
 * DrawList.
 */
#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMarkup.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace platform {
namespace {

using testing::WidgetWorld;

const Color RED = Color::FromHex(0xff0000);
const Color YELLOW = Color::FromHex(0xffd64f);

// One row of the table: the input, whether it is parsed as literal text, and the runs expected.
// Whatever a row leaves out of a run keeps its default, so a run given as text and true is bold
// with no colour of its own.
struct MarkupCase {
    const char* name;
    const char* text;
    bool literal;
    std::vector<TextRun> runs;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MarkupCase& c, std::ostream* out) {
    *out << c.name;
}

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, SplitsIntoStyledRuns) {
    const MarkupCase& c = GetParam();
    const std::vector<TextRun> runs = ParseMarkup(c.text, c.literal);
    // A different count must stop the test here, as the loop indexes both vectors with one
    // counter.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << "run " << i;
        EXPECT_EQ(runs[i].bold, c.runs[i].bold) << "run " << i;
        EXPECT_EQ(runs[i].size, c.runs[i].size) << "run " << i;
        // Both sides must agree on having a colour before either optional is dereferenced below.
        ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value()) << "run " << i;
        if (runs[i].color) {
            EXPECT_NEAR(runs[i].color->r, c.runs[i].color->r, 1e-3f);
            EXPECT_NEAR(runs[i].color->g, c.runs[i].color->g, 1e-3f);
            EXPECT_NEAR(runs[i].color->b, c.runs[i].color->b, 1e-3f);
            EXPECT_NEAR(runs[i].color->a, c.runs[i].color->a, 1e-3f);
        }
    }
}

// Nested tags add up and unwind: x in bold, then y in red inside the same bold, then z gives bold
// x, bold red y and plain z. A tag that is unknown, malformed or unclosed stays in the text as
// typed, while a closed pair around it still works, as with the size tag left open inside bold.
INSTANTIATE_TEST_SUITE_P(
    Tags, Markup,
    ::testing::Values(
        MarkupCase{"plain", "Lap 3/5", false, {{"Lap 3/5"}}},
        MarkupCase{"bold", "a <b>fast</b> lap", false, {{"a "}, {"fast", true}, {" lap"}}},
        MarkupCase{"colour hex", "<color=#ffd64f>1st</color>", false, {{"1st", false, YELLOW}}},
        MarkupCase{"colour with alpha", "<color=#FF000080>x</color>", false, {{"x", false, Color::FromHex(0xff0000, 128.f / 255.f)}}},
        MarkupCase{"named colour", "<color=red>!</color>", false, {{"!", false, RED}}},
        MarkupCase{"size", "<size=32>P1</size> of 8", false, {{"P1", false, std::nullopt, 32.f}, {" of 8"}}},
        MarkupCase{"nested", "<b>x<color=red>y</color></b>z", false, {{"x", true}, {"y", true, RED}, {"z"}}},
        MarkupCase{"unclosed stays literal", "<b>open", false, {{"<b>open"}}},
        MarkupCase{"unclosed inner stays literal", "<b><size=9>a</b>", false, {{"<size=9>a", true}}},
        MarkupCase{"stray close stays literal", "a</b>", false, {{"a</b>"}}},
        MarkupCase{"unknown tag stays literal", "<i>x</i>", false, {{"<i>x</i>"}}},
        MarkupCase{"bad colour stays literal", "<color=#12>x</color>", false, {{"<color=#12>x</color>"}}},
        // Sizes that no glyph could be drawn at: an endless one, and one of a glyph of gigabytes.
        MarkupCase{"endless size stays literal", "<size=inf>x</size>", false, {{"<size=inf>x</size>"}}},
        MarkupCase{"giant size stays literal", "<size=60000>x</size>", false, {{"<size=60000>x</size>"}}},
        MarkupCase{"largest size", "<size=400>x</size>", false, {{"x", false, std::nullopt, 400.f}}},
        MarkupCase{"less-than in text", "1 < 2 <b>ok</b>", false, {{"1 < 2 "}, {"ok", true}}},
        MarkupCase{"literal mode", "<b>Kid</b><color=red>", true, {{"<b>Kid</b><color=red>"}}}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) {
        // Parameterised test names may hold only letters, digits and underscores, so "colour hex"
        // becomes colour_hex. Two names that differ only in punctuation would collide.
        std::string name = info.param.name;
        // The cast is needed because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(Utf8, RoundTripsAndReplacesBrokenBytes) {
    const std::string text = "Škoda ĉu 日本 🏁";
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
    // The literal is split because b is a hex digit and would otherwise be read into the escape
    // before it. Byte FF never occurs in valid UTF-8, so it becomes one replacement character and
    // decoding resumes at b.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              U"a\uFFFDb");
    // These are the first two bytes of a three-byte sequence. Each leftover byte yields its own
    // replacement character, so two come out, not one.
    EXPECT_EQ(DecodeUtf8("\xe6\x97"), U"\uFFFD\uFFFD");
}

// The rectangle is 200 units wide, the limit the wrapping test measures against. ui has to be
// declared before text, since members are initialised in order and text refers to an object in its
// world.
struct TextFixture : ::testing::Test {
    WidgetWorld ui;
    Text& text = ui.Widget("Label", {400.f, 225.f}, {200.f, 200.f}, false).AddComponent<Text>();
};

TEST_F(TextFixture, WrapsAtSpacesWithinTheWidth) {
    const std::string sentence = "the quick brown fox jumps over the lazy dog";
    text.SetFontSize(20.f);
    text.SetText(sentence);
    const std::vector<std::string> lines = text.Lines();
    // With a single line the loop over neighbouring lines further down would check nothing.
    ASSERT_GT(lines.size(), 1u);
    // Every break fell on a space, which the break swallowed.
    std::string joined;
    for (const std::string& line : lines) {
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Puts back the space that a break swallowed, so the result equals the sentence only if no
        // word was lost, repeated or split.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, sentence);

    // A line that would fit one more word is not broken early: check with a line alone.
    auto& probe = ui.Widget("Probe", {400.f, 225.f}, {1000.f, 50.f}, false).AddComponent<Text>();
    // The probe needs the same font size as the wrapped text, or its widths could not be held
    // against the 200 unit limit.
    probe.SetFontSize(20.f);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // The last line has no successor, hence the bound i + 1. If the next line is a single
        // word, find returns npos and substr takes the whole line.
        const std::string nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
        probe.SetText(lines[i]);
        EXPECT_LE(probe.PreferredWidth(), 200.f) << lines[i];
        probe.SetText(lines[i] + " " + nextWord);
        EXPECT_GT(probe.PreferredWidth(), 200.f) << lines[i] << " + " << nextWord;
    }
}

TEST_F(TextFixture, BreaksALongWordOnlyWhenItAloneIsTooWide) {
    text.SetFontSize(20.f);
    text.SetText("Supercalifragilisticexpialidocious");
    const auto lines = text.Lines();
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    // Joined without spaces, because a break inside a word swallows nothing.
    for (const auto& line : lines) joined += line;
    EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");

    // With wrapping off the same wide word stays on one line, and only a newline in the text still
    // splits.
    text.SetWrap(false);
    EXPECT_EQ(text.Lines().size(), 1u);
    text.SetText("one\ntwo");
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextFixture, TruncateDropsLinesBelowTheRectangle) {
    RectOf(text.Owner())->SetSizeDelta({120.f, 30.f});
    text.SetText("one two three four five six");
    // Two separate lists let the vertex counts be compared: the first is filled with the default
    // overflow, the second with truncation.
    DrawList all;
    text.Populate(all, {RectOf(text.Owner())->Rect(), 1.f, 1.f, 0.0});
    text.SetOverflow(Text::Overflow::Truncate);
    DrawList cut;
    text.Populate(cut, {RectOf(text.Owner())->Rect(), 1.f, 1.f, 0.0});
    ASSERT_GT(text.Lines().size(), 1u);
    EXPECT_LT(cut.Vertices().size(), all.Vertices().size());
    EXPECT_GT(cut.Vertices().size(), 0u);
}

TEST_F(TextFixture, MarkupTakesNoRoomButLiteralTextDoes) {
    text.SetWrap(false);
    text.SetText("<b>Kid</b>");
    const float rich = text.PreferredWidth();
    text.SetText("Kid");
    EXPECT_NEAR(text.PreferredWidth(), rich, 3.f);  // bold is a little wider
    text.SetLiteral(true);
    text.SetText("<b>Kid</b>");
    // Literal mode measures the tag characters too, 10 characters against 3, so the width more
    // than doubles.
    EXPECT_GT(text.PreferredWidth(), rich * 2.f);
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"<b>Kid</b>"}));
}

TEST_F(TextFixture, BiggerSizeTagMakesATallerLine) {
    text.SetWrap(false);
    text.SetText("P1");
    const float plain = text.PreferredHeight();
    text.SetText("<size=40>P1</size>");
    // The factor of 2 rests on an untouched Text having a font size of 20; with another default,
    // size 40 would not double the height.
    EXPECT_NEAR(text.PreferredHeight(), plain * 2.f, plain * 0.1f);
}

TEST_F(TextFixture, LayoutIsTheSameAtAnyResolution) {
    text.SetText("the quick brown fox jumps over the lazy dog");
    const auto small = text.Lines();
    const float width = text.PreferredWidth();
    // 1920 by 1080 is 2.4 times the default 800 by 450 both ways. Lines and widths are in canvas
    // units, so the breaks stay identical and the width may drift by at most 1 percent.
    ui.Resize({1920, 1080});
    EXPECT_EQ(text.Lines(), small);
    EXPECT_NEAR(text.PreferredWidth(), width, width * 0.01f);
}

// Sharp at any size: glyphs are drawn for the real pixel size, so each texel
// of the atlas lands on exactly one whole pixel of the screen.
TEST_F(TextFixture, GlyphsMapOneTexelToOnePixelOnBigScreens) {
    ui.Resize({2400, 1080});
    text.SetText("Lap 12");
    text.SetOutline({true, Color{0.f, 0.f, 0.f, 1.f}, 1.5f});
    DrawList list;
    text.Populate(list, {RectOf(text.Owner())->Rect(), ui.canvas.ScaleFactor(), 1.f, 0.0});
    // Each quad has four vertices, so this is 40. The space between the words adds none.
    ASSERT_EQ(list.Vertices().size(), 2u * 5u * 4u);  // five inked glyphs, outline and fill
    for (const WidgetBatch& batch : list.Batches()) {
        ASSERT_NE(batch.texture, nullptr);
        const Vec2 page(batch.texture->Size());
        // Six indices make one quad of two triangles. The first index names its low corner and the
        // third the opposite one, so their difference spans the whole glyph.
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 6) {
            const WidgetVertex& low = list.Vertices()[list.Indices()[i]];
            const WidgetVertex& high = list.Vertices()[list.Indices()[i + 2]];
            EXPECT_EQ(low.position, glm::round(low.position));
            const Vec2 pixels = high.position - low.position;
            // Texture coordinates are fractions of the atlas page, so multiplying by the page size
            // gives texels.
            const Vec2 texels = (high.uv - low.uv) * page;
            EXPECT_NEAR(pixels.x, texels.x, 1e-2f);
            EXPECT_NEAR(pixels.y, texels.y, 1e-2f);
        }
    }
    // The glyphs are about 20 units tall in canvas terms, so 2.4 times that in pixels.
    const float height = list.Vertices()[list.Vertices().size() - 2].position.y - list.Vertices()[list.Vertices().size() - 4].position.y;
    // The height comes from the first and third vertex of the last quad in the list. The bound is
    // 20 * 2.4 * 0.5 = 24 pixels, half the nominal 48, as a glyph need not fill the whole font
    // size.
    EXPECT_GT(height, 20.f * 2.4f * 0.5f);
}

}  // namespace
}  // namespace platform
