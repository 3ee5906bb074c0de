/*
 * Steps through the pages of a help source and fills the screen's items from the current record.
 * Reset takes the page count and goes to page 0; NextPage and PrevPage move the index within that
 * count; all three end in ShowPage, which fetches the record anew and shows either its movie or
 * its picture.
 */
#include "game/screens/HelpPages.h"

#include <algorithm>

#include "game/core/data/FormatText.h"
#include "game/screens/ExtrasPage.h"
#include "scene/core/Actor.h"
#include "scene/movie/MovieActor.h"

namespace {
constexpr const wchar_t* kPage = L"HelpPages";
}

void HelpPages::Reset() {
  _index = 0;
  _count = _source ? std::max(_source->CountHelp(), 0) : 0;
  ShowPage();
}

void HelpPages::NextPage() {
  // With no pages the count is 0, so the limit is -1 and the index stays at 0.
  if (_index >= _count - 1) return;
  ++_index;
  ShowPage();
}

void HelpPages::PrevPage() {
  if (_index <= 0) return;
  --_index;
  ShowPage();
}

void HelpPages::ShowPage() {
  using namespace extraspage;
  HelpPage page;
  if (!_source || _index < 0 || _index >= _count || !_source->GetHelp(_index, page)) {
    // No help page: nothing to show.
    for (const wchar_t* name : {L"description", L"swf", L"image"}) Show(name, false, kPage);
    if (auto* movie = dynamic_cast<MovieActor*>(Find(L"swf", kPage))) movie->Close();
    ShowArrows(false, false, kPage);
    SetText(L"page", L"", kPage);
    return;
  }
  ShowArrows(_index < _count - 1, _index > 0, kPage);
  // The index counts from 0, the shown number from 1: index 2 reads as page 3.
  SetText(L"page", FormatWide16(Text(L"page_number"), {_index + 1}), kPage);
  if (!page.text.empty()) {
    SetText(L"description", page.text, kPage);
    Show(L"description", true, kPage);
  } else {
    Show(L"description", false, kPage);
  }
  if (!page.movie.empty()) {
    Show(L"image", false, kPage);
    Show(L"swf", true, kPage);
    PlayMovie(L"swf", page.movie, kPage);
    return;
  }
  Show(L"swf", false, kPage);
  // Leaving a movie page for a picture page closes the movie as well as hiding its item.
  if (auto* movie = dynamic_cast<MovieActor*>(Find(L"swf", kPage))) movie->Close();
  auto* image = dynamic_cast<Actor*>(Find(L"image", kPage));
  if (image && !page.picture.empty()) {
    image->SetAnim(page.picture, -1, -1);
    image->SetVisible(true);
  } else if (image) {
    image->SetVisible(false);
  }
}
