// The object model: class names, assignment and components with ownership, names and notifications.
#include "vcl/classes.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace vcl {

namespace {

// "vcl::TStringList" -> "TStringList"; "(anonymous namespace)::TFoo" -> "TFoo"; a class local to a
// function ("Suite_Test::TestBody()::TFoo") -> "TFoo". Template arguments keep their qualifiers.
std::string Unqualified(std::string_view name) {
  // Depth counts open "<" and "(" so that only a top-level "::" moves start past it. For
  // "Suite_Test::TestBody()::TFoo", start moves past both top-level "::" and the result is "TFoo".
  // For "vector<vcl::TFoo>", the "::" sits at depth 1, so the whole name is kept.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<' || c == '(') {
      ++depth;
    } else if (c == '>' || c == ')') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      start = i + 2;
      // Skips the second colon of the pair.
      ++i;
    }
  }
  return std::string(name.substr(start));
}

// Accepts only ASCII: a letter or "_" first, then letters, digits or "_". The empty name is false
// here; SetName lets it through separately.
bool IsValidIdent(std::string_view s) {
  if (s.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Component names are identifiers (ASCII), compared without regard to case.
std::string FoldIdent(std::string_view s) {
  // Folds only ASCII A-Z, adding 32, so this key matches what SameIdent treats as equal.
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

bool SameIdent(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void EraseFromEnd(std::vector<TComponent*>& List, const TComponent* Item) {
  // Searches backwards; std::next(it).base() turns the reverse iterator into a forward one at the
  // same element. Only the last occurrence goes, and an absent item changes nothing.
  auto it = std::find(List.rbegin(), List.rend(), Item);
  if (it != List.rend()) List.erase(std::next(it).base());
}

[[noreturn]] void ComponentIndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

std::string TObject::ClassName() const { return ClassNameOf(typeid(*this)); }

std::string ClassNameOf(const std::type_info& Type) {
  const char* mangled = Type.name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, freed here with std::free; a nonzero status falls
  // back to the mangled name.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  return Unqualified(status == 0 && demangled ? demangled.get() : mangled);
}

void TPersistent::Assign(TPersistent* Source) {
  // AssignError never returns, so a null Source never reaches the call below.
  if (Source == nullptr) AssignError(nullptr);
  Source->AssignTo(this);
}

std::string TPersistent::GetNamePath() const { return ClassName(); }

// The error is raised from Dest's side, naming this object as the source and Dest's class as the
// target.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const {
  std::string sourceName = Source ? Source->ClassName() : std::string("nil");
  throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

// Whether Partner hears of this component leaving its owner through the owner's notification.
bool TComponent::HearsFromOwner(const TComponent* Partner) const {
  // The owner's Notification (sent by RemoveComponent) reaches the owner itself and siblings in
  // its family list. So those partners are skipped in the destructor, and each partner hears only
  // once.
  if (FOwner == nullptr) return false;
  return Partner == FOwner || (Partner->FOwner == FOwner && Partner->FFamilyNotifications);
}

TComponent::~TComponent() {
  // Runs first so that the partners and owned components see csDestroying while notifications run.
  Destroying();
  // Partners that hear of this component from the owner below do so there; the others here.
  while (!FFreeNotifies.empty()) {
    // Popping before the calls means a partner's Notification calling RemoveFreeNotification(this)
    // finds nothing left here. Each pass shrinks the list, so the loop ends.
    TComponent* partner = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    partner->RemoveNotification(this);
    if (!HearsFromOwner(partner)) partner->Notification(this, opRemove);
  }
  // Owned components go before this one leaves its owner. The owner's opRemove then finds
  // FFreeNotifies already empty.
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) ComponentIndexError(Index);
  return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
  // Without an owner, or if the owner's list lacks this component, nothing moves.
  int current = ComponentIndex();
  if (current < 0) return;
  auto& list = FOwner->FComponents;
  // With 3 items, 7 clamps to 2 and -1 to 0. After the erase, inserting at Value leaves the
  // component exactly at Value.
  Value = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
  if (Value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

void TComponent::SetName(const std::string& NewName) {
  // This is an exact comparison. A change of case only ("a" to "A") goes on, and ValidateRename
  // lets it pass via SameIdent.
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  // The base ValidateRename ignores a null AComponent, so an owner-less component is checked only
  // by overrides.
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  // Kept because ChangeName overrides may store something other than NewName. The index is updated
  // only if FName really changed.
  const std::string old = FName;
  ChangeName(NewName);
  if (FOwner && FName != old) {
    FOwner->UnindexName(this, old);
    FOwner->IndexName(this);
  }
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  if (AComponent && !NewName.empty() && !SameIdent(CurName, NewName) && AComponent->FOwner == this) {
    TComponent* other = FindComponent(NewName);
    // Finding the component itself (same folded name) is not a clash.
    if (other && other != AComponent)
      throw EComponentError("A component named " + NewName + " already exists");
  }
}

void TComponent::SetState(TComponentStateItem Item, bool Value) {
  if (Value)
    FComponentState.Include(Item);
  else
    FComponentState.Exclude(Item);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetState(csDesigning, Value);
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

TComponent* TComponent::FindComponent(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  auto it = FNameIndex.find(FoldIdent(AName));
  return it == FNameIndex.end() ? nullptr : it->second;
}

void TComponent::IndexName(TComponent* AComponent) {
  // emplace never overwrites an existing key; callers check uniqueness before this.
  if (!AComponent->FName.empty()) FNameIndex.emplace(FoldIdent(AComponent->FName), AComponent);
}

void TComponent::UnindexName(TComponent* AComponent, std::string_view Name) {
  if (Name.empty()) return;
  auto it = FNameIndex.find(FoldIdent(Name));
  // Erases only an entry pointing at AComponent, so another component's entry under the same
  // folded name survives.
  if (it != FNameIndex.end() && it->second == AComponent) FNameIndex.erase(it);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Already owned: returns with no notification.
  if (!AComponent || AComponent->FOwner == this) return;
  // Walks from this up through its owners. If AComponent is among them, the move would close a
  // cycle; the check comes before any change.
  for (const TComponent* o = this; o; o = o->FOwner)
    if (o == AComponent)
      throw EComponentError("A component cannot own " +
                            std::string(o == this ? "itself" : "a component that owns it"));
  if (!AComponent->FName.empty()) {
    TComponent* other = FindComponent(AComponent->FName);
    if (other) throw EComponentError("A component named " + AComponent->FName + " already exists");
  }
  // The former owner hears opRemove before this owner hears opInsert.
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  // Sent before Remove, so listeners still see AComponent owned by this.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  IndexName(AComponent);
  if (AComponent->FFamilyNotifications) FFamilyListeners.push_back(AComponent);
}

// Searches from the end: an owner frees its components last first.
void TComponent::Remove(TComponent* AComponent) {
  EraseFromEnd(FComponents, AComponent);
  if (AComponent->FFamilyNotifications) EraseFromEnd(FFamilyListeners, AComponent);
  UnindexName(AComponent, AComponent->FName);
  AComponent->FOwner = nullptr;
}

void TComponent::SetFamilyNotifications(bool Value) {
  if (Value == FFamilyNotifications) return;
  FFamilyNotifications = Value;
  // Without an owner only the flag changes; Insert registers the component later.
  if (FOwner == nullptr) return;
  if (Value)
    FOwner->FFamilyListeners.push_back(this);
  else
    EraseFromEnd(FOwner->FFamilyListeners, this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* instance = FComponents.back();
    // Removed before delete, so the destructor sees no owner. It then skips RemoveComponent and
    // notifies all its partners directly.
    Remove(instance);
    instance->Destroying();
    delete instance;
  }
}

void TComponent::Destroying() {
  // Stops a second walk when the destructor calls Destroying after DestroyComponents already did.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // The reverse call finds this already listed and stops the mutual recursion. The flag is set
  // even when the link existed.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    AComponent->FreeNotification(this);
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
  // Cleared whenever the list is empty, even if nothing was removed.
  if (FFreeNotifies.empty()) FComponentState.Exclude(csFreeNotification);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Only opRemove cuts a free-notification link; opInsert leaves links alone.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // A listener may free or move others while it hears this: walk down and re-check the bound.
  size_t i = FFamilyListeners.size();
  while (i > 0) {
    --i;
    FFamilyListeners[i]->Notification(AComponent, Operation);
    // With 3 listeners, if the one at i=2 frees two siblings, the size drops to 1 and i clamps to
    // 1. The next step then visits index 0.
    if (i > FFamilyListeners.size()) i = FFamilyListeners.size();
  }
}

}  // namespace vcl
