#pragma once

// A small XML element tree for the OpenDocument writer: elements with attributes in the order they
// were set, children in the order they were added, and text. Saved as UTF-8 with the declaration
// version 1.0, encoding UTF-8, standalone yes; elements that hold only elements are indented by one
// blank per level, elements with text are written on one line so their text is kept as it is.
//
// Every attribute value and text is escaped on saving ("&", "<", ">", '"', line breaks and tabs in
// attribute values as character references), and characters XML 1.0 does not allow (control
// characters other than tab, line feed and carriage return) are left out, so any text from the
// database gives a well-formed document. Not thread-safe; one tree per thread.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

class TNorvaneXmlElement final {
 public:
  explicit TNorvaneXmlElement(std::string Name) : name_(std::move(Name)) {}

  const std::string& Name() const { return name_; }
  // Sets a value, keeping the attribute's place when it is already there.
  TNorvaneXmlElement& SetAttribute(std::string_view Name, std::string_view Value);
  // The value, or empty when absent.
  std::string Attribute(std::string_view Name) const;
  const std::vector<std::pair<std::string, std::string>>& Attributes() const { return attributes_; }

  // Appends a child element and returns it (owned by this element).
  TNorvaneXmlElement& AddChild(std::string Name);
  const std::vector<std::unique_ptr<TNorvaneXmlElement>>& Children() const { return children_; }
  // The first child of that name, or null.
  TNorvaneXmlElement* FindChild(std::string_view Name) const;

  void SetText(std::string Text) { text_ = std::move(Text); }
  const std::string& Text() const { return text_; }

  // Appends the element, indented by Indent blanks, to Out.
  void Write(std::string& Out, int Indent) const;

 private:
  std::string name_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<std::unique_ptr<TNorvaneXmlElement>> children_;
  std::string text_;
};

// The declaration and the root element, as the file's UTF-8 bytes.
std::string NorvaneXml_SaveDocument(const TNorvaneXmlElement& Root);
// UTF-8 text escaped for element content (Attribute true: for an attribute value in double quotes).
// Characters XML 1.0 does not allow (control characters, U+FFFE, U+FFFF) are dropped; bytes that
// are not UTF-8 become U+FFFD. The result is always well-formed UTF-8. Pure.
std::string NorvaneXml_Escape(std::string_view Text, bool Attribute);

}  // namespace quillon
