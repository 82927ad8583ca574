// The registry of classes, enumerations and their published properties.

#include "vcl/registry.h"

#include <algorithm>
#include <unordered_map>

#include "vcl/sysutils.h"
#include "vcl/streaming_units.h"

namespace vcl {

namespace {

// ---------------------------------------------------------------------------------------------
// The registry

struct Registry {
  // Owns every TClassInfo; ByName and ByType point into it. Registering a name again reuses the
  // existing entry, so pointers handed out stay valid.
  std::vector<std::unique_ptr<TClassInfo>> Classes;
  std::unordered_map<std::string, TClassInfo*> ByName;  // case-folded
  std::unordered_map<std::type_index, TClassInfo*> ByType;
  // Maps dynamic types that are not registered to their nearest registered ancestor. It is mutable
  // so lookups can fill it, and it is cleared on every registry change.
  mutable std::unordered_map<std::type_index, const TClassInfo*> InstanceCache;
  std::unordered_map<std::type_index, TEnumInfo> Enums;
  // Registrations queued before the first use of the registry, run in order by Classes.
  std::vector<void (*)()> Pending;
  bool Started = false;
  // Bumped on every change; TClassInfo::Properties compares it with its own stamp to know when to
  // rebuild its merged list.
  uint64_t Generation = 1;
};

Registry& TheRegistry() {
  // A function-local static is built on first call, so registrations made during static
  // initialisation of other units find it ready.
  static Registry r;
  return r;
}

// Runs the registrations once, on first use: the platform's units first, then whatever a library
// above queued with TClassRegistration.
Registry& Classes() {
  Registry& r = TheRegistry();
  // Started is set before the platform classes register, so any TClassRegistration constructed
  // from then on runs immediately instead of queueing.
  if (!r.Started) {
    r.Started = true;
    RegisterPlatformClasses();
  }
  // Each registration is removed before it runs, so a nested call to Classes from inside it does
  // not run it again.
  while (!r.Pending.empty()) {
    auto fn = r.Pending.front();
    r.Pending.erase(r.Pending.begin());
    fn();
  }
  return r;
}

}  // namespace

// ASCII-only folding, e.g. "TEdit" becomes "tedit"; bytes outside A to Z are left as they are.
std::string registry::CaseFold(std::string_view S) {
  std::string r(S);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Uses TheRegistry rather than Classes, so adding a class never triggers queued registrations. For
// a name already present (case-insensitively), the entry's own properties, defaults and
// unpublished names are cleared and it is rebound to the new type; its old type no longer
// resolves.
TClassInfo* registry::AddClass(std::string Name, std::type_index Type, std::type_index Parent) {
  Registry& r = TheRegistry();
  std::string key = CaseFold(Name);
  auto it = r.ByName.find(key);
  TClassInfo* info;
  if (it != r.ByName.end()) {
    info = it->second;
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
  NoteRegistryChanged();
  return info;
}

// A later entry for the same type replaces the earlier one. The generation is not bumped.
void registry::AddEnum(std::type_index Type, TEnumInfo Info) { TheRegistry().Enums[Type] = std::move(Info); }

const TEnumInfo* registry::FindEnum(std::type_index Type) {
  Registry& r = Classes();
  auto it = r.Enums.find(Type);
  return it == r.Enums.end() ? nullptr : &it->second;
}

const TClassInfo* registry::FindClassByType(std::type_index Type) {
  Registry& r = Classes();
  auto it = r.ByType.find(Type);
  return it == r.ByType.end() ? nullptr : it->second;
}

void registry::NoteRegistryChanged() {
  Registry& r = TheRegistry();
  ++r.Generation;
  r.InstanceCache.clear();
}

// Queued while the registry has not started; run at once afterwards.
TClassRegistration::TClassRegistration(void (*Registration)()) {
  Registry& r = TheRegistry();
  if (r.Started)
    Registration();
  else
    r.Pending.push_back(Registration);
}

const TClassInfo* FindClassInfo(std::string_view Name) {
  Registry& r = Classes();
  auto it = r.ByName.find(registry::CaseFold(Name));
  return it == r.ByName.end() ? nullptr : it->second;
}

// The exact dynamic type is tried first, then the cache, then a scan for the deepest registered
// ancestor. Depth counts the Parent links, and ties keep the earliest-registered class because
// only a strictly greater depth wins. A null result is cached as well.
const TClassInfo* ClassInfoOf(const TObject* Object) {
  if (Object == nullptr) return nullptr;
  Registry& r = Classes();
  std::type_index t = typeid(*Object);
  if (auto it = r.ByType.find(t); it != r.ByType.end()) return it->second;
  if (auto it = r.InstanceCache.find(t); it != r.InstanceCache.end()) return it->second;
  // An unregistered class: the deepest registered class it derives from.
  const TClassInfo* best = nullptr;
  int bestDepth = -1;
  for (auto& c : r.Classes) {
    if (!c->IsInstance(Object)) continue;
    int depth = 0;
    for (const TClassInfo* p = c->Parent(); p != nullptr; p = p->Parent()) ++depth;
    if (depth > bestDepth) best = c.get(), bestDepth = depth;
  }
  r.InstanceCache[t] = best;
  return best;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  std::vector<const TClassInfo*> out;
  for (auto& c : Classes().Classes) out.push_back(c.get());
  return out;
}

// ---------------------------------------------------------------------------------------------
// Classes and properties

const TClassInfo* TClassInfo::Parent() const {
  // typeid(void) marks a class without a parent.
  if (FParentType == typeid(void)) return nullptr;
  return registry::FindClassByType(FParentType);
}

// A class counts as inheriting from itself. A null Other never matches, so IsControl and
// IsWinControl are false when those classes are not registered.
bool TClassInfo::InheritsFrom(const TClassInfo* Other) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent())
    if (c == Other) return true;
  return false;
}

bool TClassInfo::IsControl() const { return InheritsFrom(FindClassInfo("TControl")); }
bool TClassInfo::IsWinControl() const { return InheritsFrom(FindClassInfo("TWinControl")); }

TPersistent* TClassInfo::Create(TComponent* Owner) const {
  if (!FCreate) throw EReadError("Class " + FName + " cannot be created");
  return FCreate(Owner);
}

// The merged list is cached per registry generation. It starts from the parent's list, drops the
// unpublished names, swaps in copies carrying this class's defaults (owned by FRepublished), then
// lets own properties replace same-named ones or append. Inherited properties therefore keep their
// parent's position.
const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  uint64_t gen = Classes().Generation;
  if (FAllGeneration == gen) return FAll;
  FAll.clear();
  FRepublished.clear();
  if (const TClassInfo* parent = Parent()) FAll = parent->Properties();
  auto indexOf = [this](std::string_view Name) -> int {
    for (size_t i = 0; i < FAll.size(); ++i)
      if (SameText(FAll[i]->Name, Name)) return static_cast<int>(i);
    return -1;
  };
  for (const std::string& name : FUnpublished)
    if (int i = indexOf(name); i >= 0) FAll.erase(FAll.begin() + i);
  for (const auto& [name, value] : FDefaults) {
    int i = indexOf(name);
    if (i < 0) continue;
    auto copy = std::make_unique<TPropInfo>(*FAll[static_cast<size_t>(i)]);
    copy->ClassName = FName;
    copy->Initial = value;
    // An integer default given for a float property is converted to long double, so it compares
    // equal to the values Get returns.
    if (copy->Kind == pkFloat && std::holds_alternative<int64_t>(value))
      copy->Initial = static_cast<long double>(std::get<int64_t>(value));
    FAll[static_cast<size_t>(i)] = copy.get();
    FRepublished.push_back(std::move(copy));
  }
  for (const auto& own : FOwn) {
    if (int i = indexOf(own->Name); i >= 0)
      FAll[static_cast<size_t>(i)] = own.get();
    else
      FAll.push_back(own.get());
  }
  FAllGeneration = gen;
  return FAll;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view Name) const {
  for (const TPropInfo* p : Properties())
    if (SameText(p->Name, Name)) return p;
  return nullptr;
}

const TEnumInfo* TPropInfo::Enum() const { return registry::FindEnum(ValueType); }
const TClassInfo* TPropInfo::SubClass() const { return registry::FindClassByType(ValueType); }

// A property with StoredFlag off is never stored. Otherwise the StoredIf predicate decides when
// present, and it is stored when absent.
bool TPropInfo::IsStored(TObject* Instance) const {
  if (!StoredFlag) return false;
  return !StoredIf || StoredIf(Instance);
}

std::string TPropInfo::TypeName() const {
  if (!TypeNameOverride.empty()) return TypeNameOverride;
  switch (Kind) {
    case pkInteger: return Idents != nullptr ? Idents->TypeName : "Integer";
    // FloatDigits 9 and 17 name single and double precision; FloatText casts by the same numbers.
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

int TEnumInfo::IndexOf(std::string_view Name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], Name)) return static_cast<int>(i);
  return -1;
}

const TEventHandlers::TItem* TEventHandlers::FindItem(std::string_view Name) const {
  for (const TItem& item : FItems)
    if (SameText(item.Name, Name)) return &item;
  return nullptr;
}

const std::any* TEventHandlers::Find(std::string_view Name) const {
  const TItem* item = FindItem(Name);
  return item != nullptr ? &item->Handler : nullptr;
}

bool TEventHandlers::AcceptsSender(std::string_view Name, const TObject* Sender, std::string& Expected) const {
  const TItem* item = FindItem(Name);
  // An unknown name, or an item without an Accepts predicate, counts as accepting. Expected is set
  // only on refusal.
  if (item == nullptr || !item->Accepts || item->Accepts(Sender)) return true;
  Expected = item->SenderClass;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Value helpers

std::vector<std::string> registry::GetStrings(const TStrings* Strings) {
  std::vector<std::string> out;
  if (Strings == nullptr) return out;
  out.reserve(static_cast<size_t>(Strings->Count()));
  for (int i = 0; i < Strings->Count(); ++i) out.push_back(Strings->Strings(i));
  return out;
}

void registry::SetStrings(TStrings* Strings, const std::vector<std::string>& Items) {
  if (Strings == nullptr) return;
  // EndUpdate is paired with BeginUpdate on both paths, including when Clear or AddStrings throws.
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

}  // namespace vcl
