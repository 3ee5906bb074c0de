/*
 * Turns click events into page turns and fills the dialog's named children from the pages XML. The
 * page number is not stored anywhere: it is the cel the art actor shows, so ShowPage reads it
 * back, moves it and writes it again. Each call also looks up the children and loads the XML anew,
 * so a changed resource id takes effect at the next ShowPage.
 */
#include "scene/widgets/RulesDialogKesh.h"

#include <memory>

#include "scene/core/Actor.h"
#include "scene/core/SceneEvents.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/TextBlock.h"
#include "shell/input/Event.h"

namespace {

std::wstring Attribute(XmlData* element, const wchar_t* name) {
  std::wstring text;
  if (element) element->GetString(name, text, std::wstring());
  return text;
}

// The cels in loop 0 of the actor's animation; 0 without one.
int32_t PageCount(const Actor* art) {
  const ResAnim* anim = art ? art->GetAnimRes() : nullptr;
  // The count is tested before data[0] is read.
  if (!anim || anim->GetLoops() < 1 || anim->GetCelsPerLoop().count < 1) return 0;
  return anim->GetCelsPerLoop().data[0];
}

}  // namespace

RulesDialogKesh::RulesDialogKesh() { SetName(L"RulesDialogKesh"); }

RulesDialogKesh::~RulesDialogKesh() = default;

bool RulesDialogKesh::IsA(int32_t classId) const {
  return classId == classid::kRulesDialogKesh || Dialog::IsA(classId);
}

bool RulesDialogKesh::HandleEvent(om::Event& event) {
  if (event.GetType() == sceneevent::kClick) {
    // With a dialog click id of 500, a click with id 502 gives 2 and turns forward.
    switch (event.ClickId() - GetClickID()) {
      case 0:
        Cue(this, -1, 0);
        return true;
      case 1:
        ShowPage(-1);
        return true;
      case 2:
        ShowPage(1);
        return true;
      default: break;
    }
  }
  return Dialog::HandleEvent(event);
}

void RulesDialogKesh::ShowPage(int32_t delta) {
  XmlData* xml = g_pResourceManager ? g_pResourceManager->LoadXml(_rulesXml) : nullptr;
  Item* artItem = FindDescendant(L"rulesPagesArt");
  Actor* art = artItem && artItem->IsA(classid::kActor) ? static_cast<Actor*>(artItem) : nullptr;
  Item* next = FindDescendant(L"rulesButtonNext");
  Item* prev = FindDescendant(L"rulesButtonPrev");
  Item* titleItem = FindDescendant(L"rulesPagesTitle");
  Item* textItem = FindDescendant(L"rulesPagesText");

  // The cel is read only after this call, so paging relies on SetAnim with -1, -1 leaving the cel
  // in place.
  if (art) art->SetAnim(Attribute(xml, L"anim"), -1, -1);
  if (next) next->SetEnabled(true);
  if (prev) prev->SetEnabled(true);

  int32_t page = (art ? art->GetCel() : 0) + delta;
  const int32_t pages = PageCount(art);
  // The upper bound is tested before the lower one. With no pages, page becomes -1 here and the
  // next test lifts it to 0, so both buttons end disabled; with a single page both tests hold as
  // well. With three pages, cel 1 and delta 1 give page 2, and only next is disabled.
  if (page >= pages - 1) {
    page = pages - 1;
    if (next) next->SetEnabled(false);
  }
  if (page <= 0) {
    page = 0;
    if (prev) prev->SetEnabled(false);
  }
  if (art) art->SetCel(page);

  // Picture and buttons are already up to date here; without XML the title and text keep what they
  // showed.
  if (!xml) return;
  // Cels count from 0 and the elements from 1, so cel 2 reads "page3". The element made here is
  // owned and freed on return.
  const std::unique_ptr<XmlData> element(xml->CreateFromPath(L"page" + std::to_wstring(page + 1)));
  if (!element) return;
  if (titleItem && titleItem->IsA(classid::kTextBlock))
    static_cast<TextBlock*>(titleItem)->SetText(Attribute(element.get(), L"title"));
  if (textItem && textItem->IsA(classid::kTextBlock))
    static_cast<TextBlock*>(textItem)->SetText(Attribute(element.get(), L"text"));
}
