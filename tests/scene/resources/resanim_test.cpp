/*
 * Drives image resources from a declaration in a list to the pixels of single cels. Each test
 * writes pictures and an images.xml into the fixture's work folder, has the manager read the list,
 * then asks for images by id. Sheet encodes each pixel's position in its colour, so one pixel read
 * back from a cel proves where it was cut. Failures are judged by a null result together with the
 * text collected in log. The last test loads the same ids from two threads at once.
 */
#include "scene/resources/ResAnim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/Image.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/Surface.h"
#include "tests/support/ResourceManagerFixture.h"

namespace {

// A sheet whose pixel colour tells where it lies: red = x / 4, green = y / 4.
plat::Image Sheet(int w, int h) {
  plat::Image image;
  image.width = w;
  image.height = h;
  image.pixels.resize(size_t(w) * h);
  // Each 4 x 4 block has one colour. A channel holds 8 bits, so positions are distinct only up to
  // 1024 pixels each way.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.pixels[size_t(y) * w + x] = 0xFF000000u | (uint32_t(x / 4) << 16) | (uint32_t(y / 4) << 8);
  return image;
}

// Adds helpers that write pictures and lists, and that inspect surfaces without crashing on null
// ones.
class ResAnimTest : public testsupport::ResourceManagerFixture {
 protected:
  void Png(const std::string& name, const plat::Image& image) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(image, bytes));
    ASSERT_TRUE(work.Write(name, std::string(bytes.begin(), bytes.end())));
  }
  void Jpeg(const std::string& name, const plat::Image& image) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodeJpeg(image, 100, false, bytes));
    ASSERT_TRUE(work.Write(name, std::string(bytes.begin(), bytes.end())));
  }
  // Only entries marked for preloading are loaded here. The pictures they name must therefore be
  // written before List is called.
  void List(const std::string& entries) {
    ASSERT_TRUE(work.Write("images.xml", "<r>" + entries + "</r>"));
    manager->LoadResourceList(L"images.xml");
  }

  // A null surface gives (-1, -1), which no real cel has, so a missing cel shows up as a failed
  // comparison and not as a crash.
  static om::Point Size(const om::RefPtr<om::Surface>& surface) {
    om::Surface* s = surface.get();
    return s ? om::Point(s->GetWidth(), s->GetHeight()) : om::Point(-1, -1);
  }
  // The top-left pixel of a surface (0xAARRGGBB).
  static uint32_t Pixel(const om::RefPtr<om::Surface>& surface) {
    om::Surface* s = surface.get();
    // The marker's alpha byte is 0xDE, while the sheets are opaque, so it cannot be mistaken for a
    // sheet pixel.
    if (!s) return 0xDEADBEEF;
    int pitch = 0;
    void* bits = nullptr;
    om::Rect one(0, 0, 1, 1);
    s->Lock(&one, &pitch, &bits);
    // The value is copied out before Unlock, because the bits may be used only while the surface
    // is locked. A failed lock leaves nothing to unlock.
    const uint32_t value = bits ? *static_cast<uint32_t*>(bits) : 0xDEADBEEF;
    if (bits) s->Unlock();
    return value;
  }
};

TEST_F(ResAnimTest, SheetsAreCutIntoLoopsAndCels) {
  Png("Images/Row.png", Sheet(256, 64));
  Png("odd.png", Sheet(100, 10));
  Png("grid.png", Sheet(128, 64));
  // The row entry differs from the written file in letter case and in its path separator, and must
  // still find it.
  List("<image id='row' file='images\\row.PNG' cels='4'/>"
       "<image id='odd' file='odd.png' cels='3'/>"
       "<image id='grid' file='grid.png' cels='4' loops='2' perm='yes'/>");
  ResAnim* row = manager->LoadAnim(L"row");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetLoops(), 1);
  ASSERT_EQ(row->GetCelsPerLoop().count, 1);
  EXPECT_EQ(row->GetCelsPerLoop().data[0], 4);
  EXPECT_EQ(row->GetCelCount(), 4);
  EXPECT_EQ(Size(row->GetSheet()), om::Point(256, 64));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Size(row->GetCel(0, c)), om::Point(64, 64));
  EXPECT_EQ(Pixel(row->GetCel(0, 3)), 0xFF000000u | (uint32_t(192 / 4) << 16));  // the rightmost
  ResAnim* odd = manager->LoadAnim(L"odd");
  ASSERT_NE(odd, nullptr);
  // 100 / 3 gives cels 33 wide, which cover 99 columns. The third starts at column 66, so its red
  // value is 66 / 4 = 16.
  EXPECT_EQ(Size(odd->GetCel(0, 2)), om::Point(33, 10));  // the last column is never shown
  EXPECT_EQ(Pixel(odd->GetCel(0, 2)), 0xFF000000u | (uint32_t(66 / 4) << 16));
  // GetCel takes the loop first and the cel second (not cel, loop): loop 1,
  // cel 0 of 2 x 4 is the fifth cel.
  ResAnim* grid = manager->LoadAnim(L"grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->IsPerm());
  EXPECT_EQ(grid->GetId(), L"grid");
  // The grid's cels are 32 x 32. Loop 1 starts at row 32, giving green 8, and cel 1 starts at
  // column 32, giving red 8, so swapped arguments would show.
  EXPECT_EQ(Pixel(grid->GetCel(1, 0)), 0xFF000000u | (uint32_t(32 / 4) << 8));
  EXPECT_EQ(Pixel(grid->GetCel(0, 1)), 0xFF000000u | (uint32_t(32 / 4) << 16));
  // One step past the end and one below zero, for the loop and for the cel. Each must answer a
  // null surface.
  const int outside[][2] = {{2, 0}, {0, 4}, {-1, 0}, {0, -1}};
  for (const auto& lc : outside) EXPECT_FALSE(grid->GetCel(lc[0], lc[1])) << lc[0] << "," << lc[1];
  EXPECT_EQ(manager->LoadAnim(L"grid"), grid);  // loaded once
}

TEST_F(ResAnimTest, CountsBelowOneAreReadAsOne) {
  Png("a.png", Sheet(40, 20));
  List("<image id='zero' file='a.png' cels='0' loops='abc'/><image id='many' file='a.png' cels='500'/>");
  ResAnim* zero = manager->LoadAnim(L"zero");
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->GetLoops(), 1);
  EXPECT_EQ(zero->GetCelCount(), 1);
  EXPECT_EQ(Size(zero->GetCel(0, 0)), om::Point(40, 20));
  // The message quotes the text as written in the list, along with the value used in its place.
  EXPECT_NE(log.find(L"Image zero: cels \"0\" read as 1"), std::wstring::npos) << log;
  EXPECT_NE(log.find(L"Image zero: loops \"abc\" read as 1"), std::wstring::npos) << log;
  // More cels than columns: cut to one-pixel cels, not 500 empty ones.
  ResAnim* many = manager->LoadAnim(L"many");
  ASSERT_NE(many, nullptr);
  // The sheet is 40 pixels wide, so the count is cut from 500 to 40 and the last valid cel is 39.
  EXPECT_EQ(many->GetCelCount(), 40);
  EXPECT_EQ(Size(many->GetCel(0, 39)), om::Point(1, 20));
}

TEST_F(ResAnimTest, JpegPicturesTakeTheirAlphaFromAPngMask) {
  plat::Image picture = Sheet(16, 8);
  // A flat colour keeps JPEG losses small enough for the tolerance of 3 used below.
  for (uint32_t& p : picture.pixels) p = 0xFF204060u;
  Jpeg("pic.jpg", picture);
  plat::Image mask = Sheet(16, 8);
  // The mask is opaque throughout and only its red differs, 0x80 on the left and 0 on the right.
  // The alpha values expected below therefore cannot come from the mask's own alpha. With two cels
  // of 8 pixels, each cel lies wholly in one half.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) mask.pixels[size_t(y) * 16 + x] = x < 8 ? 0xFF800000u : 0xFF000000u;
  Png("pic_a.png", mask);
  ASSERT_TRUE(work.Write("junk.png", "junk"));
  List("<image id='pic' file='pic.jpg' cels='2' alphaSrc='pic_a.png'/>"
       "<image id='nomask' file='pic.jpg' alphaSrc='gone.png'/>"
       "<image id='junkmask' file='pic.jpg' alphaSrc='junk.png'/>");
  ResAnim* pic = manager->LoadAnim(L"pic");
  ASSERT_NE(pic, nullptr);
  const uint32_t left = Pixel(pic->GetCel(0, 0));
  const uint32_t right = Pixel(pic->GetCel(0, 1));
  EXPECT_EQ(left >> 24, 0x80u);
  EXPECT_EQ(right >> 24, 0x00u);
  // The colour stays the picture's (JPEG rounding aside).
  EXPECT_NEAR(int((left >> 16) & 0xFF), 0x20, 3);
  EXPECT_NEAR(int((left >> 8) & 0xFF), 0x40, 3);
  // A missing mask leaves the picture opaque and says so.
  ResAnim* nomask = manager->LoadAnim(L"nomask");
  ASSERT_NE(nomask, nullptr);
  EXPECT_EQ(Pixel(nomask->GetCel(0, 0)) >> 24, 0xFFu);
  EXPECT_NE(log.find(L"Could not load alpha mask gone.png of pic.jpg"), std::wstring::npos) << log;
  // A mask that exists but cannot be decoded is treated like a missing one: the picture still
  // loads and the log names the mask.
  ASSERT_NE(manager->LoadAnim(L"junkmask"), nullptr);
  EXPECT_NE(log.find(L"Could not load alpha mask junk.png of pic.jpg"), std::wstring::npos) << log;
}

TEST_F(ResAnimTest, UnloadableImagesAreNotKept) {
  std::vector<uint8_t> big;
  ASSERT_TRUE(plat::EncodePng(Sheet(2, 2), big));
  // 0x2328 is 9000. The file really holds 2 x 2 pixels, so the refusal can only come from the
  // width stated in the header.
  big[16] = 0; big[17] = 0; big[18] = 0x23; big[19] = 0x28;  // the header says 9000 wide
  ASSERT_TRUE(work.Write("big.png", std::string(big.begin(), big.end())));
  ASSERT_TRUE(work.Write("junk.png", "not an image at all"));
  List("<image id='missing' file='nothere.png'/><image id='big' file='big.png'/>"
       "<image id='junk' file='junk.png'/>");
  struct Case {
    const wchar_t* id;
    const wchar_t* line;
  } cases[] = {
      {L"missing", L"Could not load file nothere.png"},
      {L"big", L"Image big.png is larger than 8192 x 8192 pixels; refused"},
      {L"junk", L"Could not load file junk.png"},
  };
  for (const Case& c : cases) {
    // Cleared before each request so that the lines found belong to this load and not to an
    // earlier one.
    log.clear();
    EXPECT_EQ(manager->LoadAnim(c.id), nullptr) << c.id;
    EXPECT_NE(log.find(c.line), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"ResourceManager::LoadAnim(" + std::wstring(c.id) + L") could not create resource."),
              std::wstring::npos)
        << log;
    // A failed load must leave nothing registered, otherwise the second request below would find
    // an entry and not try again.
    EXPECT_FALSE(manager->IsResourceLoaded(c.id));
    log.clear();
    EXPECT_EQ(manager->LoadAnim(c.id), nullptr);  // tried (and reported) again
    EXPECT_NE(log.find(L"could not create resource."), std::wstring::npos);
  }
  log.clear();
  EXPECT_EQ(manager->LoadAnim(L"undeclared"), nullptr);
  EXPECT_EQ(log, L"");  // no message for an undeclared image
}

TEST_F(ResAnimTest, PreloadFlagsAndDuplicateIds) {
  Png("a.png", Sheet(8, 8));
  Png("b.png", Sheet(16, 16));
  // The first three count as yes, whatever their letter case, and the rest as no, including -1 and
  // the yes with a leading space. The check below uses i < 3, so new spellings must go on the
  // right side of that border.
  const char* flags[] = {"yes", "1", "TRUE", "0", "no", "-1", "abc", " yes"};
  std::string entries;
  for (int i = 0; i < 8; ++i)
    entries += "<image id='p" + std::to_string(i) + "' file='a.png' preload='" + flags[i] + "'/>";
  entries += "<image id='dup' file='a.png'/><image id='dup' file='b.png'/>";
  List(entries);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(manager->IsResourceLoaded(L"p" + std::to_wstring(i)), i < 3) << flags[i];
  ResAnim* dup = manager->LoadAnim(L"dup");
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(Size(dup->GetSheet()), om::Point(8, 8));  // the first declaration
}

TEST_F(ResAnimTest, RegisterImageDeclaresAndLoadsAtOnce) {
  Png("listed.png", Sheet(8, 8));
  Png("coded.png", Sheet(32, 16));
  List("<image id='listed' file='listed.png'/>");
  // A listed id answers the listed image; the arguments are not used.
  ResAnim* listed = manager->RegisterImage(L"coded.png", L"", 4, 2, L"listed");
  // The 8 x 8 sheet checked next belongs to listed.png; coded.png would give 32 x 16.
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(Size(listed->GetSheet()), om::Point(8, 8));
  // A new id is declared and (unlike the game's note of "on first use") loaded now.
  ResAnim* coded = manager->RegisterImage(L"coded.png", L"", 4, 2, L"coded");
  ASSERT_NE(coded, nullptr);
  EXPECT_TRUE(manager->IsResourceLoaded(L"coded"));
  EXPECT_EQ(coded->GetLoops(), 2);
  // The arguments 4, 2 mean cels, then loops. A 32 x 16 sheet thus gives cels of 8 x 8, and (1, 3)
  // is the last one.
  EXPECT_EQ(Size(coded->GetCel(1, 3)), om::Point(8, 8));
  EXPECT_FALSE(coded->IsPerm());
  ResID d;
  ASSERT_TRUE(manager->FindDeclared(L"coded", d));
  // The declaration stores loops first and cels second, the reverse of the RegisterImage
  // arguments.
  EXPECT_EQ(d.params[0], L"2");
  EXPECT_EQ(d.params[1], L"4");
  EXPECT_EQ(d.perm, L"no");
  // The id is already known, so the same object comes back and other.png, which does not exist, is
  // never needed.
  EXPECT_EQ(manager->RegisterImage(L"other.png", L"", 1, 1, L"coded"), coded);
  EXPECT_EQ(manager->GetLock().GetLockCount(), 0);  // every return released the lock
  EXPECT_EQ(manager->RegisterImage(L"nothere.png", L"", 1, 1, L"broken"), nullptr);
  // The failing path has to release the lock too, or other threads would wait on it forever.
  EXPECT_EQ(manager->GetLock().GetLockCount(), 0);
  // Releasing: non-permanent ones go, the next request loads them again.
  manager->ReleaseUnlessPerm(coded);
  // The old pointer must not be used after the release, so the rest goes by id.
  EXPECT_FALSE(manager->IsResourceLoaded(L"coded"));
  EXPECT_NE(manager->LoadAnim(L"coded"), nullptr);
}

// The loading thread loads images on demand while the main thread asks for
// the same ones; whichever thread loads an id first, both get the same
// resource and every id ends up in the list once.
TEST_F(ResAnimTest, LoadOnDemandFromASecondThread) {
  constexpr int kImages = 40;
  std::string entries;
  for (int i = 0; i < kImages; ++i) {
    // Widths run from 16 to 55, so a cel's size tells which image it came from.
    Png("img" + std::to_string(i) + ".png", Sheet(16 + i, 8));
    entries += "<image id='i" + std::to_string(i) + "' file='img" + std::to_string(i) + ".png' cels='2'/>";
  }
  List(entries);
  // The loader alone writes loaded and the main thread reads it only after join, so done is the
  // one variable that both touch while running.
  std::atomic<bool> done{false};
  std::vector<ResAnim*> loaded(kImages, nullptr);
  std::thread loader([&] {
    for (int i = 0; i < kImages; ++i) loaded[i] = manager->LoadAnim(L"i" + std::to_wstring(i));
    done = true;
  });
  std::vector<ResAnim*> seen(kImages, nullptr);
  while (!done) {
    // The loader counts up while this walk goes down from 39 in steps of three, so each thread
    // gets a chance to load some images first.
    for (int i = kImages - 1; i >= 0; i -= 3) {
      const std::wstring id = L"i" + std::to_wstring(i);
      seen[i] = manager->LoadAnim(id);  // may load it here first
      manager->GetString(id, L"");
    }
  }
  loader.join();
  // A count above 40 would mean that both threads had appended the same id.
  EXPECT_EQ(manager->GetLoadedCount(), kImages);
  for (int i = 0; i < kImages; ++i) {
    ASSERT_NE(loaded[i], nullptr) << i;
    EXPECT_EQ(manager->LoadAnim(L"i" + std::to_wstring(i)), loaded[i]);
    // Indices the walk skips stay null, and all of them do if the loader finishes before the first
    // pass.
    if (seen[i]) {
      EXPECT_EQ(seen[i], loaded[i]) << i;
    }
    EXPECT_EQ(Size(loaded[i]->GetCel(0, 1)), om::Point((16 + i) / 2, 8));
  }
}

}  // namespace
