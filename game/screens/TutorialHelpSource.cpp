/*
 * Copies the text, movie and picture of one help record into a page, which stays untouched when
 * there is none.
 */
#include "game/screens/TutorialHelpSource.h"

#include "game/screens/TutorialManager.h"

int32_t TutorialHelpSource::CountHelp() { return _tutorials.CountHelp(); }

bool TutorialHelpSource::GetHelp(int32_t index, HelpPage& page) {
  const TutorialRec* record = _tutorials.GetHelp(index);
  if (!record) return false;
  page.text = record->text;
  page.movie = record->swf;
  page.picture = record->image;
  return true;
}
