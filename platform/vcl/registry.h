// Published properties: the registry of classes by name with their published properties, and the
// event handlers an application offers by name. Form files (vcl/streaming.h) read and write them.
//
// How to register a class: one table next to the class, at the end of its unit's .cpp.
//
//   static const vcl::TClassRegistration Registration([] {
//     using namespace vcl;
//     RegisterEnum<TMeterStyle>("TMeterStyle", {"msClassic", "msModern"});
//     RegisterClass<TMeter, TGraphicControl>("TMeter")       // the class and its registered base
//         .Default("Width", 200)                              // new initial value of an inherited one
//         .Prop("Value", &TMeter::Value, &TMeter::SetValue, 0.0)
//         .Prop("Style", &TMeter::Style, &TMeter::SetStyle, msClassic)
//         .Color("NeedleColor", &TMeter::NeedleColor, &TMeter::SetNeedleColor, clRed)
//         .Sub("NeedleLayout", &TMeter::NeedleLayout)          // NeedleLayout.HeadSize = 5
//         .Strings("Labels", &TMeter::Labels)                  // Labels.Strings = ('a' 'b')
//         .Bitmap("Background", &TMeter::Background)          // Background.Data = {424D...}
//         .Event("OnChange", &TMeter::OnChange, &TMeter::SetOnChange)
//         .Prop("Caption", &TMeter::Caption, &TMeter::SetCaption, std::string())
//         .Stored(false);                                      // modifies the property before it
//   });
//
// Prop works out the kind from the getter's type: bool, integers, floating point, std::string,
// char32_t (one character), registered enumerations and TSet's of them. Getters and setters are
// member-function pointers or lambdas taking the object. A persistent sub-object's class is
// registered with RegisterClass<TNeedleLayout>("TNeedleLayout") (no base) and its own properties.
//
// The platform's units register in functions that the registry runs on first use (so a program
// that only names a class in a form file still finds it); a library above the platform uses a
// static TClassRegistration as above, and a program that creates its classes only by name links
// that library whole (orv-gallery does).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "vcl/classes.h"
#include "vcl/sysutils.h"

namespace vcl {

class TBitmap;
class TClassInfo;
namespace registry {
TClassInfo* AddClass(std::string Name, std::type_index Type, std::type_index Parent);
}

// ---------------------------------------------------------------------------------------------
// Values and property descriptions

enum TPropKind {
  pkInteger,      // also colours and cursors: integers with identifiers for named values
  pkFloat,
  pkString,
  pkChar,         // one character, written as a one-character string
  pkBoolean,
  pkEnumeration,
  pkSet,
  pkStrings,      // a string list: Lines.Strings = ('a' 'b')
  pkBitmap,       // a bitmap: Glyph.Data = {424D...} (the bytes of a BMP file)
  pkClass,        // a persistent sub-object whose properties are written with a dotted prefix
  pkEvent,        // bound by name to a handler the application registers
  pkComponent     // a reference to another component of the form, by name
};

// A property's value as the form file sees it: integers, booleans, characters, enumerations (the
// ordinal) and sets (the bits) as int64_t; floats as long double; strings, handler and component
// names as std::string; string lists as a vector of strings; bitmaps as their BMP bytes.
using TPropValue = std::variant<int64_t, long double, std::string, std::vector<std::string>,
                                std::vector<uint8_t>>;

// Names for some values of an integer property: colours (clRed) and cursors (crHandPoint).
struct TIdentMap {
  const char* TypeName;
  bool (*ToIdent)(int64_t Value, std::string& Ident);
  bool (*FromIdent)(std::string_view Ident, int64_t& Value);
};
const TIdentMap& ColorIdents();        // graphics
const TIdentMap& CursorIdents();       // controls
const TIdentMap& ModalResultIdents();  // forms

// A fixed table of values and names (compared without case) behind an identifier map.
template <size_t N>
struct TNameTable {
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

// The names of a plain enumeration's values, in ordinal order from 0.
struct TEnumInfo {
  std::string TypeName;
  std::vector<std::string> Names;
  // The ordinal of Name (any case), or -1.
  int IndexOf(std::string_view Name) const;
};

class TEventHandlers;

class TPropInfo {
 public:
  std::string Name;
  std::string ClassName;  // the class that publishes it here (declares or re-publishes it)
  TPropKind Kind = pkInteger;
  TPropValue Initial;
  int64_t Min = 0, Max = 0;       // pkInteger: the range of the C++ type
  int FloatDigits = 17;           // pkFloat: digits that give the value back (9, 17, 21)
  const TIdentMap* Idents = nullptr;

  // The type's name in listings: "Integer", "TColor", "TAlign", "TFontStyles", "TFont" ...
  std::string TypeName() const;
  // pkEnumeration and pkSet: the element enumeration's names.
  const TEnumInfo* Enum() const;
  // pkClass: the sub-object's class.
  const TClassInfo* SubClass() const;
  // Whether the writer writes it for Instance (it may still be read).
  bool IsStored(TObject* Instance) const;

  // Accessors on an instance of the class (or a descendant).
  std::function<TPropValue(TObject*)> Get;
  std::function<void(TObject*, const TPropValue&)> Set;
  std::function<TPersistent*(TObject*)> GetObject;                        // pkClass
  std::function<bool(TObject*, const TEventHandlers&, std::string_view)> Bind;  // pkEvent: false on a type mismatch
  std::function<bool(TObject*, TComponent*)> SetReference;                // pkComponent: false on a type mismatch
  // A copy of the present value and a function that puts it back (undo after a failed read).
  std::function<std::function<void()>(TObject*)> Snapshot;

  // Set by the builder.
  bool StoredFlag = true;
  bool SetLate = false;
  std::function<bool(TObject*)> StoredIf;
  std::type_index ValueType = typeid(void);  // enumeration (pkEnumeration, pkSet), class (pkClass) or event type
  std::string TypeNameOverride;
};

// ---------------------------------------------------------------------------------------------
// Classes

class TClassInfo {
 public:
  const std::string& Name() const { return FName; }
  // The registered base class, or null.
  const TClassInfo* Parent() const;
  bool IsComponent() const { return FIsComponent; }
  // Derives from the registered TControl (lives inside a parent) or TWinControl (holds controls).
  bool IsControl() const;
  bool IsWinControl() const;
  bool CanCreate() const { return static_cast<bool>(FCreate); }
  // A new instance: components with Owner, other persistent objects without. Raises
  // EReadError when the class cannot be created.
  TPersistent* Create(TComponent* Owner) const;
  bool IsInstance(const TObject* Object) const { return FIsInstance(Object); }
  // Whether this class is Other or derives from it.
  bool InheritsFrom(const TClassInfo* Other) const;

  // The published properties: inherited ones first, a re-published one in the place of the one it
  // replaces (with this class as its ClassName), then the class's own in their order.
  const std::vector<const TPropInfo*>& Properties() const;
  // By name, ignoring case; null when there is none.
  const TPropInfo* FindProperty(std::string_view Name) const;

 private:
  friend TClassInfo* registry::AddClass(std::string, std::type_index, std::type_index);
  template <class T>
  friend class TClassBuilder;
  std::string FName;
  std::type_index FType = typeid(void);
  std::type_index FParentType = typeid(void);
  bool FIsComponent = false;
  std::function<TPersistent*(TComponent*)> FCreate;
  std::function<bool(const TObject*)> FIsInstance;
  std::vector<std::unique_ptr<TPropInfo>> FOwn;
  std::vector<std::pair<std::string, TPropValue>> FDefaults;  // new initial values of inherited ones
  std::vector<std::string> FUnpublished;
  mutable std::vector<std::unique_ptr<TPropInfo>> FRepublished;
  mutable std::vector<const TPropInfo*> FAll;
  mutable uint64_t FAllGeneration = 0;
};

// The class registered under Name (any case), or null.
const TClassInfo* FindClassInfo(std::string_view Name);
// The most derived registered class Object is an instance of, or null.
const TClassInfo* ClassInfoOf(const TObject* Object);
// Every registered class, in registration order.
std::vector<const TClassInfo*> RegisteredClasses();

namespace registry {
TClassInfo* AddClass(std::string Name, std::type_index Type, std::type_index Parent);
void AddEnum(std::type_index Type, TEnumInfo Info);
const TEnumInfo* FindEnum(std::type_index Type);
const TClassInfo* FindClassByType(std::type_index Type);
void NoteRegistryChanged();
std::string CaseFold(std::string_view S);

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
  using Element = E;
};

template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};

// A handler bound by name: the event calls Fn, and the writer reads the name back.
template <class E>
struct BoundHandler;
template <class R, class... A>
struct BoundHandler<std::function<R(A...)>> {
  std::string Name;
  std::function<R(A...)> Fn;
  R operator()(A... Args) const { return Fn(std::forward<A>(Args)...); }
};

template <class V>
TPropValue ToValue(const V& Value) {
  if constexpr (IsSet<V>::value) {
    return static_cast<int64_t>(Value.Bits());
  } else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) {
    return static_cast<int64_t>(Value);
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<long double>(Value);
  } else if constexpr (std::is_convertible_v<V, std::string>) {
    return std::string(Value);
  } else {
    static_assert(std::is_same_v<V, std::vector<std::string>>, "no form-file value for this type");
    return Value;
  }
}

template <class V>
V FromValue(const TPropValue& Value) {
  if constexpr (IsSet<V>::value) {
    return V::FromBits(static_cast<uint64_t>(std::get<int64_t>(Value)));
  } else if constexpr (std::is_same_v<V, bool>) {
    return std::get<int64_t>(Value) != 0;
  } else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) {
    return static_cast<V>(std::get<int64_t>(Value));
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<V>(std::get<long double>(Value));
  } else {
    return std::get<V>(Value);
  }
}

std::vector<std::string> GetStrings(const TStrings* Strings);
void SetStrings(TStrings* Strings, const std::vector<std::string>& Items);
std::vector<uint8_t> GetBitmapBytes(TBitmap* Bitmap);
void SetBitmapBytes(TBitmap* Bitmap, const std::vector<uint8_t>& Bytes);
// Integer kinds pass through int64_t; the widest unsigned ones keep their upper range clipped.
template <class R>
constexpr int64_t MaxOf() {
  if constexpr (std::numeric_limits<R>::max() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return std::numeric_limits<int64_t>::max();
  else
    return static_cast<int64_t>(std::numeric_limits<R>::max());
}
}  // namespace registry

template <class E>
void RegisterEnum(std::string TypeName, std::initializer_list<const char*> Names) {
  static_assert(std::is_enum_v<E>);
  TEnumInfo info{std::move(TypeName), {}};
  for (const char* n : Names) info.Names.emplace_back(n);
  registry::AddEnum(typeid(E), std::move(info));
}

// The table of one class's published properties; each call adds one and returns the builder.
// Groups of properties every control registers but a component publishes only when it re-publishes
// them: dragging and docking (TControl) and the non-client bevel (TWinControl).
inline constexpr std::string_view kDragDockProperties[] = {
    "DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver",
    "OnEndDock", "OnEndDrag", "OnStartDock", "OnStartDrag"};
inline constexpr std::string_view kBevelProperties[] = {
    "BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BevelWidth", "BorderWidth"};

template <class T>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo* Info) : FInfo(Info) {}

  static TClassBuilder Start(std::string Name, std::type_index Parent) {
    TClassInfo* info = registry::AddClass(std::move(Name), typeid(T), Parent);
    info->FIsComponent = std::is_base_of_v<TComponent, T>;
    info->FIsInstance = [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; };
    if constexpr (!std::is_abstract_v<T>) {
      if constexpr (std::is_constructible_v<T, TComponent*>) {
        info->FCreate = [](TComponent* Owner) -> TPersistent* { return new T(Owner); };
      } else if constexpr (std::is_default_constructible_v<T>) {
        info->FCreate = [](TComponent*) -> TPersistent* { return new T(); };
      }
    }
    return TClassBuilder(info);
  }

  template <class G, class S, class V>
  TClassBuilder& Prop(std::string Name, G Getter, S Setter, V Initial) {
    using R = std::decay_t<std::invoke_result_t<G, T*>>;
    TPropInfo& p = Add(std::move(Name));
    if constexpr (std::is_same_v<R, bool>) {
      p.Kind = pkBoolean;
    } else if constexpr (std::is_same_v<R, char32_t>) {
      p.Kind = pkChar;
    } else if constexpr (registry::IsSet<R>::value) {
      p.Kind = pkSet;
      p.ValueType = typeid(typename registry::IsSet<R>::Element);
    } else if constexpr (std::is_enum_v<R>) {
      p.Kind = pkEnumeration;
      p.ValueType = typeid(R);
    } else if constexpr (std::is_integral_v<R>) {
      p.Kind = pkInteger;
      p.Min = static_cast<int64_t>(std::numeric_limits<R>::min());
      p.Max = registry::MaxOf<R>();
    } else if constexpr (std::is_floating_point_v<R>) {
      p.Kind = pkFloat;
      p.FloatDigits = std::is_same_v<R, float> ? 9 : std::is_same_v<R, double> ? 17 : 21;
    } else {
      static_assert(std::is_same_v<R, std::string>, "Prop takes bool, integers, floats, strings, enumerations and sets");
      p.Kind = pkString;
    }
    p.Initial = Normalize(p, registry::ToValue(static_cast<R>(Initial)));
    p.Get = [Getter](TObject* o) { return registry::ToValue<R>(std::invoke(Getter, static_cast<T*>(o))); };
    p.Set = [Setter](TObject* o, const TPropValue& v) { std::invoke(Setter, static_cast<T*>(o), registry::FromValue<R>(v)); };
    return *this;
  }

  // An integer property whose named values are written by name (colours, cursors, modal results).
  template <class G, class S, class V>
  TClassBuilder& Prop(std::string Name, G Getter, S Setter, V Initial, const TIdentMap& Idents) {
    Prop(std::move(Name), Getter, Setter, Initial);
    Last().Idents = &Idents;
    return *this;
  }

  // A TColor: a constant's name or a number (negative numbers are system colours, as written by
  // the VCL).
  template <class G, class S>
  TClassBuilder& Color(std::string Name, G Getter, S Setter, uint32_t Initial) {
    Prop(std::move(Name), Getter, Setter, Initial, ColorIdents());
    Last().Min = std::numeric_limits<int32_t>::min();
    Last().Set = [Setter](TObject* o, const TPropValue& v) {
      std::invoke(Setter, static_cast<T*>(o), static_cast<uint32_t>(std::get<int64_t>(v)));
    };
    return *this;
  }

  // A persistent sub-object reached through Getter (Font, NeedleLayout); its class is registered.
  template <class G>
  TClassBuilder& Sub(std::string Name, G Getter) {
    using P = std::remove_pointer_t<std::decay_t<std::invoke_result_t<G, T*>>>;
    static_assert(std::is_base_of_v<TPersistent, P>);
    TPropInfo& p = Add(std::move(Name));
    p.Kind = pkClass;
    p.ValueType = typeid(P);
    p.GetObject = [Getter](TObject* o) -> TPersistent* { return std::invoke(Getter, static_cast<T*>(o)); };
    return *this;
  }

  // A string list reached through Getter; reading replaces its items.
  template <class G>
  TClassBuilder& Strings(std::string Name, G Getter) {
    TPropInfo& p = Add(std::move(Name));
    p.Kind = pkStrings;
    p.Initial = std::vector<std::string>();
    p.Get = [Getter](TObject* o) -> TPropValue { return registry::GetStrings(std::invoke(Getter, static_cast<T*>(o))); };
    p.Set = [Getter](TObject* o, const TPropValue& v) {
      registry::SetStrings(std::invoke(Getter, static_cast<T*>(o)), std::get<std::vector<std::string>>(v));
    };
    return *this;
  }

  // A bitmap reached through Getter; empty initially.
  template <class G>
  TClassBuilder& Bitmap(std::string Name, G Getter) {
    TPropInfo& p = Add(std::move(Name));
    p.Kind = pkBitmap;
    p.Initial = std::vector<uint8_t>();
    p.Get = [Getter](TObject* o) -> TPropValue { return registry::GetBitmapBytes(std::invoke(Getter, static_cast<T*>(o))); };
    p.Set = [Getter](TObject* o, const TPropValue& v) {
      registry::SetBitmapBytes(std::invoke(Getter, static_cast<T*>(o)), std::get<std::vector<uint8_t>>(v));
    };
    return *this;
  }

  // An event; the form file names a handler of the application's TEventHandlers.
  template <class G, class S>
  TClassBuilder& Event(std::string Name, G Getter, S Setter);

  // A reference to another component of the form (FocusControl = Edit1), set once the whole form
  // is read. The component must be of the getter's class and, when Need is given, also a Need (a
  // popup menu kept as a TComponent: Component<IPopupMenu>("PopupMenu", ...)).
  template <class Need = void, class G, class S>
  TClassBuilder& Component(std::string Name, G Getter, S Setter) {
    using P = std::decay_t<std::invoke_result_t<G, T*>>;
    static_assert(std::is_pointer_v<P>);
    TPropInfo& p = Add(std::move(Name));
    p.Kind = pkComponent;
    p.Initial = std::string();
    p.Get = [Getter](TObject* o) -> TPropValue {
      auto* c = std::invoke(Getter, static_cast<T*>(o));
      return c != nullptr ? c->Name() : std::string();
    };
    p.SetReference = [Setter](TObject* o, TComponent* c) {
      auto* typed = dynamic_cast<P>(c);
      if (c != nullptr && typed == nullptr) return false;
      if constexpr (!std::is_void_v<Need>)
        if (c != nullptr && dynamic_cast<const Need*>(c) == nullptr) return false;
      std::invoke(Setter, static_cast<T*>(o), typed);
      return true;
    };
    p.Snapshot = [Getter, Setter](TObject* o) -> std::function<void()> {
      P old = std::invoke(Getter, static_cast<T*>(o));
      return [o, Setter, old] { std::invoke(Setter, static_cast<T*>(o), old); };
    };
    return *this;
  }

  // A new initial value for an inherited property, which this class re-publishes.
  template <class V>
  TClassBuilder& Default(std::string Name, V Initial) {
    FInfo->FDefaults.emplace_back(std::move(Name), registry::ToValue(Initial));
    return *this;
  }
  // Leaves an inherited property out of this class's published ones.
  TClassBuilder& Unpublish(std::string Name) {
    FInfo->FUnpublished.push_back(std::move(Name));
    return *this;
  }
  // Leaves a group of inherited properties out (see kDragDockProperties and kBevelProperties).
  template <size_t N>
  TClassBuilder& Unpublish(const std::string_view (&Names)[N]) {
    for (std::string_view name : Names) FInfo->FUnpublished.emplace_back(name);
    return *this;
  }
  // The last property added is read but not written (false), or written only when Predicate holds.
  TClassBuilder& Stored(bool Value) {
    Last().StoredFlag = Value;
    return *this;
  }
  template <class F>
  TClassBuilder& Stored(F Predicate) {
    Last().StoredIf = [Predicate](TObject* o) { return static_cast<bool>(std::invoke(Predicate, static_cast<T*>(o))); };
    return *this;
  }
  // The last property is set once every other property of the file is (a form's client size,
  // which its border style changes).
  TClassBuilder& Late() {
    Last().SetLate = true;
    return *this;
  }
  // The last property's type name in listings.
  TClassBuilder& TypeName(std::string Name) {
    Last().TypeNameOverride = std::move(Name);
    return *this;
  }

 private:
  TPropInfo& Add(std::string Name) {
    auto p = std::make_unique<TPropInfo>();
    p->Name = std::move(Name);
    p->ClassName = FInfo->Name();
    FInfo->FOwn.push_back(std::move(p));
    registry::NoteRegistryChanged();
    return *FInfo->FOwn.back();
  }
  TPropInfo& Last() { return *FInfo->FOwn.back(); }
  static TPropValue Normalize(const TPropInfo& p, TPropValue v) {
    if (p.Kind == pkFloat && std::holds_alternative<int64_t>(v)) return static_cast<long double>(std::get<int64_t>(v));
    return v;
  }
  TClassInfo* FInfo;
};

// Registers T under Name with Base as its registered base class (void for none) and returns the
// table to fill. Registering a name again replaces the class.
template <class T, class Base = void>
TClassBuilder<T> RegisterClass(std::string Name) {
  static_assert(std::is_base_of_v<TPersistent, T>);
  static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>);
  using B = std::conditional_t<std::is_void_v<Base>, void, Base>;
  return TClassBuilder<T>::Start(std::move(Name), typeid(B));
}

// Runs Registration once the registry is first used (or at once when it is in use already).
class TClassRegistration {
 public:
  explicit TClassRegistration(void (*Registration)());
};

// ---------------------------------------------------------------------------------------------
// Event handlers

// The handlers a form file may name, each under a name and with its event type:
//   Handlers.Add<TNotifyEvent>("TimerTick", [&](TObject*) { ... });
// Names compare without regard to case. A handler bound to an event keeps its name, so the writer
// writes it back.
class TEventHandlers {
 public:
  // A handler that works on its Sender names the sender's class S: Add<TNotifyEvent, TTimer>. The
  // reader then binds it only to events of an S (or a descendant) and refuses the file otherwise,
  // so the handler may rely on the class it was written for. S = TObject takes any sender.
  template <class E, class S = TObject, class F>
  TEventHandlers& Add(const std::string& Name, F Handler) {
    static_assert(registry::IsFunction<E>::value, "the event type is a std::function");
    static_assert(std::is_base_of_v<TObject, S>, "the sender class is a TObject");
    TItem item{Name, std::any(E(std::move(Handler))), {}, nullptr};
    if constexpr (!std::is_same_v<S, TObject>) {
      item.SenderClass = ClassNameOf(typeid(S));
      item.Accepts = [](const TObject* Sender) { return dynamic_cast<const S*>(Sender) != nullptr; };
    }
    FItems.push_back(std::move(item));
    return *this;
  }
  // The handler's std::function in a std::any, or null.
  const std::any* Find(std::string_view Name) const;
  // Whether the handler Name may serve an event of Sender; when not, Expected is the sender class
  // it was registered for. An unknown name accepts (the reader reports it elsewhere).
  bool AcceptsSender(std::string_view Name, const TObject* Sender, std::string& Expected) const;
  bool Empty() const { return FItems.empty(); }
  // With it, a name that is not here leaves its event unassigned rather than failing the read (a
  // viewer showing another program's forms).
  bool IgnoreUnknown() const { return FIgnoreUnknown; }
  TEventHandlers& SetIgnoreUnknown(bool Value) {
    FIgnoreUnknown = Value;
    return *this;
  }

 private:
  bool FIgnoreUnknown = false;
  struct TItem {
    std::string Name;
    std::any Handler;
    std::string SenderClass;                        // empty: any sender
    std::function<bool(const TObject*)> Accepts;    // null: any sender
  };
  const TItem* FindItem(std::string_view Name) const;
  std::vector<TItem> FItems;
};

template <class T>
template <class G, class S>
TClassBuilder<T>& TClassBuilder<T>::Event(std::string Name, G Getter, S Setter) {
  using E = std::decay_t<std::invoke_result_t<G, T*>>;
  static_assert(registry::IsFunction<E>::value, "an event's getter returns its std::function");
  TPropInfo& p = Add(std::move(Name));
  p.Kind = pkEvent;
  p.ValueType = typeid(E);
  p.Initial = std::string();
  p.Get = [Getter](TObject* o) -> TPropValue {
    const E& f = std::invoke(Getter, static_cast<T*>(o));
    const auto* bound = f.template target<registry::BoundHandler<E>>();
    return bound != nullptr ? bound->Name : std::string();
  };
  p.Bind = [Setter](TObject* o, const TEventHandlers& Handlers, std::string_view HandlerName) {
    const std::any* a = Handlers.Find(HandlerName);
    const E* fn = a != nullptr ? std::any_cast<E>(a) : nullptr;
    if (fn == nullptr) return false;
    std::invoke(Setter, static_cast<T*>(o), E(registry::BoundHandler<E>{std::string(HandlerName), *fn}));
    return true;
  };
  p.Snapshot = [Getter, Setter](TObject* o) -> std::function<void()> {
    E old = std::invoke(Getter, static_cast<T*>(o));
    return [o, Setter, old] { std::invoke(Setter, static_cast<T*>(o), old); };
  };
  return *this;
}

}  // namespace vcl
