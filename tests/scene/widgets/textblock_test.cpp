// Text blocks: breaking at measured width (a table of texts and widths),
// line placement, clickable lines, restyling, bounds, the attributes, and the
// old lines' deferred deletion.
#include "scene/widgets/TextBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/resources/XmlData.h"
#include "tests/support/WidgetFixture.h"

namespace {

using Lines = std::vector<std::wstring>;

// The root gets each block twice, as a created item and as a child, so a test that deletes a block
// by hand has to take it out of the created items first.
class TextBlockTest : public testsupport::WidgetFixture {
 protected:
  // Wrap widths are measured, not written as pixel numbers, so the cases don't depend on the glyph
  // widths of the test font.
  int32_t W(const std::wstring& text) { return Extent(text).x; }
  TextBlock* Make(int32_t width = 300, int32_t height = 100) {
    auto* block = new TextBlock();
    root->AddCreatedItem(block);
    root->AddChild(block);
    block->SetFont(font);
    block->SetSize(om::Point(width, height));
    return block;
  }
  // Copies the texts out, so the result can still be compared after the block has replaced its
  // lines.
  Lines Texts(const TextBlock& block) {
    Lines out;
    for (int32_t i = 0; i < block.GetLines().count; ++i) out.push_back(block.GetLines().data[i]->GetText());
    return out;
  }
};

TEST_F(TextBlockTest, BreaksAtMeasuredWidth) {
  struct Case {
    std::wstring text;
    int32_t width;
    Lines lines;
  };
  // Each measured width has one pixel to spare, so the text it was measured from fits and the next
  // word doesn't. An empty line comes out as a single blank, and an over-wide word first closes
  // the line before it, even an empty one, hence the leading L"".
  const Case cases[] = {
      {L"one\n\ntwo", 500, {L"one", L" ", L"two"}},
      {L"one\n\n\ntwo", 500, {L"one", L" ", L" ", L"two"}},
      {L"aa bb cc", W(L"aa bb ") + 1, {L"aa bb ", L"cc"}},           // the blank stays on the line
      {L"aa bb cc", W(L"aa bb cc") + 1, {L"aa bb cc"}},
      {L"enormous word", W(L"word") + 1, {L"", L"enormous", L"word"}},  // an over-wide word alone
      {L"well-known", W(L"well-") + 1, {L"well-", L"known"}},         // the hyphen stays with its word
      {L"a \nb", 500, {L"a", L"b"}},                                 // a blank before a line feed
      {L"  padded  ", 500, {L"padded"}},
      {L"", 500, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextBlock::WrapText(c.text, c.width, font->GetFont()), c.lines) << c.width;
  // Without a font: line feeds only.
  EXPECT_EQ(TextBlock::WrapText(L"one two\n\nthree\n", 10, nullptr), (Lines{L"one two", L" ", L"three"}));
}

TEST_F(TextBlockTest, LinesAreStackedByVerticalAlignWithIndent) {
  struct Case {
    int32_t align;
    std::vector<int32_t> tops;
  };
  for (const Case& c : {Case{3, {40, 60, 80}}, Case{2, {20, 40, 60}}, Case{1, {0, 20, 40}}, Case{9, {0, 20, 40}}}) {
    TextBlock* block = Make(300, 100);
    // The settings come before SetText because the layout it runs is what reads them; a later line
    // skip, for one, waits for the next layout.
    block->SetPriority(4);
    block->SetLineSkip(20);
    block->SetIndent(10);
    block->SetVerticalAlign(c.align);
    block->SetText(L"first\nsecond\nthird");
    ASSERT_EQ(block->GetLineCount(), 3);
    for (int32_t k = 0; k < 3; ++k) {
      Label* line = block->GetLines().data[k];
      EXPECT_EQ(line->GetY(), c.tops[size_t(k)]) << c.align << " line " << k;
      // A hanging indent: the first line stays at 0 and the following ones move in by 10.
      EXPECT_EQ(line->GetX(), k == 0 ? 0 : 10);
      EXPECT_EQ(line->GetPriority(), 4 + k);
      // A line gets the size of the whole block, not a strip of one line skip.
      EXPECT_EQ(line->GetSize(), om::Point(300, 100));
      EXPECT_EQ(line->GetParent(), block);
      EXPECT_FALSE(line->IsA(classid::kClickableLabel));
    }
  }
  // Line skip 0 is the font's line height.
  TextBlock* block = Make();
  EXPECT_EQ(block->GetLineSkip(), 16);
  block->SetText(L"a\nb");
  EXPECT_EQ(block->GetLines().data[1]->GetY(), 16);
  block->SetLineSkip(30);
  EXPECT_EQ(block->GetLines().data[1]->GetY(), 16);  // until the next layout
  block->SetText(L"a\nb");
  EXPECT_EQ(block->GetLines().data[1]->GetY(), 30);
}

TEST_F(TextBlockTest, ClickableLinesCarryTheClickIdAndStateColours) {
  TextBlock* block = Make();
  // The state colour goes on the template before any line exists; the lines made later take it
  // from there.
  block->GetTemplate().SetStateColor(4, om::Color(1, 2, 3));
  block->SetText(L"one\ntwo");
  // The lines SetText made are plain labels, and an object can't change its class, so turning the
  // flag on has to build new ones.
  block->SetClickable(true, 7);
  ASSERT_EQ(block->GetLineCount(), 2);
  for (int32_t k = 0; k < 2; ++k) {
    Label* line = block->GetLines().data[k];
    ASSERT_TRUE(line->IsA(classid::kClickableLabel));
    EXPECT_EQ(line->GetClickID(), 7);
    EXPECT_EQ(static_cast<ClickableLabel*>(line)->GetStateColor(4), om::Color(1, 2, 3));
  }
  Label* first = block->GetLines().data[0];
  block->SetClickable(true, 9);  // no change of the flag: nothing happens
  // The same pointer shows that no line was rebuilt, which is why the new id 9 doesn't reach them.
  EXPECT_EQ(block->GetLines().data[0], first);
  EXPECT_EQ(first->GetClickID(), 7);
}

TEST_F(TextBlockTest, NewTextDropsTheOldLinesThroughDeferredDeletion) {
  TextBlock* block = Make();
  block->SetText(L"old one\nold two");
  // This pointer stays readable after the next SetText only because deletion is deferred; after
  // root->Cycle() it must not be used.
  Label* old = block->GetLines().data[0];
  // Counted as a baseline, so the check below sees just the two lines that were dropped.
  const int32_t pending = root->GetPendingDeletes().count;
  block->SetText(L"new");
  EXPECT_EQ(block->GetLineCount(), 1);
  EXPECT_EQ(old->GetParent(), nullptr);  // out of the block at once
  EXPECT_EQ(block->GetChildren().count, 1);
  EXPECT_EQ(root->GetPendingDeletes().count, pending + 2);
  root->Cycle();
  EXPECT_EQ(root->GetPendingDeletes().count, 0);
  block->SetText(L"");
  EXPECT_EQ(block->GetLineCount(), 0);
  // Starts out non-zero to show that the bounds are overwritten even when there are no lines.
  om::Rect bounds(1, 1, 1, 1);
  block->GetTextBounds(bounds);
  EXPECT_EQ(bounds, om::Rect(0, 0, 0, 0));
  // Deleting the block with lines queued and lines held is clean.
  block->SetText(L"x\ny");
  block->SetText(L"z");
  // Without this the root would keep a pointer to the deleted block.
  root->GetCreatedItems().Remove(block);
  delete block;
  // The queued lines outlive their block and are deleted here, so their deletion must not reach
  // back to it.
  root->Cycle();
}

TEST_F(TextBlockTest, StyleSettersRestyleTheLinesThereAre) {
  TextBlock* block = Make();
  block->SetText(L"Hello\nworld!");
  // The setters run after SetText and no new layout follows, so each has to pass its value on to
  // the existing lines.
  block->SetColor(om::Color(9, 8, 7));
  block->SetAlign(2);
  block->SetShadowColor(om::Color(1, 1, 1));
  block->SetShadowOffset(om::Point(2, 2));
  block->SetSpacing(3);
  for (int32_t k = 0; k < 2; ++k) {
    Label* line = block->GetLines().data[k];
    EXPECT_EQ(line->GetColor(), om::Color(9, 8, 7));
    EXPECT_EQ(line->GetAlign(), 2);
    EXPECT_EQ(line->GetShadowColor(), om::Color(1, 1, 1));
    EXPECT_EQ(line->GetShadowOffset(), om::Point(2, 2));
    EXPECT_EQ(line->GetSpacing(), 3);
  }
  om::Rect bounds;
  block->GetTextBounds(bounds);
  // As wide as the widest line and two line heights of 16 tall; the spacing of 3 and the shadow
  // offset add nothing to the expected size.
  EXPECT_EQ(bounds, om::Rect(0, 0, std::max(W(L"Hello"), W(L"world!")), 32));
  block->SetFont(nullptr);
  EXPECT_EQ(block->GetLines().data[0]->GetFont(), nullptr);
  block->GetTextBounds(bounds);
  EXPECT_EQ(bounds, om::Rect(0, 0, 0, 0));  // lines without a font count nothing
  // A text without a font is split at its line feeds, lines at skip 0.
  block->SetText(L"a b c\nd");
  EXPECT_EQ(Texts(*block), (Lines{L"a b c", L"d"}));
  // With neither a set skip nor a font there is no line height to fall back on.
  EXPECT_EQ(block->GetLineSkip(), 0);
}

TEST_F(TextBlockTest, AttributesInDocumentOrder) {
  TextBlock* block = Make();
  XmlData element;
  // The order of the attributes matters: size, font, line skip and click id stand before the text
  // and are known when it is laid out, while the shadow and spacing after it reach the lines by
  // restyling.
  ASSERT_TRUE(element.Parse("<t size='120,60' font='fntSans' lineSkip='18' color='10,20,30' align='3'"
                            " clickStateColor1='#strRed' clickStateColor9='1,1,1' clickID='4'"
                            " text='several words that wrap' shadowColor='5,5,5' shadowOffset='1,2' spacing='1'"
                            " name='tip'/>",
                            L""));
  block->ApplyProperties(&element, block);
  EXPECT_EQ(block->GetName(), L"tip");
  EXPECT_GT(block->GetLineCount(), 1);
  // Compared with WrapText itself, since the breaking rules have their own test; this checks that
  // the width 120 and the font arrived.
  EXPECT_EQ(Texts(*block), TextBlock::WrapText(L"several words that wrap", 120, font->GetFont()));
  Label* second = block->GetLines().data[1];
  EXPECT_EQ(second->GetY(), 18);
  EXPECT_EQ(second->GetAlign(), 3);
  EXPECT_EQ(second->GetColor(), om::Color(10, 20, 30));
  EXPECT_EQ(second->GetShadowColor(), om::Color(5, 5, 5));  // restyled after the layout
  // No attribute asks for clickable lines; the click attributes alone bring them about.
  ASSERT_TRUE(second->IsA(classid::kClickableLabel));
  EXPECT_EQ(second->GetClickID(), 4);
  // The colour was given as a string id, '#strRed', and not as three numbers.
  EXPECT_EQ(static_cast<ClickableLabel*>(second)->GetStateColor(1), om::Color(255, 0, 0));
  EXPECT_EQ(block->GetClickID(), -1);  // the block's own click id is not the lines'
  // A state number out of range is logged by its attribute name, and the attributes after it still
  // apply.
  EXPECT_NE(log.find(L"clickStateColor9"), std::wstring::npos);
  EXPECT_TRUE(block->IsA(classid::kTextBlock));
  EXPECT_TRUE(block->IsA(classid::kItem));
  EXPECT_FALSE(block->IsA(classid::kLabel));
}

}  // namespace
