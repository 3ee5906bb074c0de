#pragma once
// An image resource: one image (the sheet) cut into equal cels, in rows called
// loops. Cels are numbered row after row: the cels of loop 0 from left to
// right, then those of loop 1, and so on. The cel size is the sheet size
// divided by the counts (integer division: a remainder at the right or bottom
// edge is never shown).
//
// A separate alpha-mask image may give the sheet its transparency: the mask's
// red channel becomes the sheet's alpha (JPEG pictures with PNG masks).
#include <cstdint>
#include <vector>

#include "scene/core/FastVector.h"
#include "scene/resources/Res.h"
#include "shell/display/Surface.h"

struct ResID;

namespace om {
class Display;
}

class ResAnim : public Res {
 public:
  ResAnim();
  // Drops the references to the sheet and the cels.
  ~ResAnim() override;

  // 30 and 0 only (not Res's 29).
  bool IsA(int32_t classId) const override;

  // From an IMAGE declaration: parameter 0 loops, 1 cels, 2 the alpha-mask
  // file. Counts below 1 are read as 1. False (with "Could not load file ...")
  // when no sheet results: the file is missing, undecodable, or larger than
  // 8192 pixels either way.
  virtual bool Load(om::Display* display, const ResID& declaration);
  // The cel of that loop (row) and cel (column); empty outside the sheet.
  virtual om::RefPtr<om::Surface> GetCel(int32_t loop, int32_t cel);

  int32_t GetLoops() const { return _loops; }
  // One entry per loop: the number of cels in it.
  const FastVector<int>& GetCelsPerLoop() const { return _celsPerLoop; }
  int32_t GetCelCount() const { return static_cast<int32_t>(_cels.size()); }
  const om::RefPtr<om::Surface>& GetSheet() const { return _sheet; }

 private:
  int32_t _loops = 0;
  FastVector<int> _celsPerLoop{10};
  std::vector<om::RefPtr<om::Surface>> _cels;
  om::RefPtr<om::Surface> _sheet;
};
