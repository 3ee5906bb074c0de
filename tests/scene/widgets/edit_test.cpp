// Edit fields: typing with the key-down timeout, the character classes, the
// count and width limits, the key click, editing keys, sideways scrolling,
// focus moving between fields, and the caret.
#include "scene/widgets/Edit.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/core/SceneEvents.h"
#include "scene/resources/XmlData.h"
#include "tests/scene/widgets/WidgetProbes.h"
#include "tests/support/EventRecords.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::MouseEvent;
using widgetprobes::KeyPress;

constexpr int32_t kLeft = 276, kRight = 275, kHome = 278, kEnd = 279, kDelete = 127, kBackspace = 8;

class EditTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    log = new widgetprobes::EventLog({sceneevent::kTextChanged, sceneevent::kInputFocus});
    root->AddHandler(log);
    Edit::SetLastKeyTime(root->GetTime() - 1000);
  }
  void TearDown() override {
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
  // A field with the font, with the click id, focused; at (100, 100) and 300
  // wide unless the attributes say otherwise.
  Edit* Make(int32_t clickId, const std::string& extra = "") {
    auto* edit = new Edit();
    root->AddCreatedItem(edit);
    root->AddChild(edit);
    std::string xml = "<e font='fntSans' clickID='" + std::to_string(clickId) + "' " + extra;
    if (extra.find("position=") == std::string::npos) xml += " position='100,100'";
    if (extra.find("size=") == std::string::npos) xml += " size='300,20'";
    xml += "/>";
    XmlData element;
    EXPECT_TRUE(element.Parse(xml.c_str(), L""));
    edit->ApplyProperties(&element, edit);
    edit->SetFocus(true);
    root->DispatchPostedEvents();
    log->seen.clear();
    return edit;
  }
  // A key press 30 ms after the last (past the timeout); answers whether
  // something took it.
  bool Key(int32_t symbol, int32_t character = 0, uint32_t after = 30) {
    Frame(after);
    om::Event e = KeyPress(symbol, character);
    const bool taken = root->DispatchEvent(e);
    root->DispatchPostedEvents();
    return taken;
  }
  void TypeText(const std::wstring& text) {
    for (wchar_t c : text) Key(c, c);
  }
  int TextChanges() const {
    int n = 0;
    for (const auto& s : log->seen) n += s.type == sceneevent::kTextChanged;
    return n;
  }

  widgetprobes::PlayRecorder player;
  widgetprobes::EventLog* log = nullptr;
};

TEST_F(EditTest, TypingInsertsAtTheCaretWithAKeyClickAndAnnouncesEachChange) {
  Edit* edit = Make(3);
  ASSERT_TRUE(edit->HasFocus());
  TypeText(L"Ant");
  EXPECT_EQ(edit->GetText(), L"Ant");
  EXPECT_EQ(edit->GetCaretPos(), 3);
  EXPECT_EQ(player.plays, (std::vector<std::wstring>(3, L"sfxKeyClick||1")));
  ASSERT_EQ(TextChanges(), 3);
  EXPECT_EQ(log->seen.back(), (widgetprobes::EventLog::Seen{sceneevent::kTextChanged, 3, 0, 0}));
  // Editing keys: left twice, insert, delete, backspace, home, end.
  EXPECT_TRUE(Key(kLeft));
  EXPECT_TRUE(Key(kLeft));
  TypeText(L"x");
  EXPECT_EQ(edit->GetText(), L"Axnt");
  EXPECT_TRUE(Key(kDelete));
  EXPECT_EQ(edit->GetText(), L"Axt");
  EXPECT_TRUE(Key(kBackspace));
  EXPECT_EQ(edit->GetText(), L"At");
  EXPECT_EQ(edit->GetCaretPos(), 1);
  EXPECT_TRUE(Key(kHome));
  EXPECT_EQ(edit->GetCaretPos(), 0);
  EXPECT_TRUE(Key(kBackspace));  // nothing before the caret
  EXPECT_TRUE(Key(kLeft));
  EXPECT_EQ(edit->GetCaretPos(), 0);
  EXPECT_TRUE(Key(kEnd));
  EXPECT_EQ(edit->GetCaretPos(), 2);
  EXPECT_TRUE(Key(kRight));
  EXPECT_EQ(edit->GetCaretPos(), 2);
  EXPECT_EQ(TextChanges(), 6);  // three typed, x, delete, one backspace
}

TEST_F(EditTest, KeyPressesSoonerThanTheTimeoutAreDroppedInEveryField) {
  Edit* edit = Make(3);
  TypeText(L"a");
  const int32_t accepted = Edit::GetLastKeyTime();
  EXPECT_FALSE(Key('b', 'b', 10));
  EXPECT_EQ(Edit::GetLastKeyTime(), accepted);
  EXPECT_TRUE(Key('c', 'c', 10));  // 20 ms after the accepted one
  EXPECT_EQ(edit->GetText(), L"ac");
  // The time is shared: the press accepted in the first field counts for a
  // second one (focused now) with a timeout of 100 ms.
  Edit* other = Make(4, "keyDownTimeout='100'");
  EXPECT_FALSE(Key('d', 'd', 60));
  EXPECT_TRUE(Key('d', 'd', 50));
  EXPECT_EQ(other->GetText(), L"d");
  EXPECT_EQ(edit->GetText(), L"ac");
}

TEST_F(EditTest, CharacterClassesDecideWhatIsInsertedAndWhatIsTaken) {
  struct Case {
    int32_t symbol, character;
    bool taken;
    const wchar_t* text;  // after the key, starting from "ab"
    bool click;
  };
  const Case cases[] = {
      {'c', 'c', true, L"abc", true},
      {'#', '#', false, L"ab", false},   // disallowed
      {9, 9, true, L"ab ", false},       // a blank inserts a space, silently
      {32, 32, true, L"ab ", false},
      {13, 13, false, L"ab", false},     // return
      {271, 13, false, L"ab", false},    // keypad enter
      {233, 233, false, L"ab", false},   // neither printable nor blank
      {300, 0, false, L"ab", false},     // a key without a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    Edit* edit = Make(3, "disallowedChars='%#'");
    edit->SetText(L"ab");
    edit->SetCaretPos(2);
    player.plays.clear();
    EXPECT_EQ(Key(c.symbol, c.character), c.taken);
    EXPECT_EQ(edit->GetText(), c.text);
    EXPECT_EQ(player.plays.size(), c.click ? 1u : 0u);
    edit->RemoveFromScene(true);
  }
}

TEST_F(EditTest, AFullFieldTakesTheKeyButChangesNothing) {
  Edit* edit = Make(3, "maxChars='5'");
  TypeText(L"abcde");
  player.plays.clear();
  EXPECT_TRUE(Key('f', 'f'));
  EXPECT_EQ(edit->GetText(), L"abcde");
  EXPECT_TRUE(player.plays.empty());
  EXPECT_TRUE(Key(kBackspace));
  EXPECT_EQ(edit->GetText(), L"abcd");
  // The width limit keeps the width of an "M" in reserve.
  Edit* narrow = Make(4);
  narrow->SetMaxCharsWidth(Extent(L"MM").x + Extent(L"M").x);
  TypeText(L"MM");
  EXPECT_EQ(narrow->GetText(), L"MM");
  EXPECT_TRUE(Key('M', 'M'));
  EXPECT_EQ(narrow->GetText(), L"MM");
}

TEST_F(EditTest, SetTextCutsToTheLimitsAndPullsTheCaretBack) {
  Edit* edit = Make(3);
  edit->SetText(L"0123456789");
  edit->SetCaretPos(9);
  edit->SetMaxChars(4);
  edit->SetText(L"0123456789");
  EXPECT_EQ(edit->GetText(), L"0123");
  EXPECT_EQ(edit->GetCaretPos(), 4);
  EXPECT_EQ(TextChanges(), 0);  // code changes are not announced
  // A width limit cuts at the last character that fits.
  edit->SetMaxChars(-1);
  edit->SetMaxCharsWidth(Extent(L"012").x);
  edit->SetText(L"0123456789");
  EXPECT_EQ(edit->GetText(), L"012");
  // Below -1 is no limit at all (it could never be met).
  edit->SetMaxCharsWidth(-5);
  edit->SetText(L"0123456789");
  EXPECT_EQ(edit->GetText(), L"0123456789");
  EXPECT_TRUE(edit->CanAddChar());
  // Caret positions are held inside the text.
  edit->SetCaretPos(50);
  EXPECT_EQ(edit->GetCaretPos(), 10);
  edit->SetCaretPos(-3);
  EXPECT_EQ(edit->GetCaretPos(), 0);
  EXPECT_EQ(edit->GetPrefixLength(), 0);
}

TEST_F(EditTest, TheTextScrollsByWholeCharactersToKeepTheCaretInView) {
  Edit* edit = Make(3, "size='100,20'");
  const std::wstring text = L"The quick brown fox jumps over the lazy dog";
  edit->SetText(text);
  EXPECT_TRUE(Key(kEnd));
  const int32_t prefix = edit->GetPrefixLength();
  ASSERT_GT(prefix, 0);
  const auto width = [&](size_t n) { return Extent(text.substr(0, n)).x; };
  // The caret lies within the field, and one character less scrolled out
  // would put it beyond.
  EXPECT_LE(width(text.size()) - width(size_t(prefix)), 100);
  EXPECT_GT(width(text.size()) - width(size_t(prefix - 1)), 100);
  EXPECT_TRUE(Key(kHome));
  EXPECT_EQ(edit->GetPrefixLength(), 0);
  // A field without width scrolls no further than the caret.
  edit->SetSize(om::Point(0, 20));
  edit->SetCaretPos(5);
  EXPECT_EQ(edit->GetPrefixLength(), 5);
}

TEST_F(EditTest, AClickMovesTheFocusAndTheCaretBlinksOnlyWhereItIs) {
  Edit* a = Make(1);
  Edit* b = Make(2, "position='100,200'");
  Frame(600);
  ASSERT_TRUE(b->HasFocus());
  ASSERT_FALSE(a->HasFocus());
  // Click a: it posts its click id; once dispatched, a has the focus.
  for (int32_t type : {5, 6}) {
    om::Event e = MouseEvent(type, 110, 105);
    root->DispatchEvent(e);
  }
  EXPECT_FALSE(a->HasFocus());
  root->DispatchPostedEvents();
  EXPECT_TRUE(a->HasFocus());
  EXPECT_FALSE(b->HasFocus());
  EXPECT_EQ(log->seen, (std::vector<widgetprobes::EventLog::Seen>{{sceneevent::kInputFocus, 1, 0, 0}}));
  Frame(600);
  EXPECT_TRUE(a->IsCaretVisible());
  EXPECT_FALSE(b->IsCaretVisible());
  Frame(600);
  EXPECT_FALSE(a->IsCaretVisible());  // blinked off
  // Keys reach only the focused field.
  TypeText(L"z");
  EXPECT_EQ(a->GetText(), L"z");
  EXPECT_EQ(b->GetText(), L"");
  // Two fields of one click id both take the focus.
  Edit* twin = Make(1, "position='100,300'");
  EXPECT_TRUE(a->HasFocus());
  EXPECT_TRUE(twin->HasFocus());
  // A disabled caret stays hidden; enabled again it waits for the next blink.
  a->SetCaretEnabled(false);
  Frame(600);
  EXPECT_FALSE(a->IsCaretVisible());
  a->SetCaretEnabled(true);
  EXPECT_FALSE(a->IsCaretVisible());
  Frame(600);
  EXPECT_TRUE(a->IsCaretVisible());
}

TEST_F(EditTest, TheCaretStandsAfterTheTextBeforeIt) {
  widgetprobes::PartRecorder display;
  for (int mode : {1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    Edit* edit = Make(3, "size='200,20'");
    edit->SetText(L"Bee");
    edit->SetCaretPos(2);
    edit->SetAlign(mode, 0);
    edit->SetCaretVisible(true);
    display.fills.clear();
    RenderState state;
    state.display = &display;
    edit->Draw(state);
    ASSERT_EQ(display.fills.size(), 1u);
    const int32_t cw = Extent(L"Be").x;
    const int32_t expected = mode == 1 ? cw : mode == 2 ? 100 + cw / 2 : mode == 3 ? 199 : cw;
    EXPECT_EQ(display.fills[0], om::Rect(expected, 0, 1, Extent(L"Be").y));
    edit->RemoveFromScene(true);
  }
}

}  // namespace
