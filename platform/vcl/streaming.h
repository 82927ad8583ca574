// Form files: the parser, reader and writer of the text form-file dialect, over the registry of
// published properties (vcl/registry.h), which this header brings along.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/registry.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Form files
//
// The dialect:
//   object Form1: TForm              nested objects; "object TClass" leaves the name empty
//     Caption = 'It''s'#13#10'here'  strings: quotes doubled, #nn code points, parts joined by +
//     Left = -12                     integers (decimal or $hex), floats (1.5, 2E-3, INF, NAN)
//     Align = alClient               identifiers: enumerations, True/False, colours, handlers,
//     Font.Style = [fsBold]          component names; sets in brackets; dotted sub-objects
//     Lines.Strings = (              string lists
//       'one'
//       'two')
//     Glyph.Data = {424D3600...}     binary data in hex
//     OnClick = ButtonClick          // a comment runs to the end of its line
//     object Button1: TButton
//     end
//   end
//
// Errors raise EFormReadError (an EReadError) whose message starts with "Line N: " and names the
// class and property where there is one: "Line 4: TEdit.MaxLengthX: Unknown property".

class EFormReadError : public EReadError {
 public:
  EFormReadError(int Line, const std::string& Where, const std::string& Problem);
  int Line() const { return FLine; }

 private:
  int FLine;
};

// The parsed text, nothing created: what the reader checks and then builds.
struct TFormValue {
  enum TKind { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkList, vkBinary };
  TKind Kind = vkInteger;
  int Line = 0;
  int64_t Int = 0;
  long double Float = 0;
  std::string Str;                // vkString, vkIdent
  std::vector<std::string> Items; // vkSet: identifiers
  std::vector<TFormValue> List;   // vkList
  std::vector<uint8_t> Bytes;     // vkBinary
};

struct TFormProperty {
  std::string Name;
  TFormValue Value;
  int Line = 0;
};

struct TFormObject {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
};

// The largest form file the parser takes (16 MiB: a form with a large picture fits many times).
constexpr size_t kMaxFormFileSize = size_t{16} << 20;

// Parses a whole form file; syntax errors raise EFormReadError, a text over kMaxFormFileSize too.
TFormObject ParseFormText(std::string_view Text);

// Reads a form file into Root, an instance of the file's root class: sets Root's name and
// properties and creates the nested objects (owned by Root, each inside its enclosing object),
// with csLoading set, then calls Loaded on Root and every new component. Any error raises
// EFormReadError; Root then keeps its former properties and no new component remains.
void ReadFormText(TComponent* Root, std::string_view Text, const TEventHandlers& Handlers = {});
// Creates the file's root object by its class name, owned by Owner, and reads it.
TComponent* CreateFromFormText(std::string_view Text, TComponent* Owner, const TEventHandlers& Handlers = {});
// The form file of Root and the components it owns that live inside it: every stored property
// that differs from its initial value.
std::string WriteFormText(TComponent* Root);

}  // namespace vcl
