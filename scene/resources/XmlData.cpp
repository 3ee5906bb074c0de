/*
 * Parses XML text into a TinyXML tree and reads or edits it through a current node. Loading runs
 * from a file reference through Load to Parse, which checks nesting depth before the library sees
 * the text, then sets the current node that the getters, setters and path lookups start from.
 * Attribute and element-text getters each funnel through one template that handles defaults, with
 * a small conversion per type. Clones own a detached subtree, while a second cursor remembers
 * where a walk over children stands. Parsing again or removing nodes invalidates pointers into the
 * tree, so both cursors are reset or moved first.
 */
#include "scene/resources/XmlData.h"

#include <cstring>
#include <string>

#include "scene/core/TextNumbers.h"
#include "scene/resources/ResourceManager.h"
#include "shell/files/EncryptedFile.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace {

// Accepts null, so callers can pass a cursor that may be unset.
bool IsElement(const TiXmlNode* node) {
  return node && node->Type() == TiXmlNode::TINYXML_ELEMENT;
}

std::string Narrow(const std::wstring& text) { return om::ToNarrow(text); }

// Null becomes empty text, which is how an absent attribute reaches the conversions in
// ReadAttribute.
std::wstring Widen(const char* text) { return text ? om::ToWide(std::string(text)) : std::wstring(); }

// The first child of the node that is an element with exactly this tag.
TiXmlNode* FindChildElement(TiXmlNode* node, const std::string& tag) {
  // Looks at direct children only, in document order, so among siblings with the same tag the
  // first one wins.
  for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
    if (IsElement(child) && tag == child->Value()) return child;
  return nullptr;
}

// TinyXML parses, copies, prints and frees nested elements by recursion, so a
// text nested deeply enough would run the thread out of stack. Real documents
// stay a few dozen levels deep.
constexpr int kMaxXmlDepth = 1000;

// True when no element of the text lies more than kMaxXmlDepth levels deep.
// Follows the markup as the parser will: comments, CDATA, declarations and
// processing instructions open nothing, quoted attribute values are skipped,
// "/>" closes what it opens.
// NULs after the end of the text handed to the library.
constexpr size_t kParsePadding = 8;

// Scans without recursion, so the check itself needs no stack however deep the text goes. For
// "<a><b/></a>" the depth goes to 1 at <a>, stays 1 at <b/> and returns to 0 at </a>.
bool NestingWithinLimit(const char* text) {
  int depth = 0;
  const char* p = text;
  auto skipPast = [&p](const char* end) {
    const char* found = std::strstr(p, end);
    // Without an end mark the position moves to the terminating NUL, which ends the outer loop.
    p = found ? found + std::strlen(end) : p + std::strlen(p);
  };
  while (*p) {
    if (*p != '<') {
      ++p;
      continue;
    }
    // Comments and CDATA are tested before the general "!" case because their content may hold ">"
    // and would otherwise end too early.
    if (std::strncmp(p, "<!--", 4) == 0) {
      skipPast("-->");
    } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
      skipPast("]]>");
    } else if (p[1] == '?' || p[1] == '!') {
      skipPast(">");
    } else if (p[1] == '/') {
      // Surplus closing tags stop at 0; a negative depth would let later elements nest deeper than
      // the limit unnoticed.
      if (depth > 0) --depth;
      skipPast(">");
    } else {
      char quote = 0;
      // Holds the last visible character outside quotes, so <a x="/"> still counts as opening an
      // element while <a x="1" /> does not.
      char last = 0;
      for (++p; *p && (quote || *p != '>'); ++p) {
        if (quote) {
          if (*p == quote) quote = 0;
        } else if (*p == '\'' || *p == '"') {
          quote = *p;
        } else if (*p > ' ') {
          last = *p;
        }
      }
      // Steps over ">" only if there is one; at the end of the text the position must stay on the
      // NUL.
      if (*p) ++p;
      // The slash test comes first, so a self-closing tag leaves the depth alone. The 1000th open
      // level passes and the 1001st is refused.
      if (last != '/' && ++depth > kMaxXmlDepth) return false;
    }
  }
  return true;
}

}  // namespace

XmlData::XmlData() { SetName(L"XmlData"); }

// The copied cursors point into the source's tree, so the source must neither parse again nor
// remove those nodes while the copy is in use. The owned pointer stays null so that the subtree is
// deleted once, by its owner. The not-found marker is this object's own, because IsNotFound
// compares addresses.
XmlData::XmlData(const XmlData& other)
    : Base(other),
      _childCursor(other._childCursor),
      _ownedCopy(nullptr),
      _document(other._document),
      _notFound(),
      _current(other._current) {}

XmlData::~XmlData() {
  _childCursor = nullptr;
  _current = nullptr;
  // Null unless MakeClone filled it; nodes of a parsed document are freed by the document member
  // instead.
  delete _ownedCopy;
  _ownedCopy = nullptr;
}

// Null also when the cursor stands on a node that is no element, such as the document node reached
// by GoToParent. Attribute access then fails although IsLoaded is true.
TiXmlElement* XmlData::CurrentElement() const {
  return IsElement(_current) ? const_cast<TiXmlNode*>(_current)->ToElement() : nullptr;
}

// --- attributes --------------------------------------------------------------

std::wstring XmlData::GetAttributeText(TiXmlElement* element, const std::wstring& name) {
  if (!element) return std::wstring();
  const char* raw = element->Attribute(Narrow(name).c_str());
  if (!raw) return std::wstring();
  // Only a leading "#" marks a define: "#title" looks up "title", while "a#title" is returned
  // unchanged.
  if (raw[0] != '#') return Widen(raw);
  // A define whose id the table lacks (or no table at all) reads as empty.
  if (!g_pResourceManager) return std::wstring();
  return g_pResourceManager->GetString(Widen(raw + 1), std::wstring());
}

// Every attribute getter: out = def; no current element: false; otherwise the
// conversion decides (it answers the getter's result and may leave out alone).
// The text is the attribute's with string defines replaced, or the raw value.
template <class T, class Convert>
bool XmlData::ReadAttribute(const std::wstring& name, T& out, const T& def, bool withDefines,
                            Convert convert) {
  // Written before anything can fail, so a conversion that returns false can simply leave the
  // default in place.
  out = def;
  TiXmlElement* element = CurrentElement();
  if (!element) return false;
  const std::wstring text =
      withDefines ? GetAttributeText(element, name) : Widen(element->Attribute(Narrow(name).c_str()));
  return convert(text, out);
}

bool XmlData::GetString(const std::wstring& name, std::wstring& out, const std::wstring& def) {
  return ReadAttribute(name, out, def, true, [](const std::wstring& text, std::wstring& value) {
    if (text.empty()) return false;
    value = text;
    return true;
  });
}

bool XmlData::GetRect(const std::wstring& name, om::Rect& out, const om::Rect& def) {
  // Converts even empty text, so the default survives only when there is no current element.
  // GetPoint and GetColor work the same way.
  return ReadAttribute(name, out, def, true, [](const std::wstring& text, om::Rect& value) {
    value = om::StringToRect(text);
    return true;
  });
}

bool XmlData::GetPoint(const std::wstring& name, om::Point& out, const om::Point& def) {
  return ReadAttribute(name, out, def, true, [](const std::wstring& text, om::Point& value) {
    value = om::StringToPoint(text);
    return true;
  });
}

bool XmlData::GetInt(const std::wstring& name, int32_t& out, int32_t def) {
  return ReadAttribute(name, out, def, true, [](const std::wstring& text, int32_t& value) {
    if (text.empty()) return false;
    // Any non-empty text counts as present here, so the default is not used for text that holds no
    // number.
    value = scenetext::LeadingInt(text);
    return true;
  });
}

bool XmlData::GetDouble(const std::wstring& name, double& out, double def) {
  return ReadAttribute(name, out, def, false, [](const std::wstring& text, double& value) {
    double read = 0.0;
    // Converts into a local first, so a failed read cannot disturb the default already stored in
    // the output.
    if (!scenetext::LeadingDouble(Narrow(text).c_str(), read)) return false;
    value = read;
    return true;
  });
}

bool XmlData::GetFloat(const std::wstring& name, float& out, float def) {
  double value = 0.0;
  // Reads at double precision and narrows at the end. On failure the caller's float default is
  // assigned directly rather than taken back from the double.
  if (!GetDouble(name, value, def)) {
    out = def;
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

bool XmlData::GetColor(const std::wstring& name, om::Color& out, const om::Color& def) {
  return ReadAttribute(name, out, def, true, [](const std::wstring& text, om::Color& value) {
    value = om::StringToColor(text);
    return true;
  });
}

bool XmlData::GetBool(const std::wstring& name, bool& out, bool def) {
  return ReadAttribute(name, out, def, true, [](const std::wstring& text, bool& value) {
    // Empty text, including a define that resolves to nothing, keeps the default and still answers
    // true.
    if (!text.empty()) value = om::StringToBool(text);
    return true;
  });
}

bool XmlData::GetAttributeNames(std::vector<std::wstring>& names) {
  TiXmlElement* element = CurrentElement();
  if (!element) return false;
  // Appends without clearing, so names the caller already holds stay in front.
  for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
    names.push_back(Widen(a->Name()));
  return true;
}

std::wstring XmlData::GetElementName() {
  if (!_current) return std::wstring();
  return Widen(_current->Value());
}

// --- element text ------------------------------------------------------------

std::wstring XmlData::GetNodeText(TiXmlNode* node) {
  if (!node) return std::wstring();
  TiXmlNode* first = node->FirstChild();
  // Only the first child counts: an element that begins with a comment or a nested element reads
  // as empty even if text follows.
  if (first && first->Type() == TiXmlNode::TINYXML_TEXT) return Widen(first->Value());
  return std::wstring();
}

// Every element-text getter: the node at the path missing: def, false;
// otherwise the conversion of its text (empty when it has none), true.
template <class T, class Convert>
bool XmlData::ReadText(const std::wstring& path, T& out, const T& def, Convert convert) {
  TiXmlNode* node = FindNode(path);
  if (IsNotFound(node)) {
    out = def;
    return false;
  }
  out = convert(GetNodeText(node));
  return true;
}

bool XmlData::GetTextString(const std::wstring& path, std::wstring& out, const std::wstring& def) {
  return ReadText(path, out, def, [](const std::wstring& text) { return text; });
}

bool XmlData::GetTextRect(const std::wstring& path, om::Rect& out, const om::Rect& def) {
  return ReadText(path, out, def, [](const std::wstring& text) { return om::StringToRect(text); });
}

bool XmlData::GetTextPoint(const std::wstring& path, om::Point& out, const om::Point& def) {
  return ReadText(path, out, def, [](const std::wstring& text) { return om::StringToPoint(text); });
}

bool XmlData::GetTextInt(const std::wstring& path, int32_t& out, int32_t def) {
  return ReadText(path, out, def, [](const std::wstring& text) { return scenetext::LeadingInt(text); });
}

bool XmlData::GetTextDouble(const std::wstring& path, double& out, double def) {
  return ReadText(path, out, def, [](const std::wstring& text) {
    double value = 0.0;
    scenetext::LeadingDouble(Narrow(text).c_str(), value);  // 0 without a number
    return value;
  });
}

bool XmlData::GetTextFloat(const std::wstring& path, float& out, float def) {
  return ReadText(path, out, def, [](const std::wstring& text) {
    double value = 0.0;
    scenetext::LeadingDouble(Narrow(text).c_str(), value);
    return static_cast<float>(value);
  });
}

bool XmlData::GetTextColor(const std::wstring& path, om::Color& out, const om::Color& def) {
  return ReadText(path, out, def, [](const std::wstring& text) { return om::StringToColor(text); });
}

bool XmlData::GetTextBool(const std::wstring& path, bool& out, bool def) {
  // Unlike GetBool, an existing element without text does not keep the default; the empty text is
  // converted.
  return ReadText(path, out, def, [](const std::wstring& text) { return om::StringToBool(text); });
}

// --- setters -----------------------------------------------------------------

bool XmlData::SetBool(const std::wstring& name, bool value) {
  return SetString(name, value ? L"true" : L"false");
}

bool XmlData::SetInt(const std::wstring& name, int32_t value) {
  return SetString(name, std::to_wstring(value));
}

// Adds the attribute or overwrites its value. A value starting with "#" is stored as it is, and
// GetString will later treat it as a define.
bool XmlData::SetString(const std::wstring& name, const std::wstring& value) {
  TiXmlElement* element = CurrentElement();
  if (!element) return false;
  element->SetAttribute(Narrow(name).c_str(), Narrow(value).c_str());
  return true;
}

// --- loading -----------------------------------------------------------------

bool XmlData::Load(const std::wstring& file, const std::wstring& section) {
  om::DebugStream log;
  log << L"Loading xml file " << file << L" : " << section;
  // Tested before the file is read. After a missing section the root is still current, so a second
  // Load is refused; after a parse that found no root, nothing is current and Load may be tried
  // again.
  if (_current) return false;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> data = om::EncryptedFile::LoadFile(file, size, true);
  if (!data) return false;
  return Parse(reinterpret_cast<const char*>(data.get()), section);
}

bool XmlData::Open(const std::wstring& reference) {
  // The first colon splits the reference, so the file part cannot contain one itself.
  const size_t colon = reference.find(L':');
  if (colon == std::wstring::npos) return Load(reference, std::wstring());
  std::wstring section = reference.substr(colon + 1);
  // The section ends at the first line feed: "a.xml:menu" followed by a line feed and more text
  // still selects "menu".
  const size_t lineFeed = section.find(L'\n');
  if (lineFeed != std::wstring::npos) section.resize(lineFeed);
  return Load(reference.substr(0, colon), section);
}

bool XmlData::IsLoaded() { return _current != nullptr; }

bool XmlData::ParseWide(const std::wstring& text, const std::wstring& section) {
  // The narrowed temporary lives until the call returns, and Parse makes its own copy of the text.
  return Parse(Narrow(text).c_str(), section);
}

bool XmlData::Parse(const char* text, const std::wstring& section) {
  // The nodes of an earlier parse go; nothing may point at them any more.
  _current = nullptr;
  // The child cursor may point into the tree that Clear is about to delete, so it is dropped first
  // along with the current node.
  _childCursor = nullptr;
  _document.Clear();
  // The error state is reset separately so that HasParseError speaks for the new text alone.
  _document.ClearError();
  // Refused before the library's recursive parser runs. The old document is gone by then, so the
  // object is left empty.
  if (text && !NestingWithinLimit(text)) {
    om::DebugStream() << L"XmlData: elements nested more than " << kMaxXmlDepth
                      << L" levels deep; the text is not read";
    return false;
  }
  // Our text is Latin-1, one byte to one character: the library reads it in
  // its legacy encoding, where no byte makes it skip ahead as the start of a
  // multi-byte sequence. It gets a copy that ends in several NULs, so that
  // whatever the last bytes are, it never reads past the buffer.
  std::string buffer(text ? text : "");
  if (buffer.compare(0, 3, "\xEF\xBB\xBF") == 0) buffer.erase(0, 3);  // a byte-order mark
  buffer.append(kParsePadding, '\0');
  _document.Parse(buffer.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  TiXmlElement* root = _document.RootElement();
  if (!root) return false;
  // Must be set before the section lookup, since FindNode starts at the current node. The section
  // path therefore leaves out the root's own tag.
  _current = root;
  if (section.empty()) return true;
  TiXmlNode* node = FindNode(section);
  if (IsNotFound(node)) return false;
  _current = node;
  return true;
}

// --- paths and clones --------------------------------------------------------

TiXmlNode* XmlData::FindNode(const std::wstring& path) {
  if (!_current) return &_notFound;
  if (path.empty()) return _current;
  const std::string narrow = Narrow(path);
  if (narrow.empty()) return &_notFound;  // a path that cannot be narrowed matches nothing
  std::vector<std::string> steps;
  size_t start = 0;
  while (true) {
    const size_t slash = narrow.find('/', start);
    if (slash == std::string::npos) {
      // "a/b" and "a/b/" both give the steps a and b.
      if (start < narrow.size()) steps.push_back(narrow.substr(start));  // a trailing "/" adds no step
      break;
    }
    steps.push_back(narrow.substr(start, slash - start));
    start = slash + 1;
  }
  TiXmlNode* node = _current;
  for (const std::string& step : steps) {
    // An empty step comes from a leading or doubled slash, so "/a" and "a//b" match nothing.
    if (step.empty()) return &_notFound;
    // Takes the first match at each level and does not go back: if the first <a> has no <b>, "a/b"
    // fails even when a later <a> has one.
    node = FindChildElement(node, step);
    if (!node) return &_notFound;
  }
  return node;
}

// The copy has no parent or siblings, so the clone cannot be moved above or beside its top node.
// Its own document stays empty, and the subtree is freed through the owned pointer. The object
// made is an XmlMutableData, so the copy can be edited without touching the source tree.
XmlData* XmlData::MakeClone(const TiXmlNode* node, const wchar_t* name) {
  TiXmlNode* copy = node->Clone();
  if (!copy) return nullptr;
  XmlMutableData* clone = new XmlMutableData();
  clone->SetName(name);
  clone->_ownedCopy = copy;
  clone->_current = copy;
  return clone;
}

XmlData* XmlData::CreateFromChild(const std::wstring& path) {
  TiXmlNode* node = FindNode(path);
  if (IsNotFound(node)) return nullptr;
  // The cursor stays in this object's tree, not in the clone, so the caller may delete each clone
  // before asking for the next. A path that is not found leaves an earlier walk untouched, but a
  // node without child elements ends it.
  _childCursor = node->FirstChildElement();
  if (!_childCursor) return nullptr;
  return MakeClone(_childCursor, L"XmlData - clone");
}

XmlData* XmlData::CreateFromNextChild() {
  if (!_childCursor) return nullptr;
  // Advances before cloning, because the cursor marks the child already handed out. With children
  // a, b and c, CreateFromChild gives a, then two calls give b and c, and further calls give null.
  _childCursor = _childCursor->NextSiblingElement();
  if (!_childCursor) return nullptr;
  return MakeClone(_childCursor, L"XmlData-CreateFromNextChild");
}

// Leaves the child walk alone, so it can be called in the middle of one. The empty path copies the
// current node.
XmlData* XmlData::CreateFromPath(const std::wstring& path) {
  TiXmlNode* node = FindNode(path);
  if (IsNotFound(node)) return nullptr;
  return MakeClone(node, L"XmlData - clone");
}

std::wstring XmlData::ToString() {
  if (!_current) return std::wstring();
  TiXmlPrinter printer;
  printer.SetIndent("\t");
  printer.SetLineBreak("\n");
  _current->Accept(&printer);
  return Widen(printer.CStr());
}

// --- XmlMutableData ----------------------------------------------------------

bool XmlMutableData::RemoveCurrent() {
  if (!_current) return false;
  TiXmlNode* parent = _current->Parent();
  // The top node of a clone has no parent and is refused here, which keeps the owned pointer valid
  // for the destructor.
  if (!parent) return false;
  TiXmlNode* removed = _current;
  // Climbs from the child cursor towards the top; meeting the removed node means the cursor lies
  // inside the subtree about to be freed.
  for (TiXmlNode* n = _childCursor; n; n = n->Parent()) {
    if (n == removed) {
      _childCursor = nullptr;
      break;
    }
  }
  // Moves to the parent before the node is destroyed. After removing a root element the document
  // node is current, so attribute access fails.
  _current = parent;
  return parent->RemoveChild(removed);
}

bool XmlMutableData::GoToFirstChild() {
  if (!_current) return false;
  // On failure the current node stays put, as in the other moves, so a loop can step until false
  // and then continue from the last element.
  TiXmlElement* child = _current->FirstChildElement();
  if (!child) return false;
  _current = child;
  return true;
}

bool XmlMutableData::GoToNextSibling() {
  if (!_current) return false;
  TiXmlElement* next = _current->NextSiblingElement();
  if (!next) return false;
  _current = next;
  return true;
}

bool XmlMutableData::GoToParent() {
  // Going up from the top node of a clone or from the document node fails, since neither has a
  // parent.
  if (!_current || !_current->Parent()) return false;
  _current = _current->Parent();
  return true;
}

void XmlMutableData::AddChildElement(const std::wstring& name) {
  if (!_current) Parse("<root></root>", std::wstring());
  if (!_current) return;
  // The tree takes ownership of the new element. As it becomes current, adding "a" and then "b"
  // nests b inside a; call GoToParent in between to make them siblings.
  TiXmlNode* added = _current->LinkEndChild(new TiXmlElement(Narrow(name).c_str()));
  if (added) _current = added;
}

void XmlMutableData::RemoveAttribute(const std::wstring& name) {
  TiXmlElement* element = CurrentElement();
  // Does nothing when the current node is no element.
  if (element) element->RemoveAttribute(Narrow(name).c_str());
}
