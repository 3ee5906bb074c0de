// Item: its XML attributes, property resources and script commands.
#include "scene/core/Item.h"

#include "scene/core/ModifierFactory.h"
#include "scene/core/TextNumbers.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace {

// "properties" attributes may name resources that name further resources; a
// chain deeper than this (most likely a resource that names itself) is cut.
constexpr int kMaxPropertiesDepth = 16;
// Counts the ApplyProperties calls nested on this thread; it is raised only around the recursive
// call, so it is back at 0 once the outermost call returns.
thread_local int t_propertiesDepth = 0;

}  // namespace

// --- XML ---------------------------------------------------------------------

bool Item::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  // Returns true when the name is one of those below, whatever the value converts to.
  if (name == L"clipRect") {
    SetClipRect(om::StringToRect(value));
  } else if (name == L"isOnIgnoresTrans") {
    SetIsOnIgnoresTrans(om::StringToBool(value));
  } else if (name == L"modal") {
    SetModal(om::StringToBool(value));
  } else if (name == L"size") {
    SetSize(om::StringToPoint(value));
  } else if (name == L"name") {
    SetName(value);
  } else if (name == L"position") {
    SetPosition(om::StringToPoint(value));
  } else if (name == L"priority") {
    SetPriority(scenetext::LeadingInt(value));
  } else if (name == L"visible") {
    SetVisible(om::StringToBool(value));
  } else if (name == L"enabled") {
    SetEnabled(om::StringToBool(value));
  } else if (name == L"selected") {
    SetSelected(om::StringToBool(value));
  } else if (name == L"clickID") {
    SetClickID(scenetext::LeadingInt(value));
  } else if (name == L"height") {
    SetHeight(scenetext::LeadingInt(value));
  } else if (name == L"width") {
    SetWidth(scenetext::LeadingInt(value));
  } else {
    // The name is not handled at this level, and nothing on the item has changed.
    return false;
  }
  return true;
}

// Attributes are applied in the order GetAttributeNames lists them, and a "properties" attribute
// is expanded in place. With width, properties, height in that order, the resource can override
// the width but the element's own height is applied last and wins.
void Item::ApplyProperties(XmlData* element, Item* target) {
  if (!element || !target) return;
  std::vector<std::wstring> names;
  element->GetAttributeNames(names);
  for (const std::wstring& name : names) {
    std::wstring value;
    element->GetString(name, value, std::wstring());
    if (name != L"properties") {
      target->ParseAttribute(name, value);
      continue;
    }
    if (!g_pResourceManager || value.empty()) continue;
    // The outermost element is handled at depth 0, so sixteen nested resources are applied, at
    // depths 1 to 16; a "properties" attribute met at depth 16 is skipped while the other
    // attributes there still apply.
    if (t_propertiesDepth >= kMaxPropertiesDepth) {
      om::DebugStream() << L"Item::ApplyProperties: \"properties\" nested deeper than "
                        << kMaxPropertiesDepth << L" levels at " << value << L"; skipped";
      continue;
    }
    // The loaded resource is used without being deleted here, unlike the elements from
    // CreateFromPath below. A null result needs no check, since the recursive call returns at once
    // for a null element.
    XmlData* resource = g_pResourceManager->LoadXml(value);
    ++t_propertiesDepth;
    ApplyProperties(resource, target);
    --t_propertiesDepth;
  }
}

void Item::LoadFromXml(XmlData* element, const std::wstring& path) {
  if (!element) return;
  // The element made for the path belongs to this function and is deleted on return; when there is
  // none, the item stays as it is.
  std::unique_ptr<XmlData> found(element->CreateFromPath(path));
  if (found) ApplyProperties(found.get(), this);
}

void Item::SetPropertiesFromString(const std::wstring& spec) {
  // Only the first colon separates: "a:b:c" gives resource "a" and path "b:c". Without a colon,
  // substr with npos takes the whole text as the resource id and the path is empty.
  const size_t colon = spec.find(L':');
  const std::wstring resourceId = spec.substr(0, colon);
  const std::wstring path = colon == std::wstring::npos ? std::wstring() : spec.substr(colon + 1);
  XmlData* resource = g_pResourceManager ? g_pResourceManager->LoadXml(resourceId) : nullptr;
  std::unique_ptr<XmlData> element(resource ? resource->CreateFromPath(path) : nullptr);
  if (!element) {
    om::DebugStream() << L"Item::SetPropertiesFromString: no element " << spec << L" for "
                      << GetName();
    return;
  }
  ApplyProperties(element.get(), this);
}

void Item::CommandFromXml(XmlData* element, Item* target) {
  if (!target) return;
  std::wstring type;
  // With a null element the type stays empty, and HandleCommand is still called with both; its
  // result is not passed on.
  if (element) element->GetString(L"type", type, std::wstring());
  target->HandleCommand(type, element);
}

bool Item::HandleCommand(const std::wstring& name, XmlData* element) {
  if (name == L"CenterInParent") {
    // Both axes start as true, so a command without an element centers the item both ways.
    bool x = true;
    bool y = true;
    if (element) {
      element->GetBool(L"x", x, true);
      element->GetBool(L"y", y, true);
    }
    CenterInParent(x, y);
    return true;
  }
  if (name == L"RemoveItem") {
    // Takes the item off its parent and empties it of modifiers, children and created items, but
    // does not delete the item itself.
    RemoveFromScene(true);
    return true;
  }
  return false;
}
