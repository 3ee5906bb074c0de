// Writing content: only changed files are written, a rewritten file loses its
// stale scrambled copy, alpha pictures carry the alpha in their red channel,
// and the content tools give the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "platform/image/Image.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Turns text into the byte vector that Write takes; the text's terminating zero is not included.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Takes one file through three writers on the same folder: created, given the same bytes, then
// given new ones. Each step has its own writer, so each count of rewritten files starts from zero.
TEST(WriterTest, WritesOnlyWhatChangedAndDropsTheStaleScrambledCopy) {
  testsupport::TempDir dir;
  content::Writer first(dir.Path());
  ASSERT_TRUE(first.Write("xml/a.xml", Bytes("<a/>")));
  EXPECT_EQ(first.Rewritten(), 1);
  EXPECT_EQ(dir.Read("xml/a.xml"), "<a/>");

  // The game made its scrambled copy; the same bytes again keep it.
  ASSERT_TRUE(dir.Write("xml/a.xmle", "scrambled"));
  content::Writer same(dir.Path());
  ASSERT_TRUE(same.Write("xml/a.xml", Bytes("<a/>")));
  // This writer never saw the first write, so a count of 0 means the bytes were compared with the
  // file on disk.
  EXPECT_EQ(same.Rewritten(), 0);
  EXPECT_TRUE(dir.Exists("xml/a.xmle"));

  // New bytes replace the file and remove the copy.
  content::Writer changed(dir.Path());
  ASSERT_TRUE(changed.Write("xml/a.xml", Bytes("<b/>")));
  EXPECT_EQ(changed.Rewritten(), 1);
  EXPECT_EQ(dir.Read("xml/a.xml"), "<b/>");
  EXPECT_FALSE(dir.Exists("xml/a.xmle"));
  EXPECT_FALSE(dir.Exists("xml/a.xml.tmp"));

  ASSERT_TRUE(changed.Finish(dir.File("stamp")));
  EXPECT_EQ(dir.Read("stamp"), "xml/a.xml\n");
}

TEST(WriterTest, AFailedWriteFailsTheToolAndWritesNoStamp) {
  testsupport::TempDir dir;
  // A plain file cannot have children, so "blocked/a.png" can never be created, whatever rights
  // the test runs with.
  ASSERT_TRUE(dir.Write("blocked", "a file where a folder should be"));
  content::Writer writer(dir.Path());
  EXPECT_FALSE(writer.Write("blocked/a.png", Bytes("x")));
  // Empty content counts as a failure too, even though this path could be written.
  EXPECT_FALSE(writer.Write("empty.png", {}));
  EXPECT_FALSE(writer.Ok());
  // A failed write sticks to the writer: Finish refuses as well and leaves no stamp behind.
  EXPECT_FALSE(writer.Finish(dir.File("stamp")));
  EXPECT_FALSE(dir.Exists("stamp"));
}

TEST(PictureTest, TheAlphaPictureHoldsTheAlphaInItsRedChannel) {
  // Four pixels in a row: 0 stays transparent, 1 is half-transparent orange, 2 is opaque blue and
  // 3 stays transparent.
  content::Picture picture(4, 1);
  cairo_t* cr = picture.Cr();
  cairo_set_source_rgba(cr, 1.0, 0.5, 0.0, 0.5);
  cairo_rectangle(cr, 1, 0, 1, 1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.0, 0.0, 1.0);
  cairo_rectangle(cr, 2, 0, 1, 1);
  cairo_fill(cr);

  plat::Image rgba, colour, alpha;
  const std::vector<uint8_t> a = picture.EncodePng(), c = picture.EncodeColourPng(), m = picture.EncodeAlphaPng();
  ASSERT_TRUE(plat::DecodeImage(a.data(), a.size(), rgba));
  ASSERT_TRUE(plat::DecodeImage(c.data(), c.size(), colour));
  ASSERT_TRUE(plat::DecodeImage(m.data(), m.size(), alpha));
  EXPECT_EQ(rgba.pixels[0], 0x00000000u);
  // Pixels read as 0xAARRGGBB, so the top byte is the alpha: 0.5 x 255 = 127.5, stored as 128
  // (0x80).
  EXPECT_EQ(rgba.pixels[1] >> 24, 0x80u);
  EXPECT_EQ(rgba.pixels[2], 0xFF0000FFu);
  // Opaque colour; the transparent edge pixels take their neighbour's colour.
  EXPECT_EQ(colour.pixels[0] & 0xFF000000u, 0xFF000000u);
  // Each transparent pixel has just one neighbour, and it is painted: 0 takes the orange of 1, and
  // 3 takes the blue of 2.
  EXPECT_EQ(colour.pixels[0], colour.pixels[1]);
  EXPECT_EQ(colour.pixels[3], 0xFF0000FFu);
  // The alpha picture is itself opaque: alpha 0 becomes black, and full alpha becomes white.
  EXPECT_EQ(alpha.pixels[0], 0xFF000000u);
  EXPECT_EQ((alpha.pixels[1] >> 16) & 0xFF, 0x80u);
  EXPECT_EQ(alpha.pixels[2], 0xFFFFFFFFu);
}

TEST(PictureTest, JpegPicturesDecodeAtTheirSize) {
  content::Picture picture(48, 20);
  cairo_set_source_rgb(picture.Cr(), 0.2, 0.7, 0.3);
  cairo_paint(picture.Cr());
  const std::vector<uint8_t> jpeg = picture.EncodeJpeg();
  EXPECT_EQ(jpeg, picture.EncodeJpeg());
  plat::Image image;
  ASSERT_TRUE(plat::DecodeImage(jpeg.data(), jpeg.size(), image));
  EXPECT_EQ(image.width, 48);
  EXPECT_EQ(image.height, 20);
  // The shift picks out green: 0.7 x 255 is about 178, and the margin of 4 allows for JPEG's loss.
  EXPECT_NEAR(static_cast<int>((image.pixels[0] >> 8) & 0xFF), 178, 4);
}

// Reads every regular file under the root, keyed by its path relative to that root, so trees in
// different folders can be compared name by name.
std::map<std::string, std::string> ReadTree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), root).generic_string()] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

// Runs each tool once into two separate folders and again into the first, then compares file times
// and bytes. Tools are found by listing the sources directly in the tools folder, so a new one is
// covered without a change here, but each .cpp there must have a matching content_ program.
TEST(ContentToolsTest, EveryToolWritesTheSameBytesOnEveryRunAndRewritesNothingUnchanged) {
  std::vector<std::string> tools;
  for (const auto& entry : fs::directory_iterator(CONTENT_SOURCE_DIR "/tools")) {
    if (entry.path().extension() == ".cpp") tools.push_back(entry.path().stem().string());
  }
  // With no tools found, the loops below would check nothing.
  ASSERT_FALSE(tools.empty());
  testsupport::TempDir one, two;
  for (const std::string& tool : tools) {
    const std::string program = std::string(CONTENT_TOOLS_DIR) + "/content_" + tool;
    for (const testsupport::TempDir* dir : {&one, &two}) {
      // All tools share one "out" folder, while the stamps lie beside it and so stay out of both
      // comparisons.
      const std::string command = "'" + program + "' '" + dir->Path() + "/out' '" + dir->Path() + "/" + tool +
                                  ".stamp' >/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
  }
  // A third run over the first folder rewrites nothing: every file keeps its time.
  std::map<std::string, fs::file_time_type> times;
  // Folders are recorded along with files, so a name added to or removed from one during the third
  // run shows up as well.
  for (const auto& entry : fs::recursive_directory_iterator(one.Path() + "/out"))
    times[entry.path().string()] = fs::last_write_time(entry.path());
  for (const std::string& tool : tools) {
    const std::string command = "'" + std::string(CONTENT_TOOLS_DIR) + "/content_" + tool + "' '" + one.Path() +
                                "/out' '" + one.Path() + "/" + tool + ".stamp' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  for (const auto& [path, time] : times) EXPECT_TRUE(fs::last_write_time(path) == time) << path << " was rewritten";

  const auto a = ReadTree(one.Path() + "/out"), b = ReadTree(two.Path() + "/out");
  EXPECT_FALSE(a.empty());
  // Equal counts, together with every name of the first tree being found in the second, mean that
  // neither has an extra file.
  EXPECT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    auto other = b.find(name);
    ASSERT_NE(other, b.end()) << name;
    EXPECT_TRUE(bytes == other->second) << name << " differs between two runs";
  }
}

}  // namespace
