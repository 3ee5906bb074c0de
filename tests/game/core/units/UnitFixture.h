#pragma once
// What the unit-file tests share: a headless display with a resource manager
// in a temporary working folder, sheets written as PNG files of known cel
// sizes, and XML parsed from strings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/resources/XmlData.h"
#include "tests/support/SceneResourcesFixture.h"
#include "tests/support/SheetFile.h"
#include "tests/support/TempDir.h"

namespace unittest {

class UnitFixture : public testsupport::SceneResourcesFixture {
 protected:
  // An opaque sheet of cels x loops cels of cw x ch pixels.
  void Sheet(const std::string& name, int cels, int loops, int cw, int ch) {
    testsupport::WriteSheetPng(dir, name, cels, loops, cw, ch, 0xFF808080u);
  }
  // The document's root element made current.
  std::unique_ptr<XmlData> Parse(const std::string& text) {
    auto xml = std::make_unique<XmlData>();
    EXPECT_TRUE(xml->Parse(text.c_str(), L""));
    return xml;
  }
  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.Path()};
};

}  // namespace unittest
