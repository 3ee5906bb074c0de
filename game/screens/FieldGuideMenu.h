#pragma once
// The field guide's pages: one per kind of pest the current player has met
// (the FieldGuide record, g_pFieldGuide), in the order met. Main thread only.
#include <cstdint>

class FieldGuide;

class FieldGuideMenu {
 public:
  explicit FieldGuideMenu(FieldGuide& guide) : _guide(guide) {}

  // Page 0, then shown (the screen's builder).
  void Open();
  void Next();  // up to the last kind met
  void Prev();  // down to page 0
  // The page's pest: its public name, its description and its movie. A page
  // outside the kinds met shows the Beetle (id 0).
  void ShowPage();

 private:
  FieldGuide& _guide;
};
