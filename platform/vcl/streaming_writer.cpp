// The form-file writer: every stored property that differs from its initial value.

#include <charconv>
#include <cmath>
#include <string>

#include "vcl/controls.h"
#include "vcl/streaming.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// The writer

namespace {

// Bytes per piece of a long string before it is continued with " +" on a new line.
constexpr size_t kStringPartBytes = 64;

// Printable runs go inside single quotes with quotes doubled, and control bytes go outside as #n.
// For example, a'b, a tab, then c gives 'a''b'#9'c'. Bytes from 0x80 up stay inside quotes
// unchanged.
void WriteQuoted(std::string& out, std::string_view s, const std::string& ContinueIndent) {
  if (s.empty()) {
    out += "''";
    return;
  }
  bool quoted = false;
  size_t partBytes = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Long strings go on several lines, never inside a UTF-8 sequence.
    if (partBytes >= kStringPartBytes && (c & 0xC0) != 0x80) {
      if (quoted) out += '\'', quoted = false;
      out += " +\r\n" + ContinueIndent;
      partBytes = 0;
    }
    if (c < 0x20 || c == 0x7F) {
      if (quoted) out += '\'', quoted = false;
      out += '#' + std::to_string(c);
    } else {
      if (!quoted) out += '\'', quoted = true;
      if (c == '\'') out += '\'';
      out += static_cast<char>(c);
    }
    ++partBytes;
  }
  if (quoted) out += '\'';
}

// to_chars gives the shortest text that reads back to the same value at the chosen precision. For
// example, 2.0 as a double gives "2", which becomes "2.0"; "1e+20" already has an exponent and is
// kept as it is.
std::string FloatText(long double v, int Digits) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buf[128];
  std::to_chars_result r;
  if (Digits == 9)
    r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  else if (Digits == 17)
    r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v));
  else
    r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // A float keeps a point or an exponent, so it reads back as one.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

class Writer {
 public:
  // FOut is moved out, so each Writer produces one text.
  std::string Write(TComponent* Root) {
    FRoot = Root;
    WriteComponent(Root, "");
    return std::move(FOut);
  }

 private:
  void WriteComponent(TComponent* C, const std::string& Indent) {
    const TClassInfo* cls = ClassInfoOf(C);
    // Children lacking class info are filtered out before the recursive call, so this can only
    // throw for the root.
    if (cls == nullptr) throw EWriteError("Class " + C->ClassName() + " is not registered");
    FOut += Indent + "object ";
    if (!C->Name().empty()) FOut += C->Name() + ": ";
    // The registered class's name is written, which may be that of an ancestor of the object's
    // real type.
    FOut += cls->Name() + "\r\n";
    C->SetWriting(true);
    try {
      WriteProperties(C, cls, Indent + "  ", "");
    } catch (...) {
      C->SetWriting(false);
      throw;
    }
    C->SetWriting(false);
    std::vector<TComponent*> children;
    // Only the root writes its owned components without a parent component, ahead of its controls.
    if (C == FRoot) {
      // Components without a parent (timers, menus) first, then the controls inside the root.
      for (int i = 0; i < C->ComponentCount(); ++i) {
        TComponent* o = C->Components(i);
        if (!o->HasParent() || o->GetParentComponent() == nullptr) children.push_back(o);
      }
    }
    C->GetChildren([&](TComponent* Child) { children.push_back(Child); }, FRoot);
    for (TComponent* child : children)
      if (child->Owner() == FRoot && ClassInfoOf(child) != nullptr) WriteComponent(child, Indent + "  ");
    FOut += Indent + "end\r\n";
  }

  // Class-typed properties are flattened into dotted names through Prefix, e.g. Font.Name, with no
  // object block of their own.
  void WriteProperties(TObject* Obj, const TClassInfo* Cls, const std::string& Indent, const std::string& Prefix) {
    for (const TPropInfo* p : Cls->Properties()) {
      if (!p->IsStored(Obj)) continue;
      if (p->Kind == pkClass) {
        TPersistent* sub = p->GetObject(Obj);
        const TClassInfo* subClass = sub != nullptr ? ClassInfoOf(sub) : nullptr;
        if (subClass != nullptr) WriteProperties(sub, subClass, Indent, Prefix + p->Name + ".");
        continue;
      }
      TPropValue v = p->Get(Obj);
      // Values equal to the initial one are skipped. NaN needs the separate check because it never
      // compares equal.
      if (v == p->Initial) continue;
      if (p->Kind == pkFloat && std::isnan(std::get<long double>(v)) && std::isnan(std::get<long double>(p->Initial)))
        continue;
      std::string name = Prefix + p->Name;
      // These suffixes are the only ones CheckProperty accepts after a list or bitmap property.
      if (p->Kind == pkStrings) name += ".Strings";
      if (p->Kind == pkBitmap) name += ".Data";
      FOut += Indent + name + " = ";
      WriteValue(*p, v, Indent);
      FOut += "\r\n";
    }
  }

  void WriteValue(const TPropInfo& p, const TPropValue& v, const std::string& Indent) {
    switch (p.Kind) {
      case pkInteger: {
        int64_t n = std::get<int64_t>(v);
        std::string ident;
        // A name from the identifier table wins. A value without a name in the ColorIdents table
        // is written as eight hex digits, e.g. 255 gives $000000FF.
        if (p.Idents != nullptr && p.Idents->ToIdent(n, ident)) {
          FOut += ident;
        } else if (p.Idents == &ColorIdents()) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(n));
          FOut += buf;
        } else {
          FOut += std::to_string(n);
        }
        break;
      }
      case pkFloat: FOut += FloatText(std::get<long double>(v), p.FloatDigits); break;
      case pkString: WriteQuoted(FOut, std::get<std::string>(v), Indent + "  "); break;
      case pkChar: {
        std::string s;
        char32_t cp = static_cast<char32_t>(std::get<int64_t>(v));
        s = Utf8FromChar(cp);
        WriteQuoted(FOut, s, Indent + "  ");
        break;
      }
      case pkBoolean: FOut += std::get<int64_t>(v) != 0 ? "True" : "False"; break;
      case pkEnumeration: {
        const TEnumInfo* e = p.Enum();
        int64_t i = std::get<int64_t>(v);
        if (e == nullptr || i < 0 || i >= static_cast<int64_t>(e->Names.size()))
          throw EWriteError(p.ClassName + "." + p.Name + ": value " + std::to_string(i) + " has no name");
        FOut += e->Names[static_cast<size_t>(i)];
        break;
      }
      case pkSet: {
        const TEnumInfo* e = p.Enum();
        uint64_t bits = static_cast<uint64_t>(std::get<int64_t>(v));
        FOut += '[';
        bool first = true;
        // Elements are written from the lowest bit up, and the loop stops once no set bits remain.
        // For example, bits 10 with names a, b, c, d gives [b, d]; an empty set gives [].
        for (size_t i = 0; i < 64 && bits != 0; ++i) {
          if ((bits & (uint64_t{1} << i)) == 0) continue;
          bits &= ~(uint64_t{1} << i);
          if (e == nullptr || i >= e->Names.size())
            throw EWriteError(p.ClassName + "." + p.Name + ": element " + std::to_string(i) + " has no name");
          if (!first) FOut += ", ";
          FOut += e->Names[i];
          first = false;
        }
        FOut += ']';
        break;
      }
      case pkStrings: {
        FOut += '(';
        for (const std::string& s : std::get<std::vector<std::string>>(v)) {
          FOut += "\r\n" + Indent + "  ";
          WriteQuoted(FOut, s, Indent + "    ");
        }
        FOut += ')';
        break;
      }
      case pkBitmap: {
        static const char* hex = "0123456789ABCDEF";
        FOut += '{';
        const auto& bytes = std::get<std::vector<uint8_t>>(v);
        for (size_t i = 0; i < bytes.size(); ++i) {
          // 32 bytes per line, as 64 uppercase hex digits.
          if (i % 32 == 0) FOut += "\r\n" + Indent + "  ";
          FOut += hex[bytes[i] >> 4];
          FOut += hex[bytes[i] & 15];
        }
        FOut += '}';
        break;
      }
      case pkEvent:
      // Handler and component names are written bare, as identifiers, which is what the reader
      // expects.
      case pkComponent: FOut += std::get<std::string>(v); break;
      case pkClass: break;
    }
  }

  TComponent* FRoot = nullptr;
  std::string FOut;
};

}  // namespace

std::string WriteFormText(TComponent* Root) {
  if (Root == nullptr) throw EWriteError("No component to write");
  return Writer().Write(Root);
}

}  // namespace vcl
