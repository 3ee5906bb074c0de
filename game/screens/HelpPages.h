#pragma once
// The help screen's pages: the tutorial records marked as help pages, one
// page each, with a page number, a text and a movie or a picture. The pages
// come from a HelpSource (the tutorials); without one, or with no help page,
// the screen shows no page: the text, the movie, the picture and both
// arrows are hidden. Main thread only.
#include <cstdint>
#include <string>

// One help page as the tutorials describe it.
struct HelpPage {
  std::wstring text;     // the page's text (empty: the text item is hidden)
  std::wstring movie;    // a movie file, or empty
  std::wstring picture;  // an image id, used when there is no movie
};

class HelpSource {
 public:
  virtual ~HelpSource() = default;
  // The number of help pages.
  virtual int32_t CountHelp() = 0;
  // The index-th help page; false when there is none.
  virtual bool GetHelp(int32_t index, HelpPage& page) = 0;
};

class HelpPages {
 public:
  // Not owned; null: no help pages.
  void SetSource(HelpSource* source) { _source = source; }

  // Page 0 of the source's pages, then shown (the screen's builder).
  void Reset();
  void NextPage();
  void PrevPage();
  void ShowPage();

  int32_t GetIndex() const { return _index; }
  int32_t GetCount() const { return _count; }

 private:
  HelpSource* _source = nullptr;
  int32_t _index = 0;
  int32_t _count = 0;
};
