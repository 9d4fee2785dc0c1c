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

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 character at Text[At] and its code point in Code, or 0 with
// Code unset when the bytes there are not one; Skip is then the length of the longest start of a
// character found there (at least 1), which the caller replaces by one U+FFFD.
size_t Utf8CharacterAt(std::string_view Text, size_t At, char32_t& Code, size_t& Skip) {
  const auto lead = static_cast<unsigned char>(Text[At]);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) {
    Code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    Code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    Code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    Code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    Skip = 1;
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    const bool inRange = At + i < Text.size() && static_cast<unsigned char>(Text[At + i]) >= (i == 1 ? low : 0x80) &&
                         static_cast<unsigned char>(Text[At + i]) <= (i == 1 ? high : 0xBF);
    if (!inRange) {
      Skip = i;
      return 0;
    }
    Code = (Code << 6) | (static_cast<unsigned char>(Text[At + i]) & 0x3F);
  }
  return length;
}

// XML 1.0's Char production, but for tab, line feed and carriage return, which the caller writes.
bool IsXmlCharacter(char32_t Code) {
  return (Code >= 0x20 && Code <= 0xD7FF) || (Code >= 0xE000 && Code <= 0xFFFD) || (Code >= 0x10000 && Code <= 0x10FFFF);
}

}  // namespace

std::string NorvaneXml_Escape(std::string_view Text, bool Attribute) {
  std::string out;
  out.reserve(Text.size() + 8);
  size_t at = 0;
  while (at < Text.size()) {
    const char c = Text[at];
    switch (c) {
      case '&': out += "&amp;"; ++at; continue;
      case '<': out += "&lt;"; ++at; continue;
      case '>': out += "&gt;"; ++at; continue;
      case '"': out += Attribute ? "&quot;" : "\""; ++at; continue;
      case '\n': out += Attribute ? "&#10;" : "\n"; ++at; continue;
      case '\r': out += "&#13;"; ++at; continue;
      case '\t': out += Attribute ? "&#9;" : "\t"; ++at; continue;
      default: break;
    }
    char32_t code = 0;
    size_t skip = 0;
    const size_t length = Utf8CharacterAt(Text, at, code, skip);
    if (length == 0) {
      out += kReplacementCharacter;  // not UTF-8: a parser would refuse the whole file
      at += skip;
      continue;
    }
    if (IsXmlCharacter(code)) out.append(Text.substr(at, length));  // others (controls, U+FFFE, U+FFFF) are dropped
    at += length;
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
