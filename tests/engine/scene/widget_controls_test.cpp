// Controls: button listeners, input field validation and limit, slider and dropdown values, list scrolling.
#include "engine/scene/interface_events.h"
#include "widget_fixture.h"

namespace scene_test {
namespace {

using platform::Node;

// Works the controls through their own methods and, for the scroll list, through pointer events,
// then checks the values they hold and the listeners they call. Every value takes the same route:
// the control filters, rounds or clamps it, compares it with the current one, and reports it only
// if it changed. Limits, options and validators are therefore set before the first value. Button
// clicks differ: Click returns whether the button could be pressed, so it is true even with no
// listeners and false when the button is disabled, not interactable or under an inactive canvas.
TEST_F(WidgetTest, ButtonListenersAreReplacedAndOnlyALiveInteractableButtonClicks) {
    std::vector<std::string> heard;
    auto& button = Box(*canvas_node_, "Button", {0, 0}, {100, 100}).AddComponent<platform::Button>();
    button.OnClick.AddListener([&heard] { heard.push_back("a"); });
    const int b = button.OnClick.AddListener([&heard] { heard.push_back("b"); });
    EXPECT_TRUE(button.Click());
    button.OnClick.RemoveListener(b);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a"}));

    // Binding in code: the old listeners go. A listener rebinding the button takes effect from the next
    // click.
    heard.clear();
    button.OnClick.SetListener([&heard, &button] {
        heard.push_back("first");
        button.OnClick.SetListener([&heard] { heard.push_back("second"); });
    });
    button.Click();
    button.Click();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(button.OnClick.ListenerCount(), 1U);

    heard.clear();
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    button.SetEnabled(true);
    canvas_node_->SetActive(false);
    EXPECT_FALSE(button.Click());
    EXPECT_TRUE(heard.empty());
    button.OnClick.RemoveAllListeners();
    canvas_node_->SetActive(true);
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(heard.empty());
}

// One row of the input field table. A limit of 0 means no limit, and a null validator lets through
// everything except line breaks. Both strings are UTF-8.
struct FieldCase {
    const char* name;
    size_t limit;
    platform::InputField::Validator validation;
    const char* typed;
    const char* expected;
};

TEST_F(WidgetTest, InputFieldValidatesEachCharacterAndKeepsTheLimit) {
    // A validator returns the character to insert, which may differ from the one typed, or 0 to
    // drop it.
    const auto digits = [](std::u32string_view, size_t, char32_t ch) -> char32_t {
        return ch >= U'0' && ch <= U'9' ? ch : 0;
    };
    const auto upper = [](std::u32string_view, size_t, char32_t ch) -> char32_t {
        return ch >= U'a' && ch <= U'z' ? ch - U'a' + U'A' : ch;
    };
    // No leading space: the callback sees the text and the position.
    const auto no_leading_space = [](std::u32string_view text, size_t pos, char32_t ch) -> char32_t {
        // Testing pos == 0 first keeps text[pos - 1] from reading before the start. For "  a  b"
        // both leading spaces go, the first space after "a" stays, and the second is dropped
        // because a space precedes it: "a b".
        return ch == U' ' && (pos == 0 || text[pos - 1] == U' ') ? 0 : ch;
    };
    // In the row that counts characters, each \xC3\xA9 is one character of two bytes, so a limit
    // of 3 keeps five bytes of six. In the last row the overlong pair \xC0\xAF gives one U+FFFD,
    // and the four-byte sequence cut off after three bytes gives another.
    const FieldCase cases[] = {
        {"free text", 0, nullptr, "Hello", "Hello"},
        {"digits only", 0, digits, "a1b2c3", "123"},
        {"changed characters", 0, upper, "abC1", "ABC1"},
        {"position-aware", 0, no_leading_space, "  a  b", "a b"},
        {"limit", 4, nullptr, "Starhold", "Star"},
        {"limit counts characters, not bytes", 3, nullptr, "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"},
        {"line breaks never enter", 0, nullptr, "a\nb\r", "ab"},
        // A damaged sequence is one U+FFFD, one character to the limit (bytewise it would be two).
        {"a damaged character counts once", 3, nullptr, "a\xE2\x82yz", "a\xEF\xBF\xBDy"},
        {"overlong and cut-off forms", 0, nullptr, "\xC0\xAFx\xF0\x9F\x9A", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& field = Box(*canvas_node_, c.name, {0, 0}, {10, 10}).AddComponent<platform::InputField>();
        field.character_limit = c.limit;
        field.validation = c.validation;
        field.Insert(std::string_view(c.typed));
        EXPECT_EQ(field.GetText(), c.expected);
        // Replaces the text left by Insert instead of adding to it, so the limit applies to the
        // new text alone.
        field.SetText(c.typed);  // the same path for text set in code
        EXPECT_EQ(field.GetText(), c.expected);
    }
}

TEST_F(WidgetTest, InputFieldEditsAtTheCaretAndReportsChanges) {
    auto& field = Box(*canvas_node_, "Name", {0, 0}, {10, 10}).AddComponent<platform::InputField>();
    field.character_limit = 5;
    std::vector<std::string> changes;
    field.OnValueChanged.AddListener([&changes](const std::string& text) { changes.push_back(text); });
    field.SetText("abd");
    field.SetCaret(2);
    // The field holds three characters of five, so "cX" goes in at the caret and "YZ" is dropped.
    // The caret moves from 2 to 4, and Backspace then removes the "X" before it. The return value
    // is the number of characters inserted, and the whole insertion is one change event.
    EXPECT_EQ(field.Insert(std::string_view("cXYZ")), 2U);  // only two fit
    EXPECT_EQ(field.GetText(), "abcXd");
    field.Backspace();
    EXPECT_EQ(field.GetText(), "abcd");
    EXPECT_EQ(field.Caret(), 3U);
    field.SetText("abcd");  // unchanged: no event
    EXPECT_EQ(changes, (std::vector<std::string>{"abd", "abcXd", "abcd"}));
}

TEST_F(WidgetTest, SliderAndDropdownClampAndNotifyOnlyOnChange) {
    Node& slider_node = Box(*canvas_node_, "Slider", {100, 0}, {200, 20});
    auto& slider = slider_node.AddComponent<platform::Slider>();
    slider.min_value = 1.0F;
    slider.max_value = 10.0F;
    slider.whole_numbers = true;
    std::vector<float> values;
    slider.OnValueChanged.AddListener([&values](float v) { values.push_back(v); });
    slider.SetValue(4.4F);
    slider.SetValue(3.6F);  // rounds to 4 again: no event
    slider.SetValue(99.0F);
    slider.SetValueFromScreenPoint({150.0F, 10.0F});  // a quarter along: 1 + 9 / 4 -> 3
    EXPECT_EQ(values, (std::vector<float>{4.0F, 10.0F, 3.0F}));
    // Still clamped, to the minimum of 1, but no listener hears of it.
    slider.SetValueWithoutNotify(-5.0F);
    EXPECT_EQ(slider.Value(), 1.0F);
    EXPECT_EQ(values.size(), 3U);

    auto& dropdown = Box(*canvas_node_, "Language", {0, 0}, {10, 10}).AddComponent<platform::Dropdown>();
    dropdown.options = {"English", "Deutsch", "Español"};
    std::vector<int> picks;
    dropdown.OnValueChanged.AddListener([&picks](int v) { picks.push_back(v); });
    dropdown.SetValue(7);
    dropdown.SetValue(2);
    dropdown.SelectNext();
    dropdown.SetValue(-1);
    // 7 is clamped to the last index, 2, so setting 2 changes nothing. SelectNext wraps from 2 to
    // 0, and -1 is clamped to 0, again no change. That leaves two events.
    EXPECT_EQ(picks, (std::vector<int>{2, 0}));
}

TEST_F(WidgetTest, ScrollListStacksItemsAndADragScrollsInsteadOfClicking) {
    Node& list_node = Box(*canvas_node_, "List", {0, 0}, {500, 300});
    list_node.AddComponent<platform::Image>();
    auto& list = list_node.AddComponent<platform::ScrollList>();
    list.item_spacing = 10.0F;
    Node& content = list_node.AddChild("Content");
    auto& content_rect = content.AddComponent<platform::RectTransform>();
    content_rect.anchor_min = {0.0F, 0.0F};
    content_rect.anchor_max = {1.0F, 0.0F};
    content_rect.size_delta = {0.0F, 0.0F};
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        MakeButton(content, "Item" + std::to_string(i), {0, 0}, {500, 100}, &clicks);
    }
    list.Layout();
    // Five items of 100 and four gaps of 10 make 540. The list shows 300 of that, which leaves 240
    // to scroll. Item 2 starts at 2 * (100 + 10) = 220.
    EXPECT_FLOAT_EQ(list.ContentHeight(), 540.0F);
    EXPECT_FLOAT_EQ(list.MaxScroll(), 240.0F);
    ExpectRect(content.Child(2).GetComponent<platform::RectTransform>()->CanvasRect(),
               platform::Rect{{0, 220}, {500, 320}});

    // Clamped to 240, which moves Item 2 from 220 to -20, partly above the visible area.
    list.SetScrollOffset(1000.0F);
    EXPECT_FLOAT_EQ(list.ScrollOffset(), 240.0F);
    ExpectRect(content.Child(2).GetComponent<platform::RectTransform>()->CanvasRect(),
               platform::Rect{{0, -20}, {500, 80}});
    list.SetScrollOffset(0.0F);

    engine::InterfaceEvents events(scenes_);
    // With the offset at 0, y = 250 falls on Item 2, which spans 220 to 320.
    events.PointerDown(1, {250.0F, 250.0F});
    EXPECT_TRUE(events.IsPressed(content.Child(2))) << "held down: drawn pressed";
    EXPECT_FALSE(events.IsPressed(content.Child(1)));
    events.PointerMove(1, {250.0F, 200.0F});
    events.PointerMove(1, {250.0F, 150.0F});
    EXPECT_FALSE(events.IsPressed(content.Child(2))) << "scrolling is not pressing";
    EXPECT_EQ(events.PointerUp(1, {250.0F, 150.0F}), nullptr);
    EXPECT_EQ(clicks, 0);
    // The offset follows the finger's whole path, 250 - 150 = 100, with the first move included.
    EXPECT_FLOAT_EQ(list.ScrollOffset(), 100.0F);
    // At offset 100 Item 3 spans 230 to 330 and Item 2 ends at 220. This click is the only one
    // counted; the drag added none.
    EXPECT_EQ(events.ClickAt({250.0F, 250.0F}), &content.Child(3)) << "the item now under the point";
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace scene_test
