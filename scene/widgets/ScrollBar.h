#pragma once
// A scroll bar that drives a ScrollItem: a draggable thumb on a track between
// up to four buttons (to top, up, down, to bottom), over a background. The
// parts are stacked along y. Each frame the thumb's place on its track, as a
// fraction, scrolls the item; the buttons and a click on the background move
// the thumb with a 250 ms glide (a line for up and down, a page toward the
// pointer for the background, the ends for to top and to bottom). The line
// and page sizes are the scroll item's.
//
// The parts are members of the bar (Item::MarkAsMemberOf: they go only with
// it); a part joins the bar (as a child with the click id base + its offset
// and the bar's priority + its offset) when its setter runs. Offsets: background 0, to top 1, up 2, to bottom 3, down 4, thumb 5.
// The background is a button so that a click on it reaches the bar.
//
// The scroll item is held by name beside the pointer: only an item that is a
// ScrollItem is taken, and one deleted since is looked up again by its name in
// the scene (none found: the bar scrolls nothing and leaves clicks to its
// handlers, as it does while its thumb has no picture).
#include <array>
#include <cstdint>
#include <string>

#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "scene/widgets/Button.h"

class DragHandler;
class ScrollItem;

// The bar's draggable marker: an actor with a drag handler of its own.
class ScrollThumb : public Actor {
 public:
  ScrollThumb();
  ~ScrollThumb() override;

  void SetPosition(const om::Point& position) override;

  DragHandler* GetDragHandler() const { return _dragHandler; }

 private:
  DragHandler* _dragHandler = nullptr;  // in the handler list, which owns it
};

class ScrollBar : public Item {
 public:
  // Click id offsets of the parts.
  static constexpr int32_t kBackground = 0;
  static constexpr int32_t kToTop = 1;
  static constexpr int32_t kUp = 2;
  static constexpr int32_t kToBottom = 3;
  static constexpr int32_t kDown = 4;
  static constexpr int32_t kThumb = 5;
  static constexpr int32_t kGlideMs = 250;

  ScrollBar();
  // Takes the parts out of the tree before they go.
  ~ScrollBar() override;

  bool IsA(int32_t classId) const override;
  // "background", "btnDown", "btnToBottom", "btnToTop", "btnUp", "thumb"
  // (animation ids), "baseClickID" (before the parts), "scrollItem" (the name
  // of a ScrollItem already in the scene); the rest go to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // Scrolls the item to the thumb's place, then the Item cycle.
  void Cycle() override;
  // Clicks (24, 25) on the parts start the thumb's glide.
  bool HandleEvent(om::Event& event) override;

  virtual int32_t GetBaseClickID() const;
  // The scroll item, looked up again when the one held was deleted; null
  // when there is none.
  virtual Item* GetScrollItem();
  virtual Button* GetBottomButton();
  virtual void SetBaseClickID(int32_t base);
  virtual void SetBackground(const std::wstring& animId);
  virtual void SetBtnDown(const std::wstring& animId);
  // The setters in the order up, down, to bottom, to top, thumb, background.
  virtual void SetParts(const std::wstring& up, const std::wstring& down, const std::wstring& toBottom,
                        const std::wstring& toTop, const std::wstring& thumb, const std::wstring& background);
  // 0 scrolls along y; another value moves the thumb targets, the page
  // direction and the two-thirds test to x (the layout stays vertical).
  virtual void SetHorizontal(int32_t horizontal);
  // Only a ScrollItem is taken; anything else (or null) leaves the bar
  // without one.
  virtual void SetScrollItem(Item* item);
  virtual void SetBtnToTop(const std::wstring& animId);
  virtual void SetBtnToBottom(const std::wstring& animId);
  virtual void SetThumb(const std::wstring& animId);
  virtual void SetBtnUp(const std::wstring& animId);
  // 0.67 of the track's last coordinate (absolute) lies before the thumb.
  virtual bool IsThumbPastTwoThirds();
  // Stacks the parts with pictures along y and gives the thumb its track.
  virtual void Layout();
  // The thumb's place moved by delta along the bar and held on its track.
  virtual om::Point GetThumbTarget(int32_t delta);

  Button& GetBackgroundPart() { return _background; }
  Button& GetToTopButton() { return _btnToTop; }
  Button& GetUpButton() { return _btnUp; }
  Button& GetDownButton() { return _btnDown; }
  ScrollThumb& GetThumb() { return _thumb; }
  int32_t GetHorizontal() const { return _horizontal; }

 private:
  // The six parts (members of the bar).
  std::array<Actor*, 6> Parts();
  // Gives the part its picture, click id and priority and adds it.
  void SetUpPart(Actor& part, int32_t offset, const std::wstring& animId);
  ScrollItem* ResolvedScrollItem();
  const om::Rect& ThumbConfines() const;

  Button _background;
  int32_t _baseClickID = 20000;
  Button _btnDown;
  Button _btnToTop;
  Button _btnToBottom;
  Button _btnUp;
  int32_t _horizontal = 0;
  Item* _scrollItem = nullptr;  // not owned; checked against the scene before use
  std::wstring _scrollItemName;
  ScrollThumb _thumb;
};
