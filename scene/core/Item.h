#pragma once
// The scene node. Everything that lives in the scene is an Item: actors and
// widgets, grouping nodes, event handlers, modifiers, clocks, scripts. An item
// has an ordered list of children (not owned: whoever made a child deletes it),
// a position relative to its parent, a size, a draw priority and flags, and it
// owns its event handlers, its modifiers and the items that scripts created
// for it. It reads its settings from XML attributes (ParseAttribute), answers
// named commands (HandleCommand) and finds other items by name.
//
// Items are used from the main thread only.
//
// Frames, numbered as AlignPoint takes them: 0 the screen (origin: the top-left
// corner of GetScreenRect), 1 the nearest actor ancestor (origin: GetActorRect),
// 2 the parent (origin: the item's position), 3 the item itself (origin 0,0).
#include <cstdint>
#include <string>

#include "scene/core/Base.h"
#include "scene/core/FastVector.h"
#include "scene/core/RenderState.h"
#include "shell/util/Geometry.h"

class CycleManager;
class EventManager;
class RenderManager;
class EvtHandler;
class Modifier;
class TimeShift;
class XmlData;

namespace om {
class DebugStream;
class Event;
}

class Item : public Base {
 public:
  Item();
  explicit Item(const std::wstring& name);
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;
  // Deletes the handlers, then RemoveFromScene(true): the modifiers and created
  // items are deleted, the children detached, and the item leaves its parent
  // (and the created-items list of the item that created it).
  ~Item() override;

  bool IsA(int32_t classId) const override;
  std::wstring Describe(bool withModifiers) const override;

  // Getters that no kind of item overrides are plain member functions; the
  // virtual ones (sizes, visibility, clip, time, draw position, transform)
  // are answered differently by actors and other kinds.
  //
  // Sorts the children into draw order (priority, then y, then x, ascending)
  // and answers the list.
  FastVector<Item*>& GetSortedChildren();
  int32_t GetClickID() const;
  Item* GetOwner() const;
  virtual om::Rect GetClipRect() const;
  std::wstring GetCueName() const;
  virtual om::Point GetDrawPosition() const;  // renderState.offset + position
  virtual int32_t GetHeight() const;
  FastVector<Item*>& GetCreatedItems();
  bool IsModal() const;
  Item* GetParent() const;
  om::Point GetPosition() const;
  int32_t GetPriority() const;
  om::Point GetSize() const;  // (GetWidth, GetHeight)
  // The time of the nearest clock on the way up: the item's own clock handler,
  // else the parent's time, else the scene root's.
  virtual int32_t GetTime();
  virtual bool GetVisible() const;
  bool GetEnabled() const;
  bool GetRolledOver() const;
  bool GetPressed() const;
  bool GetSelected() const;
  virtual int32_t GetContentWidth() const;
  virtual int32_t GetContentHeight() const;
  virtual int32_t GetWidth() const;
  int32_t GetX() const;
  int32_t GetY() const;

  virtual void SetClickID(int32_t clickID);
  virtual void SetOwner(Item* owner);
  virtual void SetClipRect(const om::Rect& clip);
  // A name that differs from the current cue name drops the cue item.
  virtual void SetCueName(const std::wstring& cueName);
  // Cue this item by pointer as well as by name (the cue name becomes its
  // name; null clears both). The pointer is checked against the scene before
  // every use, so two items of one name (two runs of one script) each get
  // their own cue.
  virtual void SetCueTarget(Item* target);
  // Whom the cue goes to: the cue item while it is still in the scene under
  // the same name, else the first item of the cue name in the whole scene
  // (depth first from the root), passing over `skip`; null when there is none
  // or the cue name is empty.
  Item* FindCueTarget(Item* skip = nullptr);
  // Cues the cue target (FindCueTarget) with this item as sender; a cue name
  // that finds no item writes "Cue target not found! <name> is trying to cue
  // <cue name>". Nothing for an empty cue name.
  void CueCueTarget(int32_t type, int32_t data);
  // The first item of that name in this subtree (FindDescendant's order),
  // passing over `skip`.
  Item* FindDescendantExcept(const std::wstring& name, Item* skip);
  virtual void SetCycleManager(CycleManager* manager);
  virtual void SetAcceptsMouse(bool accepts);
  virtual void SetAcceptsKeys(bool accepts);
  virtual void SetAcceptsInput(bool accepts);  // both
  virtual void SetEventManager(EventManager* manager);
  virtual void SetHeight(int32_t height);
  virtual void SetIsOnIgnoresTrans(bool ignores);
  virtual void SetSize(const om::Point& size);
  virtual void SetModal(bool modal);
  // Assigns only when the point differs from the current one.
  virtual void SetPosition(const om::Point& position);
  virtual void MoveBy(const om::Point& delta);
  virtual void SetPriority(int32_t priority);
  // "resourceId:path": applies the attributes of the element at the path inside
  // that XML resource. An unknown resource or path is skipped.
  virtual void SetPropertiesFromString(const std::wstring& spec);
  // Applies the attributes of the element at the path below the given element.
  virtual void LoadFromXml(XmlData* element, const std::wstring& path);
  // One XML attribute; false for a name this class does not know.
  virtual bool ParseAttribute(const std::wstring& name, const std::wstring& value);
  virtual void SetRenderManager(RenderManager* manager);
  virtual void SetVisible(bool visible);
  // These four set the flag, then call OnStateChanged.
  virtual void SetEnabled(bool enabled);
  virtual void SetRolledOver(bool rolledOver);
  virtual void SetPressed(bool pressed);
  virtual void SetSelected(bool selected);
  virtual void SetWidth(int32_t width);

  // Attaches and starts a modifier (the item owns it from now on); the curve
  // goes to the modifier, also when it is null.
  virtual void AddModifier(Modifier* modifier, TimeShift* curve);
  // The same with a curve made by the modifier factory from its name.
  virtual void AddModifier(Modifier* modifier, const std::wstring& curveName);
  // Appends the handler (the item owns it) and makes this item its owner.
  virtual void AddHandler(EvtHandler* handler);
  // Makes this item the child's parent and appends it; a child of another
  // parent is first detached from that parent. Adding a child twice appends it
  // once. An item that contains this one (an ancestor) is refused with a
  // debug line: it would make the tree a loop.
  virtual void AddChild(Item* child);
  virtual void CenterInParent(bool x, bool y);
  virtual void ClearClipRect();
  virtual void OnClick(int32_t button);
  // "CenterInParent" (attributes "x", "y") and "RemoveItem"; false for others.
  virtual bool HandleCommand(const std::wstring& name, XmlData* element);
  virtual om::Point AlignPoint(const om::Point& point, int32_t from, int32_t to, int32_t exact);
  virtual om::Rect AlignRect(const om::Rect& rect, int32_t from, int32_t to);
  // Called when an item that names this one as its cue has finished.
  virtual void Cue(Item* sender, int32_t type, int32_t data);
  // The per-frame update: modifiers, handlers, then children.
  virtual void Cycle();
  // Queues the item for deletion after the scene root's next cycle; a member
  // item (MarkAsMemberOf) is refused with a debug line.
  virtual void DeleteLater();
  // An item that another object holds as a data member (a widget's parts, a
  // screen's layers) was never allocated on its own: it goes only with that
  // object. Its holder marks it so when it makes it; from then on
  // DeleteLater, AddCreatedItem and the scripts' "DeleteItem" and
  // "RemoveItem" refuse it. The holder's name names it in the refusal lines
  // and must live as long as the item (pass the holder's own name).
  void MarkAsMemberOf(const std::wstring* holderName) { _memberOf = holderName; }
  bool IsMember() const { return _memberOf != nullptr; }
  // For a member item: writes "<operation>: <name> is a member of <holder>;
  // refused" and answers true. False for any other item.
  bool RefusedAsMember(const wchar_t* operation) const;
  // Builds a modifier from the element through the modifier factory and adds it
  // to the target with the element's "timeShift" curve. A cue item, when given,
  // is held by the modifier as its checked cue target (SetCueTarget) beside
  // the name.
  virtual void AddModifierFromXml(XmlData* element, Item* target, const std::wstring& cueName,
                                  Item* cueItem = nullptr);
  // The element's "type" attribute as a command for the target.
  virtual void CommandFromXml(XmlData* element, Item* target);
  // The element's attributes, in document order, through the target's
  // ParseAttribute; "properties" names an XML resource whose attributes are
  // applied at that place.
  virtual void ApplyProperties(XmlData* element, Item* target);
  virtual void OnDoubleClick(int32_t button);
  virtual void Draw(const RenderState& parentState);
  virtual void DrawChildren(const RenderState& state);
  virtual void DumpAncestors(om::DebugStream& stream);
  virtual void DumpTree(om::DebugStream& stream, int32_t depth, bool withModifiers);
  virtual Item* FindChild(const std::wstring& name);
  om::Rect GetVisibleRect();
  // Depth first: this item, then each child by name before its subtree.
  virtual Item* FindDescendant(const std::wstring& name);
  virtual void CollectByClass(FastVector<Item*>& out, int32_t classId);
  virtual EvtHandler* FindHandlerByClass(int32_t classId);
  // This item, a direct child, else the whole scene from the root.
  virtual Item* FindItem(const std::wstring& name);
  // The item an attribute names: absent: def; "$this"; "$parent"; else by name
  // (def when none has it).
  virtual Item* ResolveItemRef(XmlData* element, const std::wstring& attribute, Item* def);
  om::Rect GetLocalRect();
  virtual Modifier* FindModifierByClass(int32_t classId);
  om::Rect GetBounds();
  om::Rect GetActorRect();
  om::Rect GetScreenRect();
  om::Rect GetChildrenBounds(om::Rect& accumulator, bool recursive);
  bool ContainsItem(Item* item);
  bool IsActor() const;
  bool IsDescendantOf(Item* item) const;
  virtual bool IsPointVisible(const om::Point& screenPoint);
  virtual bool HitTest(const om::Point& screenPoint);
  // Offers the event to this item's subtree, topmost child first, then to its
  // own handlers; true when somebody took it. An item that does not accept
  // the mouse (or keys) is skipped as a whole for mouse (key) events; a modal
  // item takes every event its subtree left, except the exempt scene types
  // (EventManager::IsBlockedByModal). Neither the visible nor the enabled flag
  // stops the walk: handlers test them.
  virtual bool DispatchEvent(om::Event& event);
  // Offers the event to this item's handlers in list order; true as soon as
  // one answers true. Handlers are items too and override this with their
  // event logic.
  virtual bool HandleEvent(om::Event& event);
  // Takes ownership of an item that a script created for this one; answers it
  // (null when the list cannot grow, or for a member item: see MarkAsMemberOf).
  // An item in another item's list leaves that list first.
  virtual Item* AddCreatedItem(Item* item);
  // Takes the item out of this item's created items without deleting it; it
  // then has no creator. False when it was not in the list.
  virtual bool ReleaseCreatedItem(Item* item);
  virtual void OnAdded();
  virtual void OnRemoved();
  // Ask the item's own clock handler; nothing when it has none.
  virtual void PauseAllOtherClocks(bool pause);
  virtual void PauseTime(bool pause);
  // Deletes the modifiers and created items and detaches every child
  // (recursively emptying them); with detach the item leaves its parent too.
  virtual void RemoveFromScene(bool detach);
  virtual void DeleteAllHandlers();
  // Unlinks the handler without deleting it (its owner stays set).
  virtual bool RemoveHandler(EvtHandler* handler);
  virtual void RemoveHandlersOfClass(int32_t classId);
  virtual void DetachChild(Item* child);
  // Unlinks the modifier without deleting it and clears its owner.
  virtual void RemoveModifier(Modifier* modifier);
  // "$this": this item's name; "$parent": the parent's; else the text.
  virtual std::wstring ExpandName(const std::wstring& text);
  // Starts an XML script ("file:section") as a child of this item: a
  // self-deleting StateMachineXml named after the reference. The items that
  // the script's "init" commands make exist when the call returns. A cue item
  // of that cue name becomes the script's checked cue target.
  virtual void RunScript(const std::wstring& reference, const std::wstring& cueName,
                         Item* cueItem = nullptr);
  virtual void DeleteAllModifiers();
  virtual void OnStateChanged();
  virtual om::Matrix GetTransform();
  // Takes the scene root's managers when there is a root.
  virtual void AttachToRoot();
  virtual void SetParent(Item* parent);

  // Class hooks used by the frame and tree operations: the scaled origin of an
  // actor ((0,0) for every other item), and the notice a label gets when it is
  // added as a child.
  virtual om::Point GetScaledOrigin();
  virtual void OnAddedAsChild();
  // What the button handler asks of an owner that answers the button's class
  // id: a toggle keeps its selected state between clicks; key equivalent i (0,
  // 1 or 2) is a key symbol that clicks it, 0 for none. Other items answer
  // false and 0.
  virtual bool GetToggle() const { return false; }
  virtual int32_t GetKeyEquivalent(int32_t /*index*/) const { return 0; }

  // A program-wide counter (shared by every prefix) in decimal, then the prefix.
  static std::wstring MakeUniqueName(const std::wstring& prefix);

  // Direct access for the classes built on Item and for the scene's managers.
  FastVector<Item*>& GetChildren() { return _children; }
  FastVector<Modifier*>& GetModifiers() { return _modifiers; }
  FastVector<EvtHandler*>& GetHandlers() { return _handlers; }
  const RenderState& GetRenderState() const { return _renderState; }
  bool GetAcceptsMouse() const { return _acceptsMouse; }
  bool GetAcceptsKeys() const { return _acceptsKeys; }
  bool GetIsOnIgnoresTrans() const { return _isOnIgnoresTrans; }
  CycleManager* GetCycleManager() const { return _cycleManager; }
  EventManager* GetEventManager() const { return _eventManager; }
  RenderManager* GetRenderManager() const { return _renderManager; }
  // The item whose created-items list holds this one, or null.
  Item* GetCreator() const { return _creator; }

 protected:
  // Marks a run of code on this item (its cycle, a script's commands) that
  // must stop when the item is deleted under it: the destructor marks every
  // watch open on the item. Watches are locals, so they nest.
  class DeletionWatch {
   public:
    explicit DeletionWatch(Item& item);
    ~DeletionWatch();
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;
    bool Gone() const { return _gone; }
    const bool* GoneFlag() const { return &_gone; }

   private:
    friend class Item;
    Item* _item;
    DeletionWatch* _outer;
    bool _gone = false;
  };

  // The origin of a frame in screen coordinates (see the frame numbers above).
  om::Point FrameOrigin(int32_t frame);
  void SortChildren();

  bool _isOnIgnoresTrans = false;
  bool _modal = false;
  bool _visible = true;
  bool _enabled = true;
  bool _rolledOver = false;
  bool _pressed = false;
  bool _selected = false;
  FastVector<Item*> _children{10};
  int32_t _clickID = -1;
  int32_t _height = 600;
  FastVector<Item*> _createdItems{10};
  FastVector<Modifier*> _modifiers{10};
  Item* _owner = nullptr;
  CycleManager* _cycleManager = nullptr;
  EventManager* _eventManager = nullptr;
  om::Point _position;
  int32_t _priority = 0;
  RenderManager* _renderManager = nullptr;
  RenderState _renderState;
  int32_t _width = 800;
  FastVector<EvtHandler*> _handlers{10};
  bool _acceptsMouse = true;
  bool _acceptsKeys = true;
  om::Rect _clipRect;
  std::wstring _cueName;
  Item* _cueItem = nullptr;  // not owned; checked against the scene before use
  Item* _parent = nullptr;
  Item* _creator = nullptr;
  DeletionWatch* _watch = nullptr;  // the innermost open watch
  const std::wstring* _memberOf = nullptr;  // the holder's name for a member item
};
