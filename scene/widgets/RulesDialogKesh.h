#pragma once
// A paged dialog for reading instructions: one picture, one title and one
// text per page, buttons to turn the pages and one to close it. The pictures
// are the cels of loop 0 of one animation; the titles and texts come from an
// XML resource whose element names the animation ("anim") and holds one child
// per page, "page1", "page2" ..., each with "title" and "text":
//
//   <rules anim="rulesArt">
//     <page1 title="Pests" text="Pests walk toward your flower beds."/>
//     <page2 title="Plants" text="Plants shoot at them."/>
//   </rules>
//
// The dialog's children (from its item XML) must include an actor
// "rulesPagesArt", the clickable items "rulesButtonPrev" and "rulesButtonNext"
// and the text blocks "rulesPagesTitle" and "rulesPagesText"; a missing one is
// left out and the rest still shown. The close button and the two page
// buttons carry the dialog's click id plus 0, 1 and 2, so the dialog needs a
// click id of its own in its data.
//
// Without an animation (none named, or one that cannot be loaded) the dialog
// shows page 0 with both page buttons disabled. Events other than its own
// three clicks go to its handlers (its clock while it is modal).
#include <cstdint>
#include <string>

#include "scene/widgets/Dialog.h"

class RulesDialogKesh : public Dialog {
 public:
  // Named "RulesDialogKesh", no pages XML.
  RulesDialogKesh();
  ~RulesDialogKesh() override;

  bool IsA(int32_t classId) const override;
  // Click events (24) whose click id is the dialog's own plus 0 (close: the
  // dialog is cued with type -1), 1 (previous page) or 2 (next page) are
  // consumed; every other event goes to the Item handling.
  bool HandleEvent(om::Event& event) override;

  // The id of the XML resource that describes the pages.
  virtual void SetRulesXml(const std::wstring& id) { _rulesXml = id; }
  // Turns by delta pages from the cel the art shows (0: shows that page),
  // clamped to the pages there are; the first and last page disable the
  // button that would leave them.
  virtual void ShowPage(int32_t delta);

  const std::wstring& GetRulesXml() const { return _rulesXml; }

 private:
  std::wstring _rulesXml;
};
