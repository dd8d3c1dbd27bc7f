/*
 * Drives an InputField through injected touches, text and keys, and checks its text, its focus and
 * the events it raises. FieldFixture wires one field to a Text and records the change and end-edit
 * events in two lists that the tests compare whole, so a missing, extra or misordered event fails.
 * Injected input takes effect only once a frame has run, which is why the helpers end with Frame.
 * The content-type table builds its own worlds instead.
 */
#include <gtest/gtest.h>

#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace platform {
namespace {

using testing::WidgetWorld;

struct FieldFixture : ::testing::Test {
    // Declared first so they outlive the world: destroying a focused field ends its edit.
    std::vector<std::string> changes, ends;
    WidgetWorld ui;
    SceneObject& object = ui.Widget("Name", {400.f, 225.f}, {300.f, 50.f});
    InputField& field = object.AddComponent<InputField>();
    Text& text = ui.Widget(object, "Text", {150.f, 25.f}, {280.f, 40.f}, false).AddComponent<Text>();

    void SetUp() override {
        field.SetTextComponent(&text);
        field.onValueChanged.Add([this](const std::string& value) { changes.push_back(value); });
        field.onEndEdit.Add([this](const std::string& value) { ends.push_back(value); });
    }
    void Type(const std::string& typed) {
        ui.input.InjectText(typed);
        ui.Frame();
    }
    // Press and release get a frame each, so the field sees the key go down before it comes up.
    void Key(Key key) {
        ui.input.InjectKey(key, true);
        ui.Frame();
        ui.input.InjectKey(key, false);
        ui.Frame();
    }
};

TEST_F(FieldFixture, TapTypesEditsAndReturnEnds) {
    ui.Tap({400.f, 225.f});
    ASSERT_TRUE(field.IsFocused());
    EXPECT_TRUE(ui.input.TextInputActive());
    Type("Jo<b>");
    // In UTF-8 é takes two bytes, so the single Backspace below must remove both to get back to
    // "Jo<b>".
    Type("é");
    Key(Key::Backspace);
    EXPECT_EQ(field.GetText(), "Jo<b>");
    // What a player types is drawn as typed, never as markup.
    EXPECT_TRUE(text.Literal());
    EXPECT_EQ(text.GetText(), "Jo<b>");
    Key(Key::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(ui.input.TextInputActive());
    // One injected string gives one change event, however many characters it holds, and Return
    // adds none.
    EXPECT_EQ(changes, (std::vector<std::string>{"Jo<b>", "Jo<b>é", "Jo<b>"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Jo<b>"}));
    Type("x");
    EXPECT_EQ(field.GetText(), "Jo<b>");
}

TEST_F(FieldFixture, TapElsewhereEndsEditing) {
    ui.Tap({400.f, 225.f});
    Type("ab");
    ui.Tap({50.f, 50.f});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ab"}));
}

TEST_F(FieldFixture, PlaceholderShowsOnlyWhenEmptyAndIdle) {
    Text& hint = ui.Widget(object, "Hint", {150.f, 25.f}, {280.f, 40.f}, false).AddComponent<Text>();
    field.SetPlaceholder(&hint);
    field.SetText("");
    field.SetText("Ace");
    EXPECT_FALSE(hint.Enabled());
    field.SetText("");
    EXPECT_TRUE(hint.Enabled());
    field.Focus();
    EXPECT_FALSE(hint.Enabled());
}

TEST_F(FieldFixture, CodeSettersNotifyOnlyOnRealChangeOrNotAtAll) {
    field.SetCharacterLimit(4);
    // The limit of 4 cuts "Racer" to "Race", so the next call changes nothing and stays silent.
    // "Car" reaches the label without an event.
    field.SetText("Racer");
    field.SetText("Race");
    field.SetTextWithoutNotify("Car");
    EXPECT_EQ(changes, (std::vector<std::string>{"Race"}));
    EXPECT_EQ(text.GetText(), "Car");
}

struct ContentCase {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

TEST(InputFieldContent, FiltersWhatCanBeTyped) {
    using Type = InputField::ContentType;
    // A limit of 0 means no limit. Limits count characters, not bytes: "ñandú" is 5 characters in
    // 7 bytes. Integer keeps a minus only at the front. Name drops the leading space, folds the
    // double one and capitalises after a space, but not after a hyphen or apostrophe.
    const ContentCase cases[] = {
        {Type::Standard, 0, "any thing!", "any thing!"},
        {Type::Standard, 5, "ñandú racer", "ñandú"},
        {Type::Integer, 0, "-12-3a4", "-1234"},
        {Type::Integer, 3, "98765", "987"},
        {Type::Name, 0, " mary-jo  o'neil", "Mary-jo O'neil"},
        {Type::Name, 0, "ace_7!", "Ace7"},
    };
    for (const ContentCase& c : cases) {
        WidgetWorld ui;
        InputField& field = ui.Widget("Field", {400.f, 225.f}, {300.f, 50.f}).AddComponent<InputField>();
        field.SetContentType(c.type);
        field.SetCharacterLimit(c.limit);
        ui.Tap({400.f, 225.f});
        ui.input.InjectText(c.typed);
        ui.Frame();
        EXPECT_EQ(field.GetText(), c.expected) << c.typed;
    }
}

TEST_F(FieldFixture, DisabledFieldDoesNotStartEditing) {
    field.SetInteractable(false);
    ui.Tap({400.f, 225.f});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(ui.input.TextInputActive());
}

}  // namespace
}  // namespace platform
