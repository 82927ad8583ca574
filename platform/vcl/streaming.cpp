// Published properties and form files: the class registry, the parser, reader and writer of the
// text dialect.

#include "vcl/streaming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"

namespace vcl {

namespace {

void RegisterGraphicsClasses();

// ---------------------------------------------------------------------------------------------
// The registry

struct Registry {
  // Classes owns every TClassInfo. ByName and ByType only point into it. Re-registering a name
  // reuses the same object, so pointers handed out earlier keep pointing at live data.
  std::vector<std::unique_ptr<TClassInfo>> Classes;
  // Keys go through CaseFold, so "TEdit", "tedit" and "TEDIT" all reach the same class.
  std::unordered_map<std::string, TClassInfo*> ByName;  // case-folded
  std::unordered_map<std::type_index, TClassInfo*> ByType;
  // Maps the exact type of an object whose class is not registered to its deepest registered
  // ancestor, or to nullptr when there is none. It is cleared by NoteRegistryChanged, so a later
  // registration can change the answer.
  mutable std::unordered_map<std::type_index, const TClassInfo*> InstanceCache;
  std::unordered_map<std::type_index, TEnumInfo> Enums;
  // Registration functions that TClassRegistration queued before the registry started. Classes()
  // runs them first in, first out.
  std::vector<void (*)()> Pending;
  bool Started = false;
  // Bumped on every class change. TClassInfo::Properties compares it with its own cached
  // generation to decide whether to rebuild.
  uint64_t Generation = 1;
};

// A function-local static is built on first call, so registrations made during static
// initialization find the registry already constructed.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

// Runs the registrations once, on first use.
Registry& Classes() {
  Registry& r = TheRegistry();
  // Started is set before the built-in registrations run. A registration that calls Classes() or
  // FindEnum therefore does not start them again, and TClassRegistration runs new registrations at
  // once instead of queueing them.
  if (!r.Started) {
    r.Started = true;
    RegisterGraphicsClasses();
    detail::RegisterControlsClasses();
    detail::RegisterFormsClasses();
    detail::RegisterStdCtrlsClasses();
    detail::RegisterButtonsClasses();
    detail::RegisterGridsClasses();
    detail::RegisterExtCtrlsClasses();
    detail::RegisterComCtrlsClasses();
    detail::RegisterMenusClasses();
    detail::RegisterDialogsClasses();
  }
  // Each queued function is removed before it runs. If it re-enters Classes(), it is not run a
  // second time.
  while (!r.Pending.empty()) {
    auto fn = r.Pending.front();
    r.Pending.erase(r.Pending.begin());
    fn();
  }
  return r;
}

// ASCII only: bytes of 0x80 and above never start or continue an identifier.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

// Only ASCII A–Z are lowered; other bytes pass unchanged. For example, "TEdit" becomes "tedit".
std::string detail::CaseFold(std::string_view S) {
  std::string r(S);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Works on TheRegistry directly rather than Classes(), so adding a class during a registration
// does not recurse into the registration run.
TClassInfo* detail::AddClass(std::string Name, std::type_index Type, std::type_index Parent) {
  Registry& r = TheRegistry();
  std::string key = CaseFold(Name);
  auto it = r.ByName.find(key);
  TClassInfo* info;
  // A name seen before, in any case, reuses its TClassInfo. Its own properties, defaults and
  // unpublished names are cleared, so the new registration starts from an empty list.
  if (it != r.ByName.end()) {
    info = it->second;
    // Drops the old type mapping first, so the type previously registered under this name no
    // longer resolves to it.
    r.ByType.erase(info->FType);
    info->FOwn.clear();
    info->FDefaults.clear();
    info->FUnpublished.clear();
  } else {
    r.Classes.push_back(std::make_unique<TClassInfo>());
    info = r.Classes.back().get();
    r.ByName[key] = info;
  }
  info->FName = std::move(Name);
  info->FType = Type;
  info->FParentType = Parent;
  r.ByType[Type] = info;
  // Invalidates every cached property list and the instance cache.
  NoteRegistryChanged();
  return info;
}

// Replaces any earlier entry for the same type. Unlike AddClass, it does not bump the generation.
void detail::AddEnum(std::type_index Type, TEnumInfo Info) { TheRegistry().Enums[Type] = std::move(Info); }

const TEnumInfo* detail::FindEnum(std::type_index Type) {
  Registry& r = Classes();
  auto it = r.Enums.find(Type);
  return it == r.Enums.end() ? nullptr : &it->second;
}

// Goes through Classes(), so the first lookup also triggers any pending registrations.
const TClassInfo* detail::FindClassByType(std::type_index Type) {
  Registry& r = Classes();
  auto it = r.ByType.find(Type);
  return it == r.ByType.end() ? nullptr : it->second;
}

void detail::NoteRegistryChanged() {
  Registry& r = TheRegistry();
  ++r.Generation;
  r.InstanceCache.clear();
}

// Before the registry has started, the function is queued for Classes() to run. After that, it
// runs immediately.
TClassRegistration::TClassRegistration(void (*Registration)()) {
  Registry& r = TheRegistry();
  if (r.Started)
    Registration();
  else
    r.Pending.push_back(Registration);
}

// Lookup is case-insensitive. "tedit" finds a class registered as "TEdit".
const TClassInfo* FindClassInfo(std::string_view Name) {
  Registry& r = Classes();
  auto it = r.ByName.find(detail::CaseFold(Name));
  return it == r.ByName.end() ? nullptr : it->second;
}

// Tries the exact dynamic type first, then the cache. Only then does it scan every class for the
// deepest registered ancestor.
const TClassInfo* ClassInfoOf(const TObject* Object) {
  if (Object == nullptr) return nullptr;
  Registry& r = Classes();
  std::type_index t = typeid(*Object);
  if (auto it = r.ByType.find(t); it != r.ByType.end()) return it->second;
  if (auto it = r.InstanceCache.find(t); it != r.InstanceCache.end()) return it->second;
  // An unregistered class: the deepest registered class it derives from.
  const TClassInfo* best = nullptr;
  // Depth counts registered ancestors. One whose chain has three parents beats one with one
  // parent. On a tie, the strict comparison keeps the earlier-registered class.
  int bestDepth = -1;
  for (auto& c : r.Classes) {
    if (!c->IsInstance(Object)) continue;
    int depth = 0;
    // Parent() resolves through the registry, so an unregistered intermediate parent ends the
    // count there.
    for (const TClassInfo* p = c->Parent(); p != nullptr; p = p->Parent()) ++depth;
    if (depth > bestDepth) best = c.get(), bestDepth = depth;
  }
  // A nullptr result is cached too, so a type with no registered ancestor is not rescanned until
  // the registry changes.
  r.InstanceCache[t] = best;
  return best;
}

// Returns classes in registration order. A re-registered name keeps its first position.
std::vector<const TClassInfo*> RegisteredClasses() {
  std::vector<const TClassInfo*> out;
  for (auto& c : Classes().Classes) out.push_back(c.get());
  return out;
}

// ---------------------------------------------------------------------------------------------
// Classes and properties

const TClassInfo* TClassInfo::Parent() const {
  // typeid(void) as the parent type marks a class with no parent.
  if (FParentType == typeid(void)) return nullptr;
  return detail::FindClassByType(FParentType);
}

// A class inherits from itself. A null Other never matches, because the loop stops before c
// becomes null.
bool TClassInfo::InheritsFrom(const TClassInfo* Other) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent())
    if (c == Other) return true;
  return false;
}

// Looks up the class by name on each call. If "TControl" is not registered, FindClassInfo returns
// null and the result is false.
bool TClassInfo::IsControl() const { return InheritsFrom(FindClassInfo("TControl")); }
bool TClassInfo::IsWinControl() const { return InheritsFrom(FindClassInfo("TWinControl")); }

// Classes registered without a factory throw EReadError here.
TPersistent* TClassInfo::Create(TComponent* Owner) const {
  if (!FCreate) throw EReadError("Class " + FName + " cannot be created");
  return FCreate(Owner);
}

// Rebuilt only when the registry generation has moved. The returned vector, and the republished
// copies it points to, are replaced on the next rebuild.
const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  uint64_t gen = Classes().Generation;
  if (FAllGeneration == gen) return FAll;
  FAll.clear();
  FRepublished.clear();
  // Starts from the parent's full list, itself rebuilt if stale. Inherited properties therefore
  // keep their order, and overrides keep the parent's position.
  if (const TClassInfo* parent = Parent()) FAll = parent->Properties();
  auto indexOf = [this](std::string_view Name) -> int {
    for (size_t i = 0; i < FAll.size(); ++i)
      if (SameText(FAll[i]->Name, Name)) return static_cast<int>(i);
    return -1;
  };
  // Unpublished names are removed before defaults are applied. A default given for a removed name
  // finds no index and is skipped. A name the parent lacks is ignored.
  for (const std::string& name : FUnpublished)
    if (int i = indexOf(name); i >= 0) FAll.erase(FAll.begin() + i);
  // A changed default makes a copy of the inherited property with this class's name and new
  // Initial. The copy is owned by FRepublished.
  for (const auto& [name, value] : FDefaults) {
    int i = indexOf(name);
    if (i < 0) continue;
    auto copy = std::make_unique<TPropInfo>(*FAll[static_cast<size_t>(i)]);
    copy->ClassName = FName;
    copy->Initial = value;
    // An integer default for a float property becomes long double. The writer's equality test with
    // Get needs both values to be the same variant alternative: a default of 0 becomes 0.0L.
    if (copy->Kind == pkFloat && std::holds_alternative<int64_t>(value))
      copy->Initial = static_cast<long double>(std::get<int64_t>(value));
    FAll[static_cast<size_t>(i)] = copy.get();
    FRepublished.push_back(std::move(copy));
  }
  // An own property with an inherited name replaces it in place. A new name is appended at the
  // end.
  for (const auto& own : FOwn) {
    if (int i = indexOf(own->Name); i >= 0)
      FAll[static_cast<size_t>(i)] = own.get();
    else
      FAll.push_back(own.get());
  }
  FAllGeneration = gen;
  return FAll;
}

// Linear, case-insensitive search over the full list. The first match wins.
const TPropInfo* TClassInfo::FindProperty(std::string_view Name) const {
  for (const TPropInfo* p : Properties())
    if (SameText(p->Name, Name)) return p;
  return nullptr;
}

const TEnumInfo* TPropInfo::Enum() const { return detail::FindEnum(ValueType); }
const TClassInfo* TPropInfo::SubClass() const { return detail::FindClassByType(ValueType); }

// A false StoredFlag wins over StoredIf. With no StoredIf, a stored property is always written.
bool TPropInfo::IsStored(TObject* Instance) const {
  if (!StoredFlag) return false;
  return !StoredIf || StoredIf(Instance);
}

// The float names follow the same FloatDigits choice as FloatText: 9 gives Single, 17 gives
// Double, anything else Extended.
std::string TPropInfo::TypeName() const {
  if (!TypeNameOverride.empty()) return TypeNameOverride;
  switch (Kind) {
    case pkInteger: return Idents != nullptr ? Idents->TypeName : "Integer";
    case pkFloat: return FloatDigits == 9 ? "Single" : FloatDigits == 17 ? "Double" : "Extended";
    case pkString: return "string";
    case pkChar: return "Char";
    case pkBoolean: return "Boolean";
    case pkEnumeration: return Enum() != nullptr ? Enum()->TypeName : "?";
    case pkSet: return Enum() != nullptr ? "set of " + Enum()->TypeName : "set";
    case pkStrings: return "TStrings";
    case pkBitmap: return "TBitmap";
    case pkClass: return SubClass() != nullptr ? SubClass()->Name() : "?";
    case pkEvent: return "event";
    case pkComponent: return "TComponent";
  }
  return "?";
}

// Returns the index of the first case-insensitive match, which is also the stored enum value and
// the set bit; -1 when absent.
int TEnumInfo::IndexOf(std::string_view Name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], Name)) return static_cast<int>(i);
  return -1;
}

// Returns the first handler whose name matches in any case, as a pointer into FItems.
const std::any* TEventHandlers::Find(std::string_view Name) const {
  for (const TItem& item : FItems)
    if (SameText(item.Name, Name)) return &item.Handler;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Identifier maps

namespace {

// Fixed value–name pairs searched linearly. ToIdent matches the exact value. FromIdent ignores
// case, so "CRARROW" yields crArrow. The first match wins both ways.
template <size_t N>
struct NameTable {
  std::pair<int64_t, const char*> Items[N];
  bool ToIdent(int64_t v, std::string& s) const {
    for (auto& [value, name] : Items)
      if (value == v) return s = name, true;
    return false;
  }
  bool FromIdent(std::string_view s, int64_t& v) const {
    for (auto& [value, name] : Items)
      if (SameText(name, s)) return v = value, true;
    return false;
  }
};

constexpr NameTable<22> kCursors{{{crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},
                                  {crCross, "crCross"},       {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"},
                                  {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
                                  {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
                                  {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},
                                  {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"}, {crNo, "crNo"},
                                  {crAppStart, "crAppStart"}, {crHelp, "crHelp"},         {crHandPoint, "crHandPoint"},
                                  {crSizeAll, "crSizeAll"}}};

constexpr NameTable<15> kModalResults{{{mrNone, "mrNone"},   {mrOk, "mrOk"},         {mrCancel, "mrCancel"},
                                       {mrAbort, "mrAbort"}, {mrRetry, "mrRetry"},   {mrIgnore, "mrIgnore"},
                                       {mrYes, "mrYes"},     {mrNo, "mrNo"},         {mrClose, "mrClose"},
                                       {mrHelp, "mrHelp"},   {mrTryAgain, "mrTryAgain"}, {mrContinue, "mrContinue"},
                                       {mrAll, "mrAll"},     {mrNoToAll, "mrNoToAll"}, {mrYesToAll, "mrYesToAll"}}};

}  // namespace

// A single static map gives one stable address. The writer compares a property's Idents with it to
// decide on hex output for unnamed colours.
const TIdentMap& ColorIdents() {
  static const TIdentMap map{
      "TColor",
      [](int64_t v, std::string& s) { return ColorToIdent(static_cast<TColor>(v), s); },
      [](std::string_view s, int64_t& v) {
        TColor c;
        // An identifier IdentToColor does not know makes FromIdent fail, and ConvertValue reports
        // it as an invalid TColor value.
        if (!IdentToColor(std::string(s), c)) return false;
        v = c;
        return true;
      }};
  return map;
}

const TIdentMap& CursorIdents() {
  static const TIdentMap map{"TCursor", [](int64_t v, std::string& s) { return kCursors.ToIdent(v, s); },
                             [](std::string_view s, int64_t& v) { return kCursors.FromIdent(s, v); }};
  return map;
}

const TIdentMap& ModalResultIdents() {
  static const TIdentMap map{"TModalResult", [](int64_t v, std::string& s) { return kModalResults.ToIdent(v, s); },
                             [](std::string_view s, int64_t& v) { return kModalResults.FromIdent(s, v); }};
  return map;
}

// ---------------------------------------------------------------------------------------------
// Value helpers

std::vector<std::string> detail::GetStrings(const TStrings* Strings) {
  std::vector<std::string> out;
  // A null list gives an empty vector, which SetStrings and the writer treat as no lines.
  if (Strings == nullptr) return out;
  out.reserve(static_cast<size_t>(Strings->Count()));
  for (int i = 0; i < Strings->Count(); ++i) out.push_back(Strings->Strings(i));
  return out;
}

void detail::SetStrings(TStrings* Strings, const std::vector<std::string>& Items) {
  if (Strings == nullptr) return;
  // BeginUpdate is matched by EndUpdate on both paths. A throwing Clear or AddStrings does not
  // leave the list in update mode.
  Strings->BeginUpdate();
  try {
    Strings->Clear();
    Strings->AddStrings(Items);
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

std::vector<uint8_t> detail::GetBitmapBytes(TBitmap* Bitmap) {
  // A null or empty bitmap gives no bytes, which SetBitmapBytes turns back into an empty bitmap.
  if (Bitmap == nullptr || Bitmap->Empty()) return {};
  TMemoryStream s;
  Bitmap->SaveToStream(&s);
  const auto* p = static_cast<const uint8_t*>(s.Memory());
  return std::vector<uint8_t>(p, p + s.Size());
}

void detail::SetBitmapBytes(TBitmap* Bitmap, const std::vector<uint8_t>& Bytes) {
  if (Bitmap == nullptr) return;
  // Empty data clears the bitmap rather than loading from an empty stream.
  if (Bytes.empty()) {
    Bitmap->Assign(nullptr);
    return;
  }
  TMemoryStream s;
  s.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  // WriteBuffer leaves the position after the data, so rewind before loading from the first byte.
  s.SetPosition(0);
  Bitmap->LoadFromStream(&s);
}

// ---------------------------------------------------------------------------------------------
// Errors

namespace {
std::string LinePrefix(int Line, const std::string& Where) {
  std::string s = "Line " + std::to_string(Line) + ": ";
  if (!Where.empty()) s += Where + ": ";
  return s;
}
}  // namespace

// The line number is also kept in FLine for callers that need it apart from the message.
EFormReadError::EFormReadError(int Line, const std::string& Where, const std::string& Problem)
    : EReadError(LinePrefix(Line, Where) + Problem), FLine(Line) {}

// ---------------------------------------------------------------------------------------------
// The parser

namespace {

// The root object is depth 0, so at most 201 levels of nested objects are accepted before
// ParseObject fails.
constexpr int kMaxDepth = 200;

// Recursive descent over a borrowed view. FPos is a byte offset. FLine is 1-based and advances
// only in NewLine, so every line break must pass through NewLine or messages show the wrong line.
class Parser {
 public:
  explicit Parser(std::string_view Text) : FText(Text) {}

  // Exactly one root object is allowed. After it, only whitespace and // comments may follow.
  TFormObject ParseFile() {
    SkipSpace();
    // A UTF-8 byte-order mark is allowed at the start.
    if (FText.substr(FPos, 3) == "\xEF\xBB\xBF") FPos += 3, SkipSpace();
    TFormObject root = ParseObject(0);
    SkipSpace();
    if (!AtEnd()) Fail("End of file expected but " + Found() + " found");
    return root;
  }

 private:
  // Fail reports the current line. FailAt reports a remembered one, such as the line where a
  // construct began.
  [[noreturn]] void Fail(const std::string& Problem) const { throw EFormReadError(FLine, "", Problem); }
  [[noreturn]] void FailAt(int Line, const std::string& Problem) const { throw EFormReadError(Line, "", Problem); }

  bool AtEnd() const { return FPos >= FText.size(); }
  // Returns '\0' past the end, so lookahead needs no bounds checks. No rule compares '\0' with a
  // valid character.
  char Peek(size_t Ahead = 0) const { return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0'; }

  // What stands at the position, for messages.
  std::string Found() const {
    // An identifier is shown with its dots, up to 40 bytes. Control and non-ASCII bytes appear as
    // numbers: a tab shows as "character #9".
    if (AtEnd()) return "end of file";
    if (IsIdentStart(Peek())) {
      size_t e = FPos;
      while (e < FText.size() && e - FPos < 40 && (IsIdentChar(FText[e]) || FText[e] == '.')) ++e;
      return "'" + std::string(FText.substr(FPos, e - FPos)) + "'";
    }
    unsigned char c = static_cast<unsigned char>(Peek());
    if (c < 0x20 || c >= 0x7F) return "character #" + std::to_string(c);
    return "'" + std::string(1, static_cast<char>(c)) + "'";
  }

  void NewLine() {
    // CR LF counts as one line. A lone CR or a lone LF also counts as one.
    char c = FText[FPos++];
    if (c == '\r' && Peek() == '\n') ++FPos;
    ++FLine;
  }

  void SkipSpace() {
    while (!AtEnd()) {
      char c = Peek();
      // A // comment runs to the line end but leaves the break for the next pass, so the line is
      // still counted.
      if (c == '\n' || c == '\r')
        NewLine();
      else if (c == ' ' || c == '\t' || c == '\f' || c == '\v')
        ++FPos;
      else if (c == '/' && Peek(1) == '/')
        while (!AtEnd() && Peek() != '\n' && Peek() != '\r') ++FPos;
      else
        break;
    }
  }

  // An identifier, with dots when Dotted (Font.Name).
  std::string ReadIdent(bool Dotted) {
    // Returns empty without moving when no identifier starts here.
    size_t start = FPos;
    if (!IsIdentStart(Peek())) return {};
    while (true) {
      while (IsIdentChar(Peek())) ++FPos;
      // A dot joins only when a letter or underscore follows, so "Font.Name" reads whole while a
      // trailing "Font." leaves the dot unread.
      if (Dotted && Peek() == '.' && IsIdentStart(Peek(1))) {
        ++FPos;
        continue;
      }
      break;
    }
    return std::string(FText.substr(start, FPos - start));
  }

  // Skips space first, then requires exactly C. The message uses What and shows what was found
  // instead.
  void Expect(char C, const char* What) {
    SkipSpace();
    if (Peek() != C) Fail(std::string(What) + " expected but " + Found() + " found");
    ++FPos;
  }

  // Accepts "object Name: Class" or the anonymous "object Class", then any mix of properties and
  // nested objects up to "end".
  TFormObject ParseObject(int Depth) {
    if (Depth > kMaxDepth) Fail("Objects nested too deeply");
    TFormObject obj;
    obj.Line = FLine;
    std::string kw = ReadIdent(false);
    if (!SameText(kw, "object")) {
      // Steps back over a wrong keyword, so the message quotes it rather than what follows it.
      if (!kw.empty()) FPos -= kw.size();
      Fail("'object' expected but " + Found() + " found");
    }
    SkipSpace();
    std::string first = ReadIdent(false);
    if (first.empty()) Fail("Component name expected but " + Found() + " found");
    SkipSpace();
    // Without a colon, the single identifier is the class name and the object stays unnamed.
    if (Peek() == ':') {
      ++FPos;
      SkipSpace();
      obj.Name = std::move(first);
      obj.ClassName = ReadIdent(false);
      if (obj.ClassName.empty()) Fail("Class name expected but " + Found() + " found");
    } else {
      obj.ClassName = std::move(first);
    }
    while (true) {
      SkipSpace();
      // Position and line are saved so a nested "object" can be re-read from its keyword by the
      // recursive call.
      size_t save = FPos;
      int line = FLine;
      std::string word = ReadIdent(true);
      if (word.empty()) Fail("Property, 'object' or 'end' expected but " + Found() + " found");
      // Keywords match in any case. A property called End or Object is therefore always read as a
      // keyword.
      if (SameText(word, "end")) break;
      if (SameText(word, "object")) {
        FPos = save;
        obj.Children.push_back(ParseObject(Depth + 1));
        continue;
      }
      TFormProperty prop;
      prop.Name = std::move(word);
      prop.Line = line;
      Expect('=', "'='");
      SkipSpace();
      // False marks a top-level value, the only place where a parenthesised list may start.
      prop.Value = ParseValue(false);
      obj.Properties.push_back(std::move(prop));
    }
    return obj;
  }

  // The first character chooses the value's kind. The value records the line it began on, which
  // later errors use.
  TFormValue ParseValue(bool InList) {
    TFormValue v;
    v.Line = FLine;
    char c = Peek();
    if (c == '\'' || c == '#') {
      v.Kind = TFormValue::vkString;
      v.Str = ParseString();
    } else if (c == '-' || c == '+' || (c >= '0' && c <= '9') || c == '$') {
      ParseNumber(v);
    } else if (IsIdentStart(c)) {
      v.Kind = TFormValue::vkIdent;
      v.Str = ReadIdent(true);
    } else if (c == '[') {
      ++FPos;
      v.Kind = TFormValue::vkSet;
      SkipSpace();
      // "[]" gives an empty set. Items are plain identifiers separated by commas, so a trailing
      // comma fails on the missing identifier.
      if (Peek() != ']') {
        while (true) {
          SkipSpace();
          std::string id = ReadIdent(false);
          if (id.empty()) Fail("Identifier expected but " + Found() + " found");
          v.Items.push_back(std::move(id));
          SkipSpace();
          if (Peek() == ',') {
            ++FPos;
            continue;
          }
          break;
        }
      }
      Expect(']', "']'");
    } else if (c == '(' && !InList) {
      ++FPos;
      v.Kind = TFormValue::vkList;
      while (true) {
        SkipSpace();
        if (Peek() == ')') {
          ++FPos;
          break;
        }
        // Peek gives '\0' at the end. Without this check, the nested ParseValue would only report
        // a missing value.
        if (AtEnd()) Fail("')' expected but end of file found");
        v.List.push_back(ParseValue(true));
      }
    } else if (c == '{') {
      ++FPos;
      v.Kind = TFormValue::vkBinary;
      ParseBinary(v.Bytes);
    } else {
      Fail("Value expected but " + Found() + " found");
    }
    return v;
  }

  // Callers pass at most 0x10FFFF and no surrogates. For example, 0xE9 becomes the two bytes C3
  // A9.
  static void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Quoted parts and #nn characters side by side, and such runs joined by '+'.
  std::string ParseString() {
    // For example, 'It''s'#13#10'ok' reads as It's, CR, LF, ok.
    std::string s;
    while (true) {
      char c = Peek();
      if (c == '\'') {
        ++FPos;
        while (true) {
          // A quoted part must close on its own line. Long text continues through '+' instead.
          if (AtEnd() || Peek() == '\r' || Peek() == '\n') Fail("Unterminated string");
          char d = FText[FPos++];
          if (d == '\'') {
            if (Peek() == '\'') {
              s += '\'';
              ++FPos;
              continue;
            }
            break;
          }
          s += d;
        }
      } else if (c == '#') {
        // #nn is a decimal code point of up to seven digits. An eighth digit stops the loop, and
        // the check below rejects it. The value stays far below uint64 overflow.
        ++FPos;
        uint64_t cp = 0;
        size_t digits = 0;
        while (Peek() >= '0' && Peek() <= '9') {
          cp = cp * 10 + static_cast<uint64_t>(Peek() - '0');
          ++FPos;
          if (++digits > 7) break;
        }
        if (digits == 0) Fail("Character code expected after '#'");
        // Accepts only code points that AppendUtf8 can encode as valid UTF-8. #55296, the first
        // surrogate, is rejected.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || digits > 7)
          Fail("Invalid character code #" + std::to_string(cp));
        AppendUtf8(s, static_cast<uint32_t>(cp));
      } else {
        // A '+' after the run (possibly on the next line) continues the string.
        size_t save = FPos;
        // Position and line are restored when no '+' follows. The space and breaks after the
        // string are left for the caller, and FLine matches FPos again.
        int line = FLine;
        SkipSpace();
        if (Peek() == '+') {
          ++FPos;
          SkipSpace();
          // A '+' must be followed by another quoted part or #nn; anything else fails.
          if (Peek() != '\'' && Peek() != '#') Fail("String expected but " + Found() + " found");
          continue;
        }
        FPos = save;
        FLine = line;
        break;
      }
    }
    return s;
  }

  void ParseNumber(TFormValue& v) {
    size_t start = FPos;
    bool negative = false;
    // Records the sign and consumes it. The magnitude is parsed unsigned, and the sign is applied
    // at the end.
    if (Peek() == '-' || Peek() == '+') negative = FText[FPos++] == '-';
    // After a sign, only the identifier INF is accepted, giving ±infinity. Otherwise the position
    // is set just past the sign, so the message quotes the word.
    if (IsIdentStart(Peek())) {
      std::string id = ReadIdent(false);
      if (SameText(id, "INF")) {
        v.Kind = TFormValue::vkFloat;
        v.Float = negative ? -HUGE_VALL : HUGE_VALL;
        return;
      }
      FPos = start + 1;
      Fail("Number expected but " + Found() + " found");
    }
    // The hexadecimal form allows up to 16 digits. The magnitude must fit int64_t before the sign
    // is applied. $FF reads as 255.
    if (Peek() == '$') {
      ++FPos;
      uint64_t n = 0;
      size_t digits = 0;
      while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
        char h = Peek();
        // OR-ing with 0x20 lowercases A–F, so 'B' becomes 'b', which is 11.
        int d = h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10;
        if (++digits > 16) Fail("Number out of range");
        n = n * 16 + static_cast<uint64_t>(d);
        ++FPos;
      }
      if (digits == 0) Fail("Hexadecimal digits expected after '$'");
      v.Kind = TFormValue::vkInteger;
      if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail("Number out of range");
      v.Int = negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
      return;
    }
    size_t digitsStart = FPos;
    while (Peek() >= '0' && Peek() <= '9') ++FPos;
    if (FPos == digitsStart) Fail("Number expected but " + Found() + " found");
    bool isFloat = false;
    // A point counts only when a digit follows. "1." leaves the dot, and the test below rejects
    // the number.
    if (Peek() == '.' && Peek(1) >= '0' && Peek(1) <= '9') {
      isFloat = true;
      ++FPos;
      while (Peek() >= '0' && Peek() <= '9') ++FPos;
    }
    // An exponent needs a digit, optionally after a sign. Adding 2 skips the 'e' and that first
    // digit or sign.
    if ((Peek() == 'e' || Peek() == 'E') &&
        ((Peek(1) >= '0' && Peek(1) <= '9') ||
         ((Peek(1) == '-' || Peek(1) == '+') && Peek(2) >= '0' && Peek(2) <= '9'))) {
      isFloat = true;
      FPos += 2;
      while (Peek() >= '0' && Peek() <= '9') ++FPos;
    }
    // A number may not run straight into letters, digits or another point. "12px" and "1.2.3" both
    // fail.
    if (IsIdentChar(Peek()) || Peek() == '.') Fail("Invalid number");
    std::string_view digits = FText.substr(digitsStart, FPos - digitsStart);
    if (isFloat) {
      long double f = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), f);
      // Out of range with a non-negative exponent becomes infinity. "1e99999" gives HUGE_VALL,
      // while "1e-99999" gives 0. The sign has already been stripped from digits.
      if (ec == std::errc::result_out_of_range) {
        // Too large overflows to infinity; too small underflows to zero.
        bool big = digits.find_first_of("eE") != std::string_view::npos &&
                   digits[digits.find_first_of("eE") + 1] != '-';
        f = big ? HUGE_VALL : 0.0L;
      } else if (ec != std::errc() || p != digits.data() + digits.size()) {
        Fail("Invalid number");
      }
      v.Kind = TFormValue::vkFloat;
      v.Float = negative ? -f : f;
    } else {
      uint64_t n = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // A negative number may reach 2^63, because -9223372036854775808 is valid. The unsigned
      // negation below wraps, and the cast yields INT64_MIN.
      const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
      if (ec != std::errc() || p != digits.data() + digits.size() || n > limit) Fail("Number out of range");
      v.Kind = TFormValue::vkInteger;
      v.Int = negative ? static_cast<int64_t>(0 - n) : static_cast<int64_t>(n);
    }
  }

  // High holds a pending first nibble or -1. Spaces and line breaks may sit anywhere, even inside
  // a byte, so "{0A F F}" gives 0A FF.
  void ParseBinary(std::vector<uint8_t>& Bytes) {
    int high = -1;
    while (true) {
      if (AtEnd()) Fail("'}' expected but end of file found");
      char c = Peek();
      if (c == '}') {
        ++FPos;
        break;
      }
      if (c == '\r' || c == '\n') {
        NewLine();
        continue;
      }
      if (c == ' ' || c == '\t') {
        ++FPos;
        continue;
      }
      if (!std::isxdigit(static_cast<unsigned char>(c))) Fail("Hexadecimal digit expected but " + Found() + " found");
      int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      ++FPos;
      if (high < 0) {
        high = d;
      } else {
        Bytes.push_back(static_cast<uint8_t>(high * 16 + d));
        high = -1;
      }
    }
    if (high >= 0) Fail("Binary data has an odd number of digits");
  }

  // The view borrows the caller's text, which must outlive the parse. The returned tree holds its
  // own strings.
  std::string_view FText;
  size_t FPos = 0;
  int FLine = 1;
};

}  // namespace

// Builds the syntax tree only. Class and property names are not checked against the registry here.
TFormObject ParseFormText(std::string_view Text) { return Parser(Text).ParseFile(); }

// ---------------------------------------------------------------------------------------------
// The reader: check everything against the registry first, then build.

namespace {

// One property assignment, resolved: the path of properties from the component to the one set.
struct PlanProp {
  // The chain from the component to the property that is set. "Font.Name" gives [Font, Name],
  // while "Lines.Strings" gives just [Lines].
  std::vector<const TPropInfo*> Path;
  // Already converted by ConvertValue, so Build only assigns it.
  TPropValue Value;
  int Line = 0;
  // Used as the location in error messages.
  std::string Where;  // "TEdit.Font.Name"
};

// Mirrors the parsed tree. Source points into that tree, so the tree must outlive the plan, as it
// does in ReadFormText and CreateFromFormText.
struct PlanObject {
  const TFormObject* Source = nullptr;
  const TClassInfo* Class = nullptr;
  std::vector<PlanProp> Props;
  std::vector<PlanObject> Children;
};

// The message given when a value's kind does not fit the property's kind.
std::string KindText(TPropKind Kind) {
  switch (Kind) {
    case pkInteger: return "Integer value expected";
    case pkFloat: return "Float value expected";
    case pkString: return "String value expected";
    case pkChar: return "One-character string expected";
    case pkBoolean: return "True or False expected";
    case pkEnumeration: return "Identifier expected";
    case pkSet: return "Set value expected";
    case pkStrings: return "List of strings expected";
    case pkBitmap: return "Binary data expected";
    case pkClass: return "Cannot assign to an object property";
    case pkEvent: return "Handler name expected";
    case pkComponent: return "Component name expected";
  }
  return "Invalid value";
}

// Decodes one UTF-8 code point at s[i]; false when the bytes are not one.
bool DecodeOne(std::string_view s, char32_t& cp) {
  // The string must be exactly one code point. The lead byte gives the length, and "ab" fails
  // because its two bytes are not one sequence. The two bytes C3 A9 give 0xE9.
  if (s.empty()) return false;
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t n = b(0) < 0x80 ? 1 : (b(0) & 0xE0) == 0xC0 ? 2 : (b(0) & 0xF0) == 0xE0 ? 3 : (b(0) & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || s.size() != n) return false;
  cp = n == 1 ? b(0) : n == 2 ? b(0) & 0x1F : n == 3 ? b(0) & 0x0F : b(0) & 0x07;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  return cp <= 0x10FFFF;
}

// The property value of v for p, or an error text.
bool ConvertValue(const TPropInfo& p, const TFormValue& v, const TEventHandlers& Handlers, TPropValue& Out,
                  std::string& Error) {
  using K = TFormValue;
  // Checks the value's kind against the property's kind and converts it. Integer, char, boolean,
  // enum and set kinds become int64_t. Float becomes long double, and strings and events become
  // std::string. On failure, Error gets the text and false is returned.
  switch (p.Kind) {
    case pkInteger: {
      int64_t n;
      if (v.Kind == K::vkInteger) {
        n = v.Int;
      } else if (v.Kind == K::vkIdent && p.Idents != nullptr) {
        if (!p.Idents->FromIdent(v.Str, n)) return Error = "Invalid value '" + v.Str + "' for " + p.Idents->TypeName, false;
      } else {
        return Error = KindText(p.Kind), false;
      }
      // The range is checked after mapping, so a mapped identifier must also fall within Min and
      // Max.
      if (n < p.Min || n > p.Max) return Error = "Value " + std::to_string(n) + " out of range", false;
      Out = n;
      return true;
    }
    case pkFloat:
      // Integers widen to float, and the bare identifiers INF and NAN are accepted. A signed -INF
      // already arrives as a float from the parser.
      if (v.Kind == K::vkInteger) return Out = static_cast<long double>(v.Int), true;
      if (v.Kind == K::vkFloat) return Out = v.Float, true;
      if (v.Kind == K::vkIdent && SameText(v.Str, "INF")) return Out = HUGE_VALL, true;
      if (v.Kind == K::vkIdent && SameText(v.Str, "NAN")) return Out = std::numeric_limits<long double>::quiet_NaN(), true;
      return Error = KindText(p.Kind), false;
    case pkString:
      if (v.Kind != K::vkString) return Error = KindText(p.Kind), false;
      return Out = v.Str, true;
    case pkChar: {
      char32_t cp;
      if (v.Kind != K::vkString || !DecodeOne(v.Str, cp)) return Error = KindText(p.Kind), false;
      // A character is stored as its code point, which the writer turns back into UTF-8.
      return Out = static_cast<int64_t>(cp), true;
    }
    case pkBoolean:
      // Only the identifiers True and False are accepted, in any case. The numbers 1 and 0 are
      // rejected.
      if (v.Kind == K::vkIdent && SameText(v.Str, "True")) return Out = int64_t{1}, true;
      if (v.Kind == K::vkIdent && SameText(v.Str, "False")) return Out = int64_t{0}, true;
      return Error = KindText(p.Kind), false;
    case pkEnumeration: {
      const TEnumInfo* e = p.Enum();
      if (e == nullptr) return Error = "Enumeration not registered", false;
      if (v.Kind != K::vkIdent) return Error = KindText(p.Kind), false;
      int i = e->IndexOf(v.Str);
      if (i < 0) return Error = "Invalid value '" + v.Str + "' for " + e->TypeName, false;
      // The stored value is the name's index. psDot in TPenStyle is 2.
      return Out = static_cast<int64_t>(i), true;
    }
    case pkSet: {
      const TEnumInfo* e = p.Enum();
      if (e == nullptr) return Error = "Enumeration not registered", false;
      if (v.Kind != K::vkSet) return Error = KindText(p.Kind), false;
      // A bit mask of name indexes, limited to the first 64. [fsBold, fsUnderline] sets bits 0 and
      // 2, giving 5. Repeated names change nothing.
      uint64_t bits = 0;
      for (const std::string& item : v.Items) {
        int i = e->IndexOf(item);
        if (i < 0 || i >= 64) return Error = "Invalid value '" + item + "' for " + e->TypeName, false;
        bits |= uint64_t{1} << i;
      }
      return Out = static_cast<int64_t>(bits), true;
    }
    case pkStrings: {
      // Every item must be a string. "()" gives an empty list.
      if (v.Kind != K::vkList) return Error = KindText(p.Kind), false;
      std::vector<std::string> items;
      for (const TFormValue& item : v.List) {
        if (item.Kind != K::vkString) return Error = KindText(p.Kind), false;
        items.push_back(item.Str);
      }
      return Out = std::move(items), true;
    }
    case pkBitmap:
      if (v.Kind != K::vkBinary) return Error = KindText(p.Kind), false;
      return Out = v.Bytes, true;
    // The handler must exist, and its stored std::any type must equal the property's ValueType.
    // With IgnoreUnknown, a missing name becomes an empty string that BuildObject then skips.
    case pkEvent: {
      if (v.Kind != K::vkIdent) return Error = KindText(p.Kind), false;
      const std::any* h = Handlers.Find(v.Str);
      if (h == nullptr && Handlers.IgnoreUnknown()) return Out = std::string(), true;
      if (h == nullptr) return Error = "Handler '" + v.Str + "' not found", false;
      if (std::type_index(h->type()) != p.ValueType) return Error = "Handler '" + v.Str + "' does not fit this event", false;
      return Out = v.Str, true;
    }
    // Only the name is kept. Build resolves it once all components exist.
    case pkComponent:
      if (v.Kind != K::vkIdent) return Error = KindText(p.Kind), false;
      return Out = v.Str, true;
    // An object property cannot take a value itself. Only its own properties can, through dotted
    // names.
    case pkClass:
      return Error = KindText(p.Kind), false;
  }
  return Error = "Invalid value", false;
}

// Check validates the whole tree and builds a plan without touching any component. Build then
// creates and assigns, undoing its changes on failure. Build must get the plan that Check
// produced, because it keeps pointers into it.
class Reader {
 public:
  Reader(TComponent* Root, const TEventHandlers& Handlers) : FRoot(Root), FHandlers(Handlers) {}

  // Checks the whole tree; nothing is created.
  PlanObject Check(const TFormObject& Obj, const TClassInfo* EnclosingClass, bool IsRoot) {
    // The root must match the existing FRoot. A nested object must be a creatable component. A
    // control may sit only inside a windowed control.
    PlanObject plan;
    plan.Source = &Obj;
    plan.Class = FindClassInfo(Obj.ClassName);
    if (plan.Class == nullptr) throw EFormReadError(Obj.Line, "", "Class " + Obj.ClassName + " not found");
    const std::string& cls = plan.Class->Name();
    if (IsRoot) {
      if (!plan.Class->IsInstance(FRoot))
        throw EFormReadError(Obj.Line, cls, "Cannot read into a " + FRoot->ClassName());
    } else {
      if (!plan.Class->IsComponent() || !plan.Class->CanCreate())
        throw EFormReadError(Obj.Line, cls, "Not a component class");
      // EnclosingClass is null only for the root, which never reaches this branch.
      if (plan.Class->IsControl() && !EnclosingClass->IsWinControl())
        throw EFormReadError(Obj.Line, cls, "A " + EnclosingClass->Name() + " cannot contain controls");
    }
    CheckName(Obj, cls, IsRoot);
    for (const TFormProperty& fp : Obj.Properties) plan.Props.push_back(CheckProperty(plan.Class, fp));
    for (const TFormObject& child : Obj.Children) plan.Children.push_back(Check(child, plan.Class, false));
    return plan;
  }

  // Snapshots the root, sets its loading flag and builds the tree. It then applies late
  // properties, resolves component references and calls Loaded on each component in creation
  // order. Any exception deletes what was created, restores the root and is rethrown as
  // EFormReadError.
  void Build(const PlanObject& Root) {
    TComponent* root = FRoot;
    // What to put back when the read fails.
    std::string oldName = root->Name();
    std::vector<std::function<void()>> undo;
    // Captures the root's published values before anything changes. Created children are deleted
    // rather than restored.
    SnapshotObject(root, ClassInfoOf(root), undo);
    // The failure path clears csLoading only when this read is what set it.
    const bool wasLoading = root->ComponentState().Contains(csLoading);
    root->SetLoading(true);
    FLoaded.push_back(root);
    try {
      BuildObject(Root, root, nullptr);
      // Late properties are set after the whole tree exists, in document order. The current
      // location is updated so an error points at the right line.
      for (auto& [target, pp] : FLate) {
        FCurrentLine = pp->Line;
        FCurrentWhere = pp->Where;
        pp->Path.back()->Set(target, pp->Value);
      }
      for (auto& [instance, prop, name, line, where] : FFixups) {
        // A name equal to the root's own name, in any case, means the root. Other names are
        // searched on the root, which owns every created component.
        TComponent* target = SameText(name, root->Name()) ? root : root->FindComponent(name);
        if (target == nullptr) throw EFormReadError(line, where, "Component '" + name + "' not found");
        // SetReference returning false is reported as a class mismatch.
        if (!prop->SetReference(instance, target))
          throw EFormReadError(line, where, "Component '" + name + "' has the wrong class");
      }
      FCurrentLine = Root.Source->Line;
      FCurrentWhere = Root.Class->Name();
      // FLoaded starts with the root, then lists components depth-first in document order. Each
      // gets Loaded, and errors carry that component's line.
      for (TComponent* c : FLoaded) {
        if (c != root) {
          FCurrentLine = FLines[c];
          FCurrentWhere = ClassInfoOf(c)->Name();
        }
        c->Loaded();
      }
    } catch (...) {
      // The error is held before cleanup, and cleanup errors are swallowed, so the reported error
      // is always the original one.
      std::exception_ptr error = std::current_exception();
      // Deleted in reverse creation order, so nested components go before those that enclose them.
      for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
      FCreated.clear();
      try {
        for (auto& restore : undo) restore();
        if (root->Name() != oldName) root->SetName(oldName);
      } catch (...) {
      }
      if (!wasLoading) root->SetLoading(false);
      Rethrow(error);
    }
  }

 private:
  // EFormReadError passes unchanged. Other Exception and std::exception errors are wrapped with
  // the current line and location. Any other type propagates as it was thrown.
  [[noreturn]] void Rethrow(std::exception_ptr Error) {
    try {
      std::rethrow_exception(Error);
    } catch (const EFormReadError&) {
      throw;
    } catch (const Exception& e) {
      throw EFormReadError(FCurrentLine, FCurrentWhere, e.Message());
    } catch (const std::exception& e) {
      throw EFormReadError(FCurrentLine, FCurrentWhere, e.what());
    }
  }

  // An ASCII identifier: "Edit1" passes, while "1Edit" and "My-Edit" fail.
  static bool ValidName(const std::string& Name) {
    if (Name.empty() || !IsIdentStart(Name[0])) return false;
    return std::all_of(Name.begin(), Name.end(), IsIdentChar);
  }

  // Unnamed objects are not checked. The root's name is checked only for form. Other names must be
  // unique within the file, ignoring case, and must not name an existing component of the root.
  void CheckName(const TFormObject& Obj, const std::string& Cls, bool IsRoot) {
    if (Obj.Name.empty()) return;
    if (!ValidName(Obj.Name)) throw EFormReadError(Obj.Line, Cls, "'" + Obj.Name + "' is not a valid component name");
    if (IsRoot) return;
    std::string key = detail::CaseFold(Obj.Name);
    bool clash = !FNames.insert(key).second || FRoot->FindComponent(Obj.Name) != nullptr;
    if (clash) throw EFormReadError(Obj.Line, Cls, "A component named " + Obj.Name + " already exists");
  }

  // Each dotted part is looked up in the current class. A path may continue only through object
  // properties, or end in the Strings or Data suffix. "Lines.Strings.X" therefore fails.
  PlanProp CheckProperty(const TClassInfo* Class, const TFormProperty& Fp) {
    PlanProp pp;
    pp.Line = Fp.Line;
    pp.Where = Class->Name() + "." + Fp.Name;
    const TClassInfo* cls = Class;
    std::string_view rest = Fp.Name;
    while (true) {
      size_t dot = rest.find('.');
      std::string_view part = rest.substr(0, dot);
      // An object property whose value type is not registered has no SubClass. Any further part
      // then reports Unknown property.
      const TPropInfo* p = cls != nullptr ? cls->FindProperty(part) : nullptr;
      if (p == nullptr) throw EFormReadError(Fp.Line, pp.Where, "Unknown property");
      pp.Path.push_back(p);
      if (dot == std::string_view::npos) break;
      rest = rest.substr(dot + 1);
      // Descends into the sub-object's class, so "Font.Style" is found among TFont's properties.
      if (p->Kind == pkClass) {
        cls = p->SubClass();
        continue;
      }
      // Lines.Strings and Glyph.Data name the list and the bitmap themselves.
      if ((p->Kind == pkStrings && SameText(rest, "Strings")) || (p->Kind == pkBitmap && SameText(rest, "Data"))) break;
      throw EFormReadError(Fp.Line, pp.Where, "Unknown property");
    }
    std::string error;
    if (!ConvertValue(*pp.Path.back(), Fp.Value, FHandlers, pp.Value, error))
      throw EFormReadError(Fp.Line, pp.Where, error);
    return pp;
  }

  // The root arrives with Enclosing null and is only renamed. A child is created, named and
  // parented here, then gets its properties. Its own children are built last.
  void BuildObject(const PlanObject& Plan, TComponent* Instance, TComponent* Enclosing) {
    FCurrentLine = Plan.Source->Line;
    FCurrentWhere = Plan.Class->Name();
    if (Enclosing != nullptr) {
      // Every created component is owned by FRoot rather than by its enclosing object. This is why
      // names must be unique across the whole file.
      Instance = static_cast<TComponent*>(Plan.Class->Create(FRoot));
      // Recorded straight after creation, so a throw from SetName or SetParentComponent still
      // deletes it.
      FCreated.push_back(Instance);
      FLoaded.push_back(Instance);
      FLines[Instance] = Plan.Source->Line;
      Instance->SetLoading(true);
      if (!Plan.Source->Name.empty()) Instance->SetName(Plan.Source->Name);
      // Only components that report HasParent get the enclosing component as parent. Others, such
      // as non-visual ones, stay parentless.
      if (Instance->HasParent()) Instance->SetParentComponent(Enclosing);
    } else if (!Plan.Source->Name.empty()) {
      Instance->SetName(Plan.Source->Name);
    }
    Instance->SetReading(true);
    for (const PlanProp& pp : Plan.Props) {
      FCurrentLine = pp.Line;
      FCurrentWhere = pp.Where;
      TObject* target = Instance;
      // Walks the object properties to the sub-object. For Font.Name, it gets Font and then sets
      // Name on it. A null sub-object skips the assignment without error.
      for (size_t i = 0; i + 1 < pp.Path.size(); ++i) target = pp.Path[i]->GetObject(target);
      const TPropInfo* p = pp.Path.back();
      if (target == nullptr) continue;
      if (p->Kind == pkEvent) {
        if (std::get<std::string>(pp.Value).empty()) continue;  // an unknown handler, ignored
        if (!p->Bind(target, FHandlers, std::get<std::string>(pp.Value)))
          throw EFormReadError(pp.Line, pp.Where, "Handler does not fit this event");
      } else if (p->Kind == pkComponent) {
        // Deferred so that a reference to a component declared later in the file still resolves.
        FFixups.push_back({target, p, std::get<std::string>(pp.Value), pp.Line, pp.Where});
      } else if (p->SetLate) {
        // Keeps a pointer to pp inside the plan, which the caller holds until Build returns.
        FLate.push_back({target, &pp});
      } else {
        p->Set(target, pp.Value);
      }
    }
    Instance->SetReading(false);
    for (const PlanObject& child : Plan.Children) BuildObject(child, nullptr, Instance);
  }

  // Closures that put back every property of Object (sub-objects included).
  static void SnapshotObject(TObject* Object, const TClassInfo* Class, std::vector<std::function<void()>>& Undo) {
    // Recurses into object properties. A property's own Snapshot is used when present; otherwise
    // Get and Set capture the current value. Properties with neither are not restored.
    if (Object == nullptr || Class == nullptr) return;
    for (const TPropInfo* p : Class->Properties()) {
      if (p->Kind == pkClass) {
        SnapshotObject(p->GetObject(Object), p->SubClass(), Undo);
      } else if (p->Snapshot) {
        Undo.push_back(p->Snapshot(Object));
      } else if (p->Get && p->Set) {
        TPropValue v = p->Get(Object);
        Undo.push_back([Object, p, v] {
          // Sets only values that differ, so untouched properties see no setter call during the
          // undo.
          if (p->Get(Object) != v) p->Set(Object, v);
        });
      }
    }
  }

  // A component reference waiting for every component to exist.
  struct Fixup {
    TObject* Instance;
    const TPropInfo* Prop;
    std::string Name;
    int Line;
    std::string Where;
  };

  TComponent* FRoot;
  const TEventHandlers& FHandlers;
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoaded;
  // The source line of each created component, for errors raised in Loaded.
  std::map<TComponent*, int> FLines;
  std::vector<Fixup> FFixups;
  // Points into the plan passed to Build.
  std::vector<std::pair<TObject*, const PlanProp*>> FLate;
  // Case-folded names already used in this file.
  std::set<std::string> FNames;
  // The location given to exceptions that carry none. Build updates it as it moves from object to
  // property.
  int FCurrentLine = 1;
  std::string FCurrentWhere;
};

}  // namespace

// Parse and Check errors leave Root untouched, because nothing is assigned until Build.
void ReadFormText(TComponent* Root, std::string_view Text, const TEventHandlers& Handlers) {
  if (Root == nullptr) throw EReadError("No component to read into");
  TFormObject tree = ParseFormText(Text);
  Reader reader(Root, Handlers);
  PlanObject plan = reader.Check(tree, nullptr, true);
  reader.Build(plan);
}

// The text's root class decides what is created, with Owner as owner. The unique_ptr deletes the
// new root if Check or Build throws.
TComponent* CreateFromFormText(std::string_view Text, TComponent* Owner, const TEventHandlers& Handlers) {
  TFormObject tree = ParseFormText(Text);
  const TClassInfo* cls = FindClassInfo(tree.ClassName);
  if (cls == nullptr) throw EFormReadError(tree.Line, "", "Class " + tree.ClassName + " not found");
  if (!cls->IsComponent() || !cls->CanCreate()) throw EFormReadError(tree.Line, cls->Name(), "Not a component class");
  std::unique_ptr<TComponent> root;
  try {
    root.reset(static_cast<TComponent*>(cls->Create(Owner)));
  } catch (const Exception& e) {
    // Errors from the factory are reported with the root's line and class.
    throw EFormReadError(tree.Line, cls->Name(), e.Message());
  }
  Reader reader(root.get(), Handlers);
  PlanObject plan = reader.Check(tree, nullptr, true);
  reader.Build(plan);
  return root.release();
}

// ---------------------------------------------------------------------------------------------
// The writer

namespace {

// A quoted run is split once it reaches 64 bytes. The split waits for a byte that starts a
// character, so a part may run a few bytes over.
constexpr size_t kStringPartBytes = 64;

// Printable bytes go inside quotes with ' doubled. Control bytes become #n, so "a\tb" is written
// as 'a'#9'b'. Bytes from 0x80 up go out raw, so UTF-8 text passes through.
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
      // The " +" and line break match what ParseString accepts between parts.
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

// NaN and infinities become NAN, INF and -INF, which the reader accepts. Other values take the
// shortest round-trip text at the precision chosen by Digits: 9 for float, 17 for double, else
// long double.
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

// Writes depth-first into FOut, with two spaces of indent per level and CR LF line ends.
class Writer {
 public:
  std::string Write(TComponent* Root) {
    FRoot = Root;
    WriteComponent(Root, "");
    // The text is moved out, so each Writer serves one call, as WriteFormText does.
    return std::move(FOut);
  }

 private:
  void WriteComponent(TComponent* C, const std::string& Indent) {
    const TClassInfo* cls = ClassInfoOf(C);
    // ClassInfoOf falls back to the nearest registered ancestor. An unregistered subclass is
    // therefore written under that ancestor's name, and only a class with none fails here.
    if (cls == nullptr) throw EWriteError("Class " + C->ClassName() + " is not registered");
    FOut += Indent + "object ";
    if (!C->Name().empty()) FOut += C->Name() + ": ";
    FOut += cls->Name() + "\r\n";
    // The writing flag is cleared again even when writing a property throws.
    C->SetWriting(true);
    try {
      WriteProperties(C, cls, Indent + "  ", "");
    } catch (...) {
      C->SetWriting(false);
      throw;
    }
    C->SetWriting(false);
    std::vector<TComponent*> children;
    // For the root only, owned components without a parent come first, then the children
    // GetChildren reports.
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

  // Object properties recurse with a dotted prefix such as "Font.". Their own values are compared
  // against their defaults, and the sub-object's header is never written.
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
      // A variant compares equal only with the same alternative and value, so values equal to the
      // default are left out.
      if (v == p->Initial) continue;
      // NaN never equals itself, so without this check a NaN default would be written every time.
      if (p->Kind == pkFloat && std::isnan(std::get<long double>(v)) && std::isnan(std::get<long double>(p->Initial)))
        continue;
      std::string name = Prefix + p->Name;
      // These suffixes are the ones CheckProperty accepts back.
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
        // A name from the ident map wins. An unnamed colour goes out as eight hex digits, so
        // 0x00FF8000 becomes $00FF8000. Everything else is written as a decimal.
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
        // An index outside the enum's names cannot be written back, so it raises EWriteError
        // naming the property.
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
        // Set bits are cleared as they are written, so the loop stops after the highest one. Five
        // with TFontStyle gives [fsBold, fsUnderline].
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
        // Each string goes on its own line, two spaces deeper, and continuation parts go two more.
        // An empty list is "()".
        FOut += '(';
        for (const std::string& s : std::get<std::vector<std::string>>(v)) {
          FOut += "\r\n" + Indent + "  ";
          WriteQuoted(FOut, s, Indent + "    ");
        }
        FOut += ')';
        break;
      }
      case pkBitmap: {
        // Uppercase hex, 32 bytes or 64 digits per line. An empty bitmap is "{}".
        static const char* hex = "0123456789ABCDEF";
        FOut += '{';
        const auto& bytes = std::get<std::vector<uint8_t>>(v);
        for (size_t i = 0; i < bytes.size(); ++i) {
          if (i % 32 == 0) FOut += "\r\n" + Indent + "  ";
          FOut += hex[bytes[i] >> 4];
          FOut += hex[bytes[i] & 15];
        }
        FOut += '}';
        break;
      }
      case pkEvent:
      case pkComponent: FOut += std::get<std::string>(v); break;
      // Never reached with a value, because WriteProperties handles object properties before
      // calling here.
      case pkClass: break;
    }
  }

  TComponent* FRoot = nullptr;
  std::string FOut;
};

}  // namespace

// Null is rejected up front. Otherwise WriteComponent would dereference it.
std::string WriteFormText(TComponent* Root) {
  if (Root == nullptr) throw EWriteError("No component to write");
  return Writer().Write(Root);
}

// ---------------------------------------------------------------------------------------------
// The graphics unit's persistent classes

namespace {

// Runs first among the built-in registrations in Classes(). The order of each name list fixes the
// stored enum values and set bits, so fsBold is bit 0 and fsItalic bit 1.
void RegisterGraphicsClasses() {
  RegisterEnum<TFontStyle>("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  RegisterEnum<TFontPitch>("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  RegisterEnum<TFontQuality>("TFontQuality", {"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased",
                                              "fqClearType", "fqClearTypeNatural"});
  RegisterEnum<TPenStyle>("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                                        "psInsideFrame", "psUserStyle", "psAlternate"});
  RegisterEnum<TPenMode>("TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                                      "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask",
                                      "pmNotMask", "pmXor", "pmNotXor"});
  RegisterEnum<TBrushStyle>("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                            "bsBDiagonal", "bsCross", "bsDiagCross"});

  // Size is Height seen in points: read, never written.
  RegisterClass<TFont>("TFont")
      .Prop("Charset", &TFont::Charset, &TFont::SetCharset, uint8_t{DEFAULT_CHARSET})
      .Color("Color", &TFont::Color, &TFont::SetColor, clWindowText)
      .Prop("Height", &TFont::Height, &TFont::SetHeight, -11)
      .Prop("Name", &TFont::Name, &TFont::SetName, std::string("Tahoma"))
      .Prop("Orientation", &TFont::Orientation, &TFont::SetOrientation, 0)
      .Prop("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault)
      .Prop("Quality", &TFont::Quality, &TFont::SetQuality, fqDefault)
      .Prop("Size", &TFont::Size, &TFont::SetSize, 8)
      .Stored(false)
      .Prop("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{});
  // Each last argument becomes the property's Initial value, which the writer omits. A default pen
  // writes no properties.
  RegisterClass<TPen>("TPen")
      .Color("Color", &TPen::Color, &TPen::SetColor, clBlack)
      .Prop("Mode", &TPen::Mode, &TPen::SetMode, pmCopy)
      .Prop("Style", &TPen::Style, &TPen::SetStyle, psSolid)
      .Prop("Width", &TPen::Width, &TPen::SetWidth, 1);
  RegisterClass<TBrush>("TBrush")
      .Color("Color", &TBrush::Color, &TBrush::SetColor, clWhite)
      .Prop("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid);
}

}  // namespace

}  // namespace vcl
