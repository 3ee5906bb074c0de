#pragma once
// The warning signs of a level, one per "warning" element of its level XML:
// which paths a sign stands for and where it stands. The signs are shown
// between waves for the paths the coming wave uses and hidden when a wave
// starts.
#include <cstddef>
#include <cstdint>
#include <vector>

class XmlData;

class WaveWarning {
 public:
  struct Record {
    int32_t path = 0;   // "path"
    int32_t path2 = 0;  // "path2"
    float x = 0.0f;     // "x" + 112: screen pixels
    float y = 0.0f;     // "y"
    bool shown = false;
  };

  // One sign from a "warning" element.
  void AddPath(XmlData* element);
  // Hides every sign.
  void HideAll();
  // Removes every sign.
  void Clear() { _records.clear(); }

  int32_t Count() const { return static_cast<int32_t>(_records.size()); }
  const Record& Get(int32_t i) const { return _records[static_cast<size_t>(i)]; }

 private:
  std::vector<Record> _records;
};
