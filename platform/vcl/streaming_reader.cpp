// The form-file reader: checks a parsed file against the registry first, then builds.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "vcl/controls.h"
#include "vcl/streaming.h"
#include "vcl/streaming_text.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// The reader: check everything against the registry first, then build.

namespace {

// One property assignment, resolved: the path of properties from the component to the one set.
struct PlanProp {
  // Each property met along the dotted name, in order. All but the last are class-typed properties
  // whose object is fetched in turn at build time; the last is the one assigned. For example,
  // "Font.Name" gives [Font, Name], and "Lines.Strings" gives just [Lines].
  std::vector<const TPropInfo*> Path;
  // Already converted by ConvertValue into the form the last property's Set expects, so building
  // never has to parse text.
  TPropValue Value;
  int Line = 0;
  std::string Where;  // "TEdit.Font.Name"
};

// One object of the form tree after checking. Source points into the parsed tree, so that tree has
// to stay alive until Build is done with the plan.
struct PlanObject {
  const TFormObject* Source = nullptr;
  const TClassInfo* Class = nullptr;
  std::vector<PlanProp> Props;
  std::vector<PlanObject> Children;
};

// The message used when a value has the wrong form for a property kind; ConvertValue reports it
// when nothing more specific applies.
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
  // The string has to be exactly one code point: its size must equal the length announced by the
  // lead byte. For example, the two bytes C3 A9 give n = 2, cp starts as 0x03, and then (0x03 <<
  // 6) | 0x29 = 0xE9.
  if (s.empty()) return false;
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4.
  // A continuation byte or any other lead byte gives 0 and is rejected.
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
  // Every failing branch sets Error and returns false through the comma operator. Out is only
  // assigned on success.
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
      if (n < p.Min || n > p.Max) return Error = "Value " + std::to_string(n) + " out of range", false;
      Out = n;
      return true;
    }
    case pkFloat:
      // An integer literal is accepted for a float property. INF and NAN match case-insensitively,
      // the same spellings FloatText writes.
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
      // A character is stored as its code point in the int64 alternative. Strings of zero or
      // several code points are rejected.
      if (v.Kind != K::vkString || !DecodeOne(v.Str, cp)) return Error = KindText(p.Kind), false;
      return Out = static_cast<int64_t>(cp), true;
    }
    case pkBoolean:
      // Booleans are stored as 1 or 0. Any other identifier, and any literal, is refused.
      if (v.Kind == K::vkIdent && SameText(v.Str, "True")) return Out = int64_t{1}, true;
      if (v.Kind == K::vkIdent && SameText(v.Str, "False")) return Out = int64_t{0}, true;
      return Error = KindText(p.Kind), false;
    case pkEnumeration: {
      const TEnumInfo* e = p.Enum();
      if (e == nullptr) return Error = "Enumeration not registered", false;
      if (v.Kind != K::vkIdent) return Error = KindText(p.Kind), false;
      // An enumeration is stored as the index of its case-insensitive match in the registered
      // names.
      int i = e->IndexOf(v.Str);
      if (i < 0) return Error = "Invalid value '" + v.Str + "' for " + e->TypeName, false;
      return Out = static_cast<int64_t>(i), true;
    }
    case pkSet: {
      const TEnumInfo* e = p.Enum();
      if (e == nullptr) return Error = "Enumeration not registered", false;
      if (v.Kind != K::vkSet) return Error = KindText(p.Kind), false;
      uint64_t bits = 0;
      for (const std::string& item : v.Items) {
        int i = e->IndexOf(item);
        // Each element sets bit i of a 64-bit mask, so indices from 64 up are refused. For
        // example, with names a, b, c, d, the set [b, d] gives bits 1 and 3, which is 10. Repeated
        // elements just set the same bit again.
        if (i < 0 || i >= 64) return Error = "Invalid value '" + item + "' for " + e->TypeName, false;
        bits |= uint64_t{1} << i;
      }
      return Out = static_cast<int64_t>(bits), true;
    }
    case pkStrings: {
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
    case pkEvent: {
      if (v.Kind != K::vkIdent) return Error = KindText(p.Kind), false;
      const std::any* h = Handlers.Find(v.Str);
      // When unknown handlers are ignored, an empty name is stored; BuildObject skips empty event
      // values.
      if (h == nullptr && Handlers.IgnoreUnknown()) return Out = std::string(), true;
      if (h == nullptr) return Error = "Handler '" + v.Str + "' not found", false;
      // The registered handler's stored type must be exactly the event property's ValueType;
      // derived or convertible types do not match.
      if (std::type_index(h->type()) != p.ValueType) return Error = "Handler '" + v.Str + "' does not fit this event", false;
      return Out = v.Str, true;
    }
    case pkComponent:
      if (v.Kind != K::vkIdent) return Error = KindText(p.Kind), false;
      // Component references are kept as names here and only resolved in Build, once every
      // component of the file exists.
      return Out = v.Str, true;
    case pkClass:
      // A class-typed property cannot take a value itself, only through its sub-properties written
      // with a dotted name.
      return Error = KindText(p.Kind), false;
  }
  return Error = "Invalid value", false;
}

// Works in two phases. Check validates the whole tree against the registry and returns a plan
// without creating anything. Build then applies the plan to FRoot and undoes its changes if
// anything throws. Build fills the member lists, so each Reader serves one read.
class Reader {
 public:
  Reader(TComponent* Root, const TEventHandlers& Handlers) : FRoot(Root), FHandlers(Handlers) {}

  // Checks the whole tree; nothing is created.
  PlanObject Check(const TFormObject& Obj, const TClassInfo* EnclosingClass, bool IsRoot) {
    PlanObject plan;
    plan.Source = &Obj;
    plan.Class = FindClassInfo(Obj.ClassName);
    if (plan.Class == nullptr) throw EFormReadError(Obj.Line, "", "Class " + Obj.ClassName + " not found");
    const std::string& cls = plan.Class->Name();
    // The root is not created: the existing FRoot must be an instance of the file's class, or of a
    // class derived from it.
    if (IsRoot) {
      if (!plan.Class->IsInstance(FRoot))
        throw EFormReadError(Obj.Line, cls, "Cannot read into a " + FRoot->ClassName());
    } else {
      if (!plan.Class->IsComponent() || !plan.Class->CanCreate())
        throw EFormReadError(Obj.Line, cls, "Not a component class");
      // EnclosingClass is non-null here, because only the root call passes null and that call
      // takes the other branch.
      if (plan.Class->IsControl() && !EnclosingClass->IsWinControl())
        throw EFormReadError(Obj.Line, cls, "A " + EnclosingClass->Name() + " cannot contain controls");
    }
    CheckName(Obj, cls, IsRoot);
    // Properties are checked before children, in file order, so the first error reported is the
    // first one in the file.
    for (const TFormProperty& fp : Obj.Properties) plan.Props.push_back(CheckProperty(plan.Class, fp));
    for (const TFormObject& child : Obj.Children) plan.Children.push_back(Check(child, plan.Class, false));
    return plan;
  }

  // Steps run in a fixed order. First the root's current values are snapshotted and it is marked
  // loading. Then objects are built and plain properties set. Then late properties are set, then
  // component references are resolved (so forward references to later siblings work), and finally
  // Loaded runs on the root and then on each created component in creation order.
  void Build(const PlanObject& Root) {
    TComponent* root = FRoot;
    // What to put back when the read fails.
    std::string oldName = root->Name();
    std::vector<std::function<void()>> undo;
    // Only the root's own properties are snapshotted: components created during the read are
    // deleted on failure rather than restored.
    SnapshotObject(root, ClassInfoOf(root), undo);
    const bool wasLoading = root->ComponentState().Contains(csLoading);
    root->SetLoading(true);
    FLoaded.push_back(root);
    try {
      BuildObject(Root, root, nullptr);
      // The PlanProp pointers point into the Root plan, which the caller keeps alive for the whole
      // call.
      for (auto& [target, pp] : FLate) {
        FCurrentLine = pp->Line;
        FCurrentWhere = pp->Where;
        pp->Path.back()->Set(target, pp->Value);
      }
      for (auto& [instance, prop, name, line, where] : FFixups) {
        // The root's own name matches case-insensitively; any other name goes through
        // FindComponent on the root.
        TComponent* target = SameText(name, root->Name()) ? root : root->FindComponent(name);
        if (target == nullptr) throw EFormReadError(line, where, "Component '" + name + "' not found");
        if (!prop->SetReference(instance, target))
          throw EFormReadError(line, where, "Component '" + name + "' has the wrong class");
      }
      FCurrentLine = Root.Source->Line;
      FCurrentWhere = Root.Class->Name();
      // The position is updated per component, so an exception from Loaded is reported against the
      // object line of the component that threw.
      for (TComponent* c : FLoaded) {
        if (c != root) {
          FCurrentLine = FLines[c];
          FCurrentWhere = ClassInfoOf(c)->Name();
        }
        c->Loaded();
      }
    } catch (...) {
      std::exception_ptr error = std::current_exception();
      // Deleted in reverse creation order, so components created later, children included, go
      // before the ones created earlier.
      for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
      FCreated.clear();
      // Errors while restoring are swallowed so that the exception rethrown is the one that
      // stopped the read.
      try {
        for (auto& restore : undo) restore();
        if (root->Name() != oldName) root->SetName(oldName);
      } catch (...) {
      }
      // Loading is cleared only if it was not already set before this read began.
      if (!wasLoading) root->SetLoading(false);
      Rethrow(error);
    }
  }

 private:
  // EFormReadError passes through unchanged. Exception and std::exception are rewrapped with the
  // last position recorded in FCurrentLine and FCurrentWhere. Any other type leaves
  // rethrow_exception uncaught and propagates as it is.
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

  // ASCII identifier rules: a letter or underscore first, then letters, digits or underscores. For
  // example, "Button1" passes and "1Button" fails.
  static bool ValidName(const std::string& Name) {
    if (Name.empty() || !IsIdentStart(Name[0])) return false;
    return std::all_of(Name.begin(), Name.end(), IsIdentChar);
  }

  void CheckName(const TFormObject& Obj, const std::string& Cls, bool IsRoot) {
    // Unnamed objects are allowed and take part in no clash check.
    if (Obj.Name.empty()) return;
    if (!ValidName(Obj.Name)) throw EFormReadError(Obj.Line, Cls, "'" + Obj.Name + "' is not a valid component name");
    if (IsRoot) return;
    std::string key = registry::CaseFold(Obj.Name);
    // FNames holds the case-folded names already seen in this file, so "Edit1" and "EDIT1" clash.
    // A name FindComponent already finds on the root clashes too.
    bool clash = !FNames.insert(key).second || FRoot->FindComponent(Obj.Name) != nullptr;
    if (clash) throw EFormReadError(Obj.Line, Cls, "A component named " + Obj.Name + " already exists");
  }

  // Walks the dotted name part by part. For "Font.Name" on a class with a class-typed Font, cls
  // switches to Font's registered subclass and Name is looked up there. After a list or bitmap
  // property only the single suffix Strings or Data is allowed; anything else after a non-class
  // part is an unknown property.
  PlanProp CheckProperty(const TClassInfo* Class, const TFormProperty& Fp) {
    PlanProp pp;
    pp.Line = Fp.Line;
    pp.Where = Class->Name() + "." + Fp.Name;
    const TClassInfo* cls = Class;
    std::string_view rest = Fp.Name;
    while (true) {
      size_t dot = rest.find('.');
      std::string_view part = rest.substr(0, dot);
      // SubClass is null when the class-typed property's type is not registered, and the next part
      // is then reported as unknown.
      const TPropInfo* p = cls != nullptr ? cls->FindProperty(part) : nullptr;
      if (p == nullptr) throw EFormReadError(Fp.Line, pp.Where, "Unknown property");
      pp.Path.push_back(p);
      if (dot == std::string_view::npos) break;
      rest = rest.substr(dot + 1);
      if (p->Kind == pkClass) {
        cls = p->SubClass();
        continue;
      }
      // Lines.Strings and Glyph.Data name the list and the bitmap themselves.
      if ((p->Kind == pkStrings && SameText(rest, "Strings")) || (p->Kind == pkBitmap && SameText(rest, "Data"))) break;
      throw EFormReadError(Fp.Line, pp.Where, "Unknown property");
    }
    std::string error;
    // The value is converted here, in the check phase, so a bad value is rejected before any
    // component is created or changed.
    if (!ConvertValue(*pp.Path.back(), Fp.Value, FHandlers, pp.Value, error))
      throw EFormReadError(Fp.Line, pp.Where, error);
    return pp;
  }

  // Enclosing is null only for the root, which uses the existing Instance. Every other object is
  // created with FRoot as its owner, and it is given Enclosing as its parent component when it has
  // a parent.
  void BuildObject(const PlanObject& Plan, TComponent* Instance, TComponent* Enclosing) {
    FCurrentLine = Plan.Source->Line;
    FCurrentWhere = Plan.Class->Name();
    if (Enclosing != nullptr) {
      Instance = static_cast<TComponent*>(Plan.Class->Create(FRoot));
      FCreated.push_back(Instance);
      FLoaded.push_back(Instance);
      // The object's line is remembered so that an error from its Loaded call can be placed later.
      FLines[Instance] = Plan.Source->Line;
      Instance->SetLoading(true);
      if (!Plan.Source->Name.empty()) Instance->SetName(Plan.Source->Name);
      if (Instance->HasParent()) Instance->SetParentComponent(Enclosing);
    } else if (!Plan.Source->Name.empty()) {
      Instance->SetName(Plan.Source->Name);
    }
    // Reading is set only while this instance's own properties are assigned; the children are
    // built after it is cleared.
    Instance->SetReading(true);
    for (const PlanProp& pp : Plan.Props) {
      FCurrentLine = pp.Line;
      FCurrentWhere = pp.Where;
      TObject* target = Instance;
      // Follows the class-typed properties down to the sub-object. When a getter returns null, the
      // assignment is skipped below without error.
      for (size_t i = 0; i + 1 < pp.Path.size(); ++i) target = pp.Path[i]->GetObject(target);
      const TPropInfo* p = pp.Path.back();
      if (target == nullptr) continue;
      if (p->Kind == pkEvent) {
        const std::string& handler = std::get<std::string>(pp.Value);
        if (handler.empty()) continue;  // an unknown handler, ignored
        std::string expected;
        // A handler may restrict which sender class it accepts; Expected names that class for the
        // message.
        if (!FHandlers.AcceptsSender(handler, target, expected))
          throw EFormReadError(pp.Line, pp.Where,
                               "Handler " + handler + " takes a " + expected + ", not a " + target->ClassName());
        if (!p->Bind(target, FHandlers, handler))
          throw EFormReadError(pp.Line, pp.Where, "Handler does not fit this event");
      } else if (p->Kind == pkComponent) {
        // Deferred until every component exists, because the name may belong to an object later in
        // the file.
        FFixups.push_back({target, p, std::get<std::string>(pp.Value), pp.Line, pp.Where});
      } else if (p->SetLate) {
        // SetLate properties wait until every object has been built, then run in the order they
        // were met.
        FLate.push_back({target, &pp});
      } else {
        p->Set(target, pp.Value);
      }
    }
    Instance->SetReading(false);
    // Children are built after the parent's properties, with the parent passed as Enclosing.
    for (const PlanObject& child : Plan.Children) BuildObject(child, nullptr, Instance);
  }

  // Closures that put back every property of Object (sub-objects included).
  static void SnapshotObject(TObject* Object, const TClassInfo* Class, std::vector<std::function<void()>>& Undo) {
    // Class-typed properties recurse into their sub-object. A property's own Snapshot closure is
    // used when present; otherwise the current value is captured through Get, and the closure sets
    // it back only when it differs, so unchanged properties are not set again.
    if (Object == nullptr || Class == nullptr) return;
    for (const TPropInfo* p : Class->Properties()) {
      if (p->Kind == pkClass) {
        SnapshotObject(p->GetObject(Object), p->SubClass(), Undo);
      } else if (p->Snapshot) {
        Undo.push_back(p->Snapshot(Object));
      } else if (p->Get && p->Set) {
        TPropValue v = p->Get(Object);
        Undo.push_back([Object, p, v] {
          if (p->Get(Object) != v) p->Set(Object, v);
        });
      }
    }
  }

  // A component reference waiting for resolution once all components exist, with its position kept
  // for the error message.
  struct Fixup {
    TObject* Instance;
    const TPropInfo* Prop;
    std::string Name;
    int Line;
    std::string Where;
  };

  TComponent* FRoot;
  const TEventHandlers& FHandlers;
  // Components created by this read, deleted on failure. On success they are left as they are,
  // having been created with FRoot as owner.
  std::vector<TComponent*> FCreated;
  // The root first, then each created component in creation order; the order in which Loaded is
  // called.
  std::vector<TComponent*> FLoaded;
  std::map<TComponent*, int> FLines;
  std::vector<Fixup> FFixups;
  std::vector<std::pair<TObject*, const PlanProp*>> FLate;
  std::set<std::string> FNames;
  // The last position reached during Build, used by Rethrow to place errors that carry no line of
  // their own.
  int FCurrentLine = 1;
  std::string FCurrentWhere;
};

}  // namespace

// Parsing and checking finish before Root is touched, so a malformed or invalid file leaves it
// unchanged.
void ReadFormText(TComponent* Root, std::string_view Text, const TEventHandlers& Handlers) {
  if (Root == nullptr) throw EReadError("No component to read into");
  TFormObject tree = ParseFormText(Text);
  Reader reader(Root, Handlers);
  PlanObject plan = reader.Check(tree, nullptr, true);
  reader.Build(plan);
}

// The new root is held by unique_ptr, so it is deleted if Check or Build throws. It is released to
// the caller only after a successful build. A creation failure is rewrapped with the root object's
// line.
TComponent* CreateFromFormText(std::string_view Text, TComponent* Owner, const TEventHandlers& Handlers) {
  TFormObject tree = ParseFormText(Text);
  const TClassInfo* cls = FindClassInfo(tree.ClassName);
  if (cls == nullptr) throw EFormReadError(tree.Line, "", "Class " + tree.ClassName + " not found");
  if (!cls->IsComponent() || !cls->CanCreate()) throw EFormReadError(tree.Line, cls->Name(), "Not a component class");
  std::unique_ptr<TComponent> root;
  try {
    root.reset(static_cast<TComponent*>(cls->Create(Owner)));
  } catch (const Exception& e) {
    throw EFormReadError(tree.Line, cls->Name(), e.Message());
  }
  Reader reader(root.get(), Handlers);
  PlanObject plan = reader.Check(tree, nullptr, true);
  reader.Build(plan);
  return root.release();
}

}  // namespace vcl
