// Labels against a measured TrueType font: alignment, prefix alignment, the
// background, alpha, measuring, padding, style copies and the attributes.
#include "scene/widgets/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/resources/XmlData.h"
#include "tests/support/WidgetFixture.h"

namespace {

// Draws labels through the fixture's recorder and compares the captured glyph rectangles, fills
// and measurements with values worked out from the same font's Extent. GlyphXs draws a label and
// reduces the recording to x coordinates, so alignment is mainly checked as a shift against a
// left-aligned baseline of the same text. Apply feeds attributes through XML, where the other
// tests use setters. The recorder is shared state, so what a test reads from it must be taken
// before the next draw.
class LabelTest : public testsupport::WidgetFixture {
 protected:
  // The x of each glyph drawn for the label (after one draw).
  std::vector<int32_t> GlyphXs(Label& label) {
    // Cleared first so that glyphs of an earlier draw stay out of the result; tests call this
    // several times on one label.
    recorder.Clear();
    DrawThroughRecorder(label);
    std::vector<int32_t> xs;
    for (const auto& g : recorder.glyphs) xs.push_back(g.rect.x);
    return xs;
  }
  void Apply(Label& label, const char* element) {
    XmlData xml;
    // A failed ASSERT returns from this helper only: the test is marked failed, but the caller
    // goes on with the label unchanged.
    ASSERT_TRUE(xml.Parse(element, L"")) << element;
    label.ApplyProperties(&xml, &label);
  }
};

TEST_F(LabelTest, AlignmentModesShiftTheTextInTheItemWidth) {
  Label label;
  label.SetFont(font);
  label.SetText(L"Hello");
  label.SetSize(om::Point(200, 30));
  const int32_t w = Extent(L"Hello").x;
  label.SetAlign(1, 0);
  const std::vector<int32_t> left = GlyphXs(label);
  ASSERT_EQ(left.size(), 5u);
  struct Case {
    int32_t mode;
    int32_t shift;
  };
  // Modes 0, 7 and -1 behave like left, 2 shifts by half the free space and 3 by all of it. With w
  // = 61, the free space is 139, so mode 2 shifts by 139 / 2 = 69 and mode 3 by 139.
  for (const Case& c : {Case{0, 0}, Case{7, 0}, Case{2, (200 - w) / 2}, Case{3, 200 - w}, Case{-1, 0}}) {
    label.SetAlign(c.mode, 0);
    const std::vector<int32_t> xs = GlyphXs(label);
    // Must match before the loop below, which indexes both vectors with the same i.
    ASSERT_EQ(xs.size(), left.size()) << c.mode;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], left[i] + c.shift) << "mode " << c.mode;
  }
  // A centred label without a size centres in the default 800 pixels.
  Label wide;
  wide.SetFont(font);
  wide.SetText(L"Hello");
  wide.SetAlign(2, 0);
  EXPECT_EQ(GlyphXs(wide)[0], left[0] + (800 - w) / 2);
}

TEST_F(LabelTest, PrefixAlignmentPutsTheCharacterAfterThePrefixAtTheOrigin) {
  Label label;
  label.SetFont(font);
  label.SetText(L"abcdef");
  label.SetAlign(1, 0);
  const std::vector<int32_t> left = GlyphXs(label);
  label.SetAlign(4, 3);
  // The whole line moves left by the width of "abc", so the first three glyphs end up left of the
  // origin.
  EXPECT_EQ(GlyphXs(label)[3], left[3] - Extent(L"abc").x);
  EXPECT_EQ(left[3], Extent(L"abc").x);  // so the fourth glyph is at 0
  label.SetAlign(4, 0);
  EXPECT_EQ(GlyphXs(label), left);
  // A prefix longer than the text counts the whole text (and reads nothing
  // beyond it); a negative one counts nothing.
  label.SetAlign(4, 99);
  EXPECT_EQ(GlyphXs(label)[0], left[0] - Extent(L"abcdef").x);
  label.SetAlign(4, -5);
  EXPECT_EQ(GlyphXs(label), left);
}

TEST_F(LabelTest, LinesAreAlignedAsOneBlock) {
  Label label;
  label.SetFont(font);
  label.SetText(L"Wide line\nab");
  label.SetSize(om::Point(300, 40));
  label.SetAlign(1, 0);
  const std::vector<int32_t> left = GlyphXs(label);
  // Nine glyphs for "Wide line", its space included, and two for "ab"; index 9 is therefore the
  // first glyph of the second line.
  ASSERT_EQ(left.size(), 11u);  // the line feed draws nothing
  label.SetAlign(3, 0);
  const std::vector<int32_t> right = GlyphXs(label);
  // Only the wider line decides the shift. Aligned on its own, the narrower "ab" would have moved
  // further right.
  const int32_t shift = 300 - Extent(L"Wide line").x;
  EXPECT_EQ(right[0], left[0] + shift);
  EXPECT_EQ(right[9], left[9] + shift);  // the second line has the same offset
  EXPECT_GT(recorder.glyphs[9].rect.y, recorder.glyphs[0].rect.y);
}

TEST_F(LabelTest, WithoutAFontNothingIsDrawnNotEvenChildren) {
  Label label;
  label.SetText(L"text");
  label.SetBackFill(true);
  Label child;
  child.SetFont(font);
  child.SetText(L"child");
  // The child has a font and text of its own, so its absence from the recording shows that the
  // label stops before drawing children.
  label.AddChild(&child);
  DrawThroughRecorder(label);
  EXPECT_TRUE(recorder.glyphs.empty());
  EXPECT_TRUE(recorder.fills.empty());
  // The -1 values show that a failed measurement leaves its outputs untouched, where empty text
  // with a font succeeds and writes 0.
  int32_t w = -1, h = -1;
  EXPECT_FALSE(label.MeasureText(L"text", w, h));
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
  label.DetachChild(&child);
}

TEST_F(LabelTest, EmptyTextIsDrawnAsOneBlank) {
  Label label;
  label.SetFont(font);
  int32_t w = -1, h = -1;
  EXPECT_TRUE(label.MeasureText(L"", w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  DrawThroughRecorder(label);
  EXPECT_EQ(recorder.glyphs.size(), 1u);
  // Measuring the empty string gives 0 by 0, but the draw substitutes a blank, so the stored size
  // is one space wide and one line high.
  EXPECT_EQ(label.GetMeasuredWidth(), Extent(L" ").x);
  EXPECT_EQ(label.GetMeasuredHeight(), 16);
}

TEST_F(LabelTest, BackgroundAtHalfAlphaAndTextAtTheComposedAlpha) {
  Label label;
  label.SetFont(font);
  label.SetText(L"A");
  label.SetSize(om::Point(50, 20));
  label.SetColor(om::Color(10, 20, 30, 7));  // its alpha is not used
  label.SetBackColor(om::Color(200, 100, 50, 255));
  label.SetBackFill(true);
  label.SetAlpha(200);
  DrawThroughRecorder(label, 128);
  ASSERT_EQ(recorder.fills.size(), 1u);
  EXPECT_EQ(recorder.fills[0].rect, om::Rect(0, 0, 50, 20));
  // The fill has alpha 0x80, neither the back colour's 255 nor the composed alpha of the text; C8,
  // 64 and 32 are 200, 100 and 50.
  EXPECT_EQ(recorder.fills[0].color, 0x80C86432u);
  ASSERT_EQ(recorder.glyphs.size(), 1u);
  // 200 * 128 / 255 is 25600 / 255, which truncates to 100 (0x64), so the glyph colour is
  // 0x640A141E.
  EXPECT_EQ(recorder.glyphs[0].color, (uint32_t(200 * 128 / 255) << 24) | 0x0A141Eu);
}

TEST_F(LabelTest, PaddingFollowsTheLastDraw) {
  Label label;
  label.SetFont(font);
  label.SetText(L"Padded");
  label.SetPadding(4);
  // Setting the text measures nothing: before the first draw the text counts as 0 by 0, leaving 4
  // pixels of padding on each side.
  EXPECT_EQ(label.GetSize(), om::Point(8, 8));
  DrawThroughRecorder(label);
  const om::Point e = Extent(L"Padded");
  // Set again because the size is computed when SetPadding is called; the draw alone does not have
  // to change it.
  label.SetPadding(4);
  EXPECT_EQ(label.GetSize(), om::Point(e.x + 8, e.y + 8));
}

TEST_F(LabelTest, CopyStyleLeavesBackColourAndText) {
  Label from;
  from.SetFont(font);
  from.SetAlign(4, 2);
  from.SetColor(om::Color(1, 2, 3));
  from.SetShadowColor(om::Color(4, 5, 6));
  from.SetShadowOffset(om::Point(2, 3));
  from.SetSpacing(5);
  from.SetBackFill(true);
  from.SetBackColor(om::Color(9, 9, 9));
  from.SetText(L"source");
  Label to;
  to.SetText(L"mine");
  to.SetBackColor(om::Color(7, 7, 7));
  to.CopyStyle(from);
  EXPECT_EQ(to.GetAlign(), 4);
  // The mode is copied but its prefix length of 2 is not, just as the background switch is copied
  // without its colour.
  EXPECT_EQ(to.GetPrefixLength(), 0);
  EXPECT_EQ(to.GetColor(), om::Color(1, 2, 3));
  EXPECT_EQ(to.GetFont(), font);
  EXPECT_EQ(to.GetShadowColor(), om::Color(4, 5, 6));
  EXPECT_EQ(to.GetShadowOffset(), om::Point(2, 3));
  EXPECT_EQ(to.GetSpacing(), 5);
  EXPECT_TRUE(to.GetBackFill());
  EXPECT_EQ(to.GetBackColor(), om::Color(7, 7, 7));
  EXPECT_EQ(to.GetText(), L"mine");
}

TEST_F(LabelTest, AttributesAndDescription) {
  Label label;
  // The '3x' is deliberate: the leading digits are read as 3 and the rest is ignored.
  Apply(label,
        "<l name='title' text='Hi there' color='255,128,0' backColor='1,2,3' backFill='yes' align='3x'"
        " font='fntSans' size='120,24' spacing='2' position='5,6' alpha='90'/>");
  EXPECT_EQ(label.GetName(), L"title");
  EXPECT_EQ(label.GetText(), L"Hi there");
  EXPECT_EQ(label.GetColor(), om::Color(255, 128, 0));
  EXPECT_EQ(label.Actor::GetColor(), om::Color(255, 255, 255, 255));  // the tint stays white
  EXPECT_EQ(label.GetBackColor(), om::Color(1, 2, 3));
  EXPECT_TRUE(label.GetBackFill());
  EXPECT_EQ(label.GetAlign(), 3);
  EXPECT_EQ(label.GetFont(), font);
  EXPECT_EQ(label.GetSize(), om::Point(120, 24));
  EXPECT_EQ(label.GetSpacing(), 2);
  EXPECT_EQ(label.GetPosition(), om::Point(5, 6));
  EXPECT_EQ(label.GetAlpha(), 90);
  EXPECT_NE(label.Describe(false).find(L" [Label] color=255,128,0 align=3 text=Hi there"), std::wstring::npos)
      << label.Describe(false);
  // An unknown font name clears the font that was set before instead of keeping it.
  Apply(label, "<l font='fntMissing'/>");
  EXPECT_EQ(label.GetFont(), nullptr);
  label.ResetColors();
  EXPECT_EQ(label.GetColor(), om::Color(255, 255, 255, 255));
  EXPECT_TRUE(label.IsA(classid::kLabel));
  EXPECT_TRUE(label.IsA(classid::kActor));
  EXPECT_FALSE(label.IsA(classid::kButton));
}

}  // namespace
