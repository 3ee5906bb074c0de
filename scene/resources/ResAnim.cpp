/*
 * Turns an image declaration into a sheet surface and a flat, row-by-row list of cel surfaces cut
 * from it. Load decodes the file and its optional mask in memory, joins them, makes the sheet and
 * then slices it; GetCel maps a loop and a column back to a position in the flat list. The id and
 * the permanent flag are set only once the slicing is done, so a failed Load leaves them as they
 * were.
 */
#include "scene/resources/ResAnim.h"

#include <algorithm>
#include <memory>

#include "scene/core/TextNumbers.h"
#include "scene/resources/ImageHeader.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/AlphaMask.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"
#include "shell/files/EncryptedFile.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace {

// Reads an image file whole and decodes it into a memory surface; empty when
// the file is missing, undecodable or too large.
om::RefPtr<om::MemorySurface> LoadMemorySurface(om::Display* display, const std::wstring& file) {
  om::RefPtr<om::MemorySurface> memory;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> data = om::EncryptedFile::LoadFile(file, size, false);
  if (!data || size <= 0) return memory;
  // The stated size is checked before decoding, because decoding is what takes memory for the
  // pixels. Data whose size cannot be read passes here and is left to the decoder.
  if (!imageheader::IsAcceptable(data.get(), static_cast<size_t>(size))) {
    om::DebugStream() << L"Image " << file << L" is larger than " << imageheader::kMaxDimension
                      << L" x " << imageheader::kMaxDimension << L" pixels; refused";
    return memory;
  }
  display->CreateMemorySurfaceFromData(memory, data.get(), static_cast<unsigned>(size));
  // An undecodable file may still leave an empty surface behind.
  if (memory && (memory->GetWidth() < 1 || memory->GetHeight() < 1)) memory.reset();
  return memory;
}

// Keeps the counts usable as divisors and loop limits: a text that reads as 0 or less becomes 1
// and is logged.
int32_t CountAtLeastOne(const std::wstring& text, const wchar_t* what, const std::wstring& id) {
  const int32_t count = scenetext::LeadingInt(text);
  if (count >= 1) return count;
  om::DebugStream() << L"Image " << id << L": " << what << L" \"" << text << L"\" read as 1";
  return 1;
}

}  // namespace

ResAnim::ResAnim() = default;

ResAnim::~ResAnim() {
  // The cels were cut from the sheet, so their references are dropped before the sheet's own.
  _cels.clear();
  _sheet.reset();
}

bool ResAnim::IsA(int32_t classId) const {
  return classId == classid::kResAnim || Base::IsA(classId);
}

bool ResAnim::Load(om::Display* display, const ResID& declaration) {
  int32_t loops = CountAtLeastOne(declaration.params[0], L"loops", declaration.id);
  int32_t cels = CountAtLeastOne(declaration.params[1], L"cels", declaration.id);
  const std::wstring& maskFile = declaration.params[2];
  if (display) {
    om::RefPtr<om::MemorySurface> memory = LoadMemorySurface(display, declaration.file);
    // The mask must be applied while the picture is still a memory surface, since the sheet is
    // made from that surface afterwards. A mask that fails to load is only logged, and the picture
    // is used without it.
    if (memory && !maskFile.empty()) {
      om::RefPtr<om::MemorySurface> mask = LoadMemorySurface(display, maskFile);
      if (mask) {
        om::ApplyAlphaMask(memory, mask);
      } else {
        om::DebugStream() << L"Could not load alpha mask " << maskFile << L" of " << declaration.file;
      }
    }
    if (memory) display->CreateSurfaceFromMemory(_sheet, memory, 0, 0);
  }
  // Without a display or a decoded picture no sheet is made here, and the null check below reports
  // the failure.
  om::Surface* sheet = _sheet.get();
  // An undecodable file may still leave an empty surface behind: no pixels,
  // no sheet.
  if (sheet && (sheet->GetWidth() < 1 || sheet->GetHeight() < 1)) sheet = nullptr;
  if (!sheet) {
    _sheet.reset();
    om::DebugStream() << L"Could not load file " << declaration.file;
    return false;
  }
  // A cel is at least one pixel: more cels than the sheet has columns (or loops
  // than rows) would only make empty cels, possibly a great many of them.
  if (cels > sheet->GetWidth() || loops > sheet->GetHeight()) {
    om::DebugStream() << L"Image " << declaration.id << L": " << cels << L" cels in " << loops
                      << L" loops do not fit " << sheet->GetWidth() << L" x " << sheet->GetHeight()
                      << L" pixels; cut to the sheet";
    if (cels > sheet->GetWidth()) cels = std::max(1, sheet->GetWidth());
    if (loops > sheet->GetHeight()) loops = std::max(1, sheet->GetHeight());
  }
  // Integer division drops the remainder: a sheet 100 pixels wide with 3 cels gives cels of 33,
  // and the last column of pixels belongs to none.
  const int32_t celWidth = sheet->GetWidth() / cels;
  const int32_t celHeight = sheet->GetHeight() / loops;
  _loops = loops;
  // The cast comes first so that the product is computed as size_t and not as a 32-bit int.
  _cels.reserve(static_cast<size_t>(loops) * cels);
  for (int32_t l = 0; l < loops; ++l) {
    for (int32_t c = 0; c < cels; ++c) {
      om::RefPtr<om::Surface> cel;
      display->CreateSubSurface(cel, _sheet, om::Rect(c * celWidth, l * celHeight, celWidth, celHeight));
      // Appended even if the cut left it empty, so that positions in the list keep matching loop
      // and column.
      _cels.push_back(cel);
    }
    _celsPerLoop.Add(cels);
  }
  SetId(declaration.id);
  SetPerm(om::StringToBool(declaration.perm));
  return true;
}

om::RefPtr<om::Surface> ResAnim::GetCel(int32_t loop, int32_t cel) {
  if (loop < 0 || loop >= _loops || loop >= _celsPerLoop.count) return om::RefPtr<om::Surface>();
  if (cel < 0 || cel >= _celsPerLoop.data[loop]) return om::RefPtr<om::Surface>();
  size_t index = 0;
  // Adds up the rows above, then the column: with 4 cels per loop, loop 2 and cel 1 give 4 + 4 + 1
  // = 9.
  for (int32_t l = 0; l < loop; ++l) index += static_cast<size_t>(_celsPerLoop.data[l]);
  index += static_cast<size_t>(cel);
  if (index >= _cels.size()) return om::RefPtr<om::Surface>();
  return _cels[index];
}
