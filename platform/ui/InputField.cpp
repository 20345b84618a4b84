/*
 * Implements a text entry field and a drop-down list on the Selectable base. In InputField, typed
 * text and SetText both pass through Append, which filters, and then Apply, which stores the
 * result, redraws the label and tells listeners; Update reads the keyboard only while the field is
 * focused, and needs Input::BeginFrame to have run earlier in the frame. Dropdown keeps its choice
 * as an index into the options. Show builds a throwaway list from the template, and Hide destroys
 * it after a pick, a click outside or a disable.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Toggle.h"

namespace Engine {
namespace {

// UTF-8 sequences of a string.
std::vector<std::string> Codepoints(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three. A
    // stray byte counts as one, and a sequence cut off by the end of the string is clipped, so the
    // loop always advances.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = s.size() - i;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

void PopCodepoint(std::string& s) {
  if (s.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte letter such as
  // C3 A9 goes as a whole.
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

}  // namespace

// ---- InputField ------------------------------------------------------------------------------

void InputField::OnEnable() {
  Selectable::OnEnable();
  if (Text* t = _textComponent.Get()) t->SetRichText(false);
  // A marker that ordinary text does not equal, so RefreshLabel sees a difference and writes the
  // label.
  _shown = "\x01";
  RefreshLabel();
}

void InputField::OnDisable() {
  // Ends the edit first, which stops text input and fires the end-edit listeners.
  if (_focused) DeactivateInputField();
  Selectable::OnDisable();
}

// Characters that fail the filter are skipped, not fatal, and do not count towards the limit:
// "1-2" typed into an empty integer field gives "12". The limit counts code points, not bytes, and
// 0 means none. Text already in `current` is not checked again.
std::string InputField::Append(std::string current, const std::string& typed) const {
  std::size_t count = Codepoints(current).size();
  for (const std::string& cp : Codepoints(typed)) {
    if (_characterLimit > 0 && static_cast<int>(count) >= _characterLimit) break;
    // A multi-byte character leaves c at 0, which fails the number and alphanumeric tests; the
    // default case lets it in by its size.
    char c = cp.size() == 1 ? cp[0] : 0;
    bool ok = true;
    switch (_contentType) {
      case ContentType::IntegerNumber: ok = (c >= '0' && c <= '9') || (c == '-' && current.empty()); break;
      case ContentType::DecimalNumber:
        ok = (c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
             (c == '.' && current.find('.') == std::string::npos);
        break;
      case ContentType::Alphanumeric:
        ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        break;
      default: ok = c == '\n' ? _lineType == LineType::MultiLineNewline : (cp.size() > 1 || c >= 0x20); break;
    }
    if (!ok) continue;
    current += cp;
    ++count;
  }
  return current;
}

void InputField::SetText(const std::string& text) { Apply(Append({}, text), true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Apply(Append({}, text), false); }

void InputField::Apply(std::string text, bool notify) {
  // Unchanged text stops here, so listeners hear real changes only, and one that sets the same
  // text again does not recurse.
  if (text == _text) return;
  _text = std::move(text);
  RefreshLabel();
  if (notify) _onValueChanged.Invoke(_text);
}

void InputField::RefreshLabel() {
  std::string shown = _text;
  // One star per code point, not per byte, so an accented letter does not show as two.
  if (_contentType == ContentType::Password) shown = std::string(Codepoints(_text).size(), '*');
  bool caretOn = false;
  if (_focused) {
    Runtime* r = Runtime::Current();
    // The caret blinks once a second: at 12.3 s the remainder 0.3 shows it, at 12.7 s it is
    // hidden. It is added to the shown string only, never to _text.
    caretOn = !r || std::fmod(r->UnscaledTime(), 1.0) < 0.5;
  }
  if (caretOn) shown += "|";
  if (shown != _shown) {
    _shown = shown;
    if (Text* t = _textComponent.Get()) t->SetText(shown);
  }
  if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty() && !_focused);
}

void InputField::ActivateInputField() {
  if (_focused || !IsActiveAndEnabled() || !IsInteractable()) return;
  // Set before the selection changes, so an OnSelect raised by SetSelected returns at the check
  // above.
  _focused = true;
  Input::StartTextInput();
  if (auto* events = EventSystem::Current(); events && events->CurrentSelected() != GetNode())
    events->SetSelected(GetNode());
  RefreshLabel();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  _focused = false;
  Input::StopTextInput();
  // Clears the selection only if it is still this node, so a newly selected control keeps it.
  if (auto* events = EventSystem::Current(); events && events->CurrentSelected() == GetNode())
    events->SetSelected(nullptr);
  RefreshLabel();
  _onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect(BaseEventData&) { ActivateInputField(); }
void InputField::OnDeselect(BaseEventData&) { DeactivateInputField(); }

void InputField::Update() {
  if (!_focused) return;
  std::string text = _text;
  if (Input::GetKeyDown(KeyCode::Backspace)) PopCodepoint(text);
  const std::string& typed = Input::InputString();
  if (!typed.empty()) text = Append(text, typed);
  bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape);
  // Here Return adds a line and editing goes on; the newline follows any text typed in the same
  // frame.
  if (Input::GetKeyDown(KeyCode::Return) && _lineType == LineType::MultiLineNewline) {
    text = Append(text, "\n");
    submit = false;
  }
  // Applied before the edit ends, so value listeners run ahead of the end-edit ones and both get
  // the final text. Escape keeps the text too.
  Apply(text, true);
  if (submit)
    DeactivateInputField();
  else
    RefreshLabel();
}

// ---- Dropdown --------------------------------------------------------------------------------

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  if (Node* t = _template.Get()) t->SetActive(false);
  // Brings a loaded value into range and fills the caption without telling listeners.
  Set(_value, false);
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  _options.insert(_options.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  _options.clear();
  _value = 0;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0; with no options the value is 0.
  int clamped = _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
  bool changed = clamped != _value;
  _value = clamped;
  RefreshShownValue();
  if (changed && notify) _onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = _captionText.Get())
    caption->SetText(_value < static_cast<int>(_options.size()) ? _options[_value] : std::string());
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsActiveAndEnabled() && IsInteractable()) Show();
}

void Dropdown::Show() {
  Node* templ = _template.Get();
  Text* itemText = _itemText.Get();
  if (IsExpanded() || !templ || !itemText || !itemText->GetNode()->IsChildOf(templ)) return;
  // The item is the parent of its text, or the text's own node when that sits directly under the
  // template. For template/Content/Item/Label, itemPath becomes "Content/Item" and labelPath
  // "Label"; these paths find the matching nodes in the copies.
  Node* itemTemplate = itemText->GetNode()->Parent();
  if (!itemTemplate || itemTemplate == templ) itemTemplate = itemText->GetNode();
  std::string itemPath;
  for (Node* n = itemTemplate; n && n != templ; n = n->Parent())
    itemPath = itemPath.empty() ? n->Name() : n->Name() + "/" + itemPath;
  std::string labelPath = itemText->GetNode() == itemTemplate ? std::string() : itemText->GetNode()->Name();

  // A full-screen catcher below the list closes it on a click outside.
  Canvas* canvas = GetNode()->GetComponentInParent<Canvas>();
  Node* rootCanvas = canvas ? canvas->RootCanvas()->GetNode() : GetNode();
  NodePtr blocker = Node::Create("Blocker", rootCanvas);
  blocker->Rect().SetStretch();
  auto* blockerCanvas = blocker->AddComponent<Canvas>();
  blockerCanvas->SetOverrideSorting(true);
  blockerCanvas->SetSortingLayerName(canvas ? canvas->SortingLayerName() : "Default");
  // One below the list's 30000, so rows get clicks before the catcher does.
  blockerCanvas->SetSortingOrder(29999);
  blocker->AddComponent<GraphicRaycaster>();
  blocker->AddComponent<EmptyImage>();
  blocker->AddComponent<Button>()->OnClick().AddListener([this] { Hide(); });
  _blocker = blocker->AsRef();

  NodePtr list = Instantiate(*templ, templ->Parent());
  list->SetName("Dropdown List");
  auto* listCanvas = list->AddComponent<Canvas>();
  listCanvas->SetOverrideSorting(true);
  listCanvas->SetSortingLayerName(blockerCanvas->SortingLayerName());
  listCanvas->SetSortingOrder(30000);
  list->AddComponent<GraphicRaycaster>();
  _list = list->AsRef();
  Node* item = list->Find(itemPath);
  if (!item) item = list.get();
  Node* content = item->Parent() ? item->Parent() : list.get();
  float height = item->Rect().GetRect().height;
  Vec2 origin = item->Rect().AnchoredPosition();
  for (int i = 0; i < static_cast<int>(_options.size()); ++i) {
    NodePtr copy = Instantiate(*item, content);
    copy->SetName("Item " + std::to_string(i) + ": " + _options[i]);
    copy->SetActive(true);
    // Rows stack downwards from the item's place: with origin y -10 and height 30, option 2 sits
    // at -70.
    copy->Rect().SetAnchoredPosition({origin.x, origin.y - height * i});
    Node* labelNode = labelPath.empty() ? copy.get() : copy->Find(labelPath);
    if (Text* label = labelNode ? labelNode->GetComponent<Text>() : nullptr) label->SetText(_options[i]);
    if (auto* toggle = copy->GetComponent<Toggle>()) toggle->SetIsOnWithoutNotify(i == _value);
    // A row needs a Graphic to receive pointer hits; EmptyImage provides one without drawing.
    if (!copy->GetComponent<Graphic>()) copy->AddComponent<EmptyImage>();
    // The index is captured by value, so each row keeps its own. Value listeners run before the
    // list closes.
    copy->GetOrAddComponent<Button>()->OnClick().AddListener([this, i] {
      SetValue(i);
      Hide();
    });
  }
  // Hidden only after the loop, since it is the source of the copies and not an option itself.
  item->SetActive(false);
  list->SetActive(true);
}

void Dropdown::Hide() {
  if (Node* list = _list.Get()) Destroy(list);
  if (Node* blocker = _blocker.Get()) Destroy(blocker);
  // Cleared at once, so IsExpanded() turns false without waiting for the nodes to go. Calling Hide
  // on a closed list does nothing.
  _list = nullptr;
  _blocker = nullptr;
}

}  // namespace Engine
