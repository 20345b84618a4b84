#pragma once
// InputField: single- or multi-line text entry over SDL's text input. Clicking it starts
// editing; typed text is filtered by the content type (integer, decimal, alphanumeric, standard,
// password) and the character limit; Return ends a single-line edit (adds a line in a multi-line
// field), so does clicking elsewhere or Escape.
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Engine {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

class InputField : public FieldComponent<InputField, Selectable>,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  std::string TypeName() const override { return "InputField"; }
  static auto FieldList() {
    return std::tuple{
        Field("text", &InputField::_text),
        Field("characterLimit", &InputField::_characterLimit),
        Field("contentType", &InputField::_contentType,
              Names("Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Password")),
        Field("lineType", &InputField::_lineType, Names("SingleLine", "MultiLineSubmit", "MultiLineNewline")),
        Field("textComponent", &InputField::_textComponent),
        Field("placeholder", &InputField::_placeholder),
        Kept(&InputField::_onValueChanged),
        Kept(&InputField::_onEndEdit)};
  }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  const std::string& GetText() const { return _text; }
  // Sets the text (filtered like typed text) and tells the value listeners.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  int CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit) { _characterLimit = limit < 0 ? 0 : limit; }
  ContentType GetContentType() const { return _contentType; }
  void SetContentType(ContentType t) { _contentType = t; }
  LineType GetLineType() const { return _lineType; }
  void SetLineType(LineType t) { _lineType = t; }
  Text* TextComponent() const { return _textComponent.Get(); }
  void SetTextComponent(Text* t) { _textComponent = Ref<Text>(t); }
  Graphic* Placeholder() const { return _placeholder.Get(); }
  void SetPlaceholder(Graphic* g) { _placeholder = Ref<Graphic>(g); }

  bool IsFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();

  UiEvent<const std::string&>& OnValueChanged() { return _onValueChanged; }
  UiEvent<const std::string&>& OnEndEdit() { return _onEndEdit; }

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

 private:
  // The text with `typed` appended as far as the rules allow.
  std::string Append(std::string current, const std::string& typed) const;
  void Apply(std::string text, bool notify);
  void RefreshLabel();
  std::string _text;
  int _characterLimit = 0;
  ContentType _contentType = ContentType::Standard;
  LineType _lineType = LineType::SingleLine;
  Ref<Text> _textComponent;
  Ref<Graphic> _placeholder;
  bool _focused = false;
  std::string _shown = "\x01";
  UiEvent<const std::string&> _onValueChanged, _onEndEdit;
};

// Dropdown: shows the chosen option; a click opens a list made from its template (one copy of
// the template's item per option, above everything else) and picking an item chooses it.
// Clicking outside the list closes it.
class Dropdown : public FieldComponent<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  std::string TypeName() const override { return "Dropdown"; }
  static auto FieldList() {
    return std::tuple{Field("options", &Dropdown::_options),         Field("value", &Dropdown::_value),
                      Field("captionText", &Dropdown::_captionText), Field("itemText", &Dropdown::_itemText),
                      Field("template", &Dropdown::_template),       Kept(&Dropdown::_onValueChanged)};
  }
  void OnEnable() override;
  void OnDisable() override;

  const std::vector<std::string>& Options() const { return _options; }
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions();
  int Value() const { return _value; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  void RefreshShownValue();
  UiEvent<int>& OnValueChanged() { return _onValueChanged; }

  void Show();
  void Hide();
  bool IsExpanded() const { return _list.Get() != nullptr; }
  // The open list (null when closed).
  Node* List() const { return _list.Get(); }

  void SetCaptionText(Text* t) { _captionText = Ref<Text>(t); }
  // The list template; kept inactive (the list is a copy of it).
  void SetTemplate(Node* n) {
    _template = Ref<Node>(n);
    if (n) n->SetActive(false);
  }
  void SetItemText(Text* t) { _itemText = Ref<Text>(t); }

  void OnPointerClick(PointerEventData& data) override;

 private:
  void Set(int value, bool notify);
  std::vector<std::string> _options;
  int _value = 0;
  Ref<Text> _captionText, _itemText;
  Ref<Node> _template;
  Ref<Node> _list, _blocker;
  UiEvent<int> _onValueChanged;
};

}  // namespace Engine
