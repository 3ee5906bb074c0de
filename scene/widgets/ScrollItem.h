#pragma once
// A container whose children may be larger than its parent: ScrollTo places
// it inside the parent by a fraction of the overflow (content size minus the
// parent's size), measured from the parent's clip origin, and its drawing is
// cut to the parent's rectangle on the screen. Line and page size are the
// steps a scroll bar takes for its buttons and its track. Without a parent
// there is nothing to scroll in: ScrollTo does nothing.
#include <cstdint>

#include "scene/core/Item.h"
#include "shell/util/Geometry.h"

class ScrollItem : public Item {
 public:
  ScrollItem();
  ~ScrollItem() override;

  bool IsA(int32_t classId) const override;
  // The Item clip rectangle moved by minus the scroll position, so that a
  // clip given in the parent's frame stays put while the item scrolls.
  om::Rect GetClipRect() const override;
  // "lineSize", "pageSize" (leading integers); the rest go to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Draw(const RenderState& parentState) override;
  bool IsPointVisible(const om::Point& screenPoint) override;

  virtual int32_t GetLineSize() const;
  virtual int32_t GetPageSize() const;
  virtual void SetLineSize(int32_t size);
  virtual void SetPageSize(int32_t size);
  // False without a parent; else the content is measured and compared with
  // the parent's height.
  virtual bool IsTallerThanParent();
  // The item's origin on the screen widened to cover every descendant's
  // screen rectangle.
  virtual om::Rect& UpdateContentRect();
  // The content as last measured against the clip rectangle.
  virtual bool IsWiderThanClip() const;
  virtual bool IsTallerThanClip() const;
  // Fractions of the overflow, normally 0 to 1.
  virtual void ScrollTo(double fx, double fy);

  const om::Rect& GetContentRect() const { return _contentRect; }
  om::Point GetScrollPosition() const { return _scrollPosition; }

 private:
  om::Rect _contentRect;
  int32_t _lineSize = 30;
  om::Point _scrollPosition;
  int32_t _pageSize = 200;
};
