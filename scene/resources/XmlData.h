#pragma once
// Reading (and building) XML through a cursor. An XmlData holds one parsed
// document, or a detached copy of one element, and a current element; every
// getter reads the current element or an element found below it by a path of
// "/"-separated tags. Files are named by references "file:section", where the
// section is such a path below the root element ("cfg/menu.xml:resources").
//
// Text crosses between wide and narrow one byte to one character (never UTF-8).
// Attribute values that start with "#" are string defines: the rest of the value
// is looked up in the resource manager's string table. Only the attribute
// getters GetString, GetRect, GetPoint, GetInt, GetColor and GetBool replace
// them; GetDouble, GetFloat and the element-text getters read the raw text.
//
// How the getters treat what is not there (the output is always written):
//   GetString, GetInt       absent or empty attribute: default, false
//   GetDouble, GetFloat     absent or unreadable: default, false
//   GetBool                 absent: default, but true
//   GetRect/Point/Color     absent: the conversion of empty text ((0,0,0,0),
//                           (0,0), (0,0,0,255)), true
//   all of them             no current element: default, false
#include <cstdint>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "scene/core/Base.h"
#include "shell/util/Geometry.h"

class XmlData : public Base {
 public:
  XmlData();
  // Reads the source's nodes (same current node and child cursor) and owns none
  // of them; it must not outlive the source.
  XmlData(const XmlData& other);
  XmlData& operator=(const XmlData&) = delete;
  ~XmlData() override;

  virtual bool GetString(const std::wstring& name, std::wstring& out, const std::wstring& def);
  virtual bool GetRect(const std::wstring& name, om::Rect& out, const om::Rect& def);
  virtual bool GetPoint(const std::wstring& name, om::Point& out, const om::Point& def);
  virtual bool GetInt(const std::wstring& name, int32_t& out, int32_t def);
  virtual bool GetDouble(const std::wstring& name, double& out, double def);
  virtual bool GetFloat(const std::wstring& name, float& out, float def);
  virtual bool GetColor(const std::wstring& name, om::Color& out, const om::Color& def);
  virtual bool GetBool(const std::wstring& name, bool& out, bool def);
  // Appends the names of the current element's attributes in document order.
  virtual bool GetAttributeNames(std::vector<std::wstring>& names);
  // The tag of the current node; empty when there is none.
  virtual std::wstring GetElementName();

  // The text of the element at the path below the current node (the empty path
  // is the current node itself).
  virtual bool GetTextString(const std::wstring& path, std::wstring& out, const std::wstring& def);
  virtual bool GetTextRect(const std::wstring& path, om::Rect& out, const om::Rect& def);
  virtual bool GetTextPoint(const std::wstring& path, om::Point& out, const om::Point& def);
  virtual bool GetTextInt(const std::wstring& path, int32_t& out, int32_t def);
  virtual bool GetTextFloat(const std::wstring& path, float& out, float def);
  virtual bool GetTextDouble(const std::wstring& path, double& out, double def);
  virtual bool GetTextColor(const std::wstring& path, om::Color& out, const om::Color& def);
  virtual bool GetTextBool(const std::wstring& path, bool& out, bool def);

  // Set an attribute of the current element (false when it is no element).
  virtual bool SetBool(const std::wstring& name, bool value);
  virtual bool SetInt(const std::wstring& name, int32_t value);
  virtual bool SetString(const std::wstring& name, const std::wstring& value);

  // Reads the file (its scrambled copy preferred) and makes the section current.
  // An XmlData loads once: false when something is current already. A missing
  // section answers false with the root element current.
  virtual bool Load(const std::wstring& file, const std::wstring& section);
  // "file:section" (or just "file"), then Load.
  virtual bool Open(const std::wstring& reference);
  virtual bool IsLoaded();
  // Whether the last parse met text that is not well-formed XML; TinyXML may
  // still have kept the elements that came before the fault.
  bool HasParseError() const { return _document.Error(); }
  virtual bool ParseWide(const std::wstring& text, const std::wstring& section);
  // Parses the text in place of whatever the object held (a second parse
  // replaces the first document); the root element, or the section below it,
  // becomes current. The text is read as Latin-1 (one byte, one character),
  // up to its first NUL.
  virtual bool Parse(const char* text, const std::wstring& section);

  // New objects over deep copies of elements; the caller deletes them.
  // CreateFromChild: the first child element of the node at the path; it also
  // starts the walk that CreateFromNextChild continues.
  virtual XmlData* CreateFromChild(const std::wstring& path);
  virtual XmlData* CreateFromNextChild();
  virtual XmlData* CreateFromPath(const std::wstring& path);

  // The current node and its subtree, one tab per level, a line feed per line.
  virtual std::wstring ToString();

 protected:
  // The node at the path below the current node, or the not-found marker.
  TiXmlNode* FindNode(const std::wstring& path);
  bool IsNotFound(const TiXmlNode* node) const { return node == nullptr || node == &_notFound; }
  // The attribute's value with the string-define replacement; empty when absent.
  std::wstring GetAttributeText(TiXmlElement* element, const std::wstring& name);
  // The value of the node's first child when that child is a text node.
  std::wstring GetNodeText(TiXmlNode* node);
  // The current node as an element, or null.
  TiXmlElement* CurrentElement() const;
  // The one reader behind each family of getters (see the implementation).
  template <class T, class Convert>
  bool ReadAttribute(const std::wstring& name, T& out, const T& def, bool withDefines, Convert convert);
  template <class T, class Convert>
  bool ReadText(const std::wstring& path, T& out, const T& def, Convert convert);
  // Makes a new object over a deep copy of the node.
  XmlData* MakeClone(const TiXmlNode* node, const wchar_t* name);

  TiXmlNode* _childCursor = nullptr;  // the element last handed out by the child walk
  TiXmlNode* _ownedCopy = nullptr;    // the detached copy a clone reads (owned)
  TiXmlDocument _document;
  TiXmlComment _notFound;  // what a failed path lookup answers; never in a tree
  TiXmlNode* _current = nullptr;
};

// XmlData with operations that move the current element and edit the tree.
class XmlMutableData : public XmlData {
 public:
  XmlMutableData() = default;
  XmlMutableData(const XmlData& other) : XmlData(other) {}

  // Removes and destroys the current element; its parent becomes current. A
  // child walk that stood in the removed subtree ends. False when the current
  // node has no parent.
  virtual bool RemoveCurrent();
  virtual bool GoToFirstChild();
  virtual bool GoToNextSibling();
  // Above a loaded file's root element this is the document node (no element).
  virtual bool GoToParent();
  // On an empty object first parses "<root></root>". Appends a new element as
  // the last child of the current node and makes it current.
  virtual void AddChildElement(const std::wstring& name);
  virtual void RemoveAttribute(const std::wstring& name);
};
