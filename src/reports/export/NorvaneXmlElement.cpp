#include "reports/export/NorvaneXmlElement.h"

namespace quillon {

TNorvaneXmlElement& TNorvaneXmlElement::SetAttribute(std::string_view Name, std::string_view Value) {
  for (auto& [name, value] : attributes_) {
    if (name == Name) {
      value = Value;
      return *this;
    }
  }
  attributes_.emplace_back(std::string(Name), std::string(Value));
  return *this;
}

std::string TNorvaneXmlElement::Attribute(std::string_view Name) const {
  for (const auto& [name, value] : attributes_) {
    if (name == Name) return value;
  }
  return {};
}

TNorvaneXmlElement& TNorvaneXmlElement::AddChild(std::string Name) {
  children_.push_back(std::make_unique<TNorvaneXmlElement>(std::move(Name)));
  return *children_.back();
}

TNorvaneXmlElement* TNorvaneXmlElement::FindChild(std::string_view Name) const {
  for (const auto& child : children_) {
    if (child->Name() == Name) return child.get();
  }
  return nullptr;
}

std::string NorvaneXml_Escape(std::string_view Text, bool Attribute) {
  std::string out;
  out.reserve(Text.size() + 8);
  for (const char c : Text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += Attribute ? "&quot;" : "\""; break;
      case '\n': out += Attribute ? "&#10;" : "\n"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += Attribute ? "&#9;" : "\t"; break;
      default:
        if (u < 0x20) break;  // not allowed in XML 1.0
        out += c;
    }
  }
  return out;
}

void TNorvaneXmlElement::Write(std::string& Out, int Indent) const {
  Out.append(static_cast<size_t>(Indent), ' ');
  Out += '<';
  Out += name_;
  for (const auto& [name, value] : attributes_) {
    Out += ' ';
    Out += name;
    Out += "=\"";
    Out += NorvaneXml_Escape(value, true);
    Out += '"';
  }
  if (children_.empty() && text_.empty()) {
    Out += "/>\n";
    return;
  }
  Out += '>';
  if (children_.empty()) {
    Out += NorvaneXml_Escape(text_, false);
  } else {
    // Mixed content is written without indentation, so no blank enters the text.
    const bool mixed = !text_.empty();
    if (mixed) {
      Out += NorvaneXml_Escape(text_, false);
      for (const auto& child : children_) {
        std::string part;
        child->Write(part, 0);
        if (!part.empty() && part.back() == '\n') part.pop_back();
        Out += part;
      }
    } else {
      Out += '\n';
      for (const auto& child : children_) child->Write(Out, Indent + 1);
      Out.append(static_cast<size_t>(Indent), ' ');
    }
  }
  Out += "</";
  Out += name_;
  Out += ">\n";
}

std::string NorvaneXml_SaveDocument(const TNorvaneXmlElement& Root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  Root.Write(out, 0);
  return out;
}

}  // namespace quillon
