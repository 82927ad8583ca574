// TStringList: the string list that holds its items, sorted or not, with duplicates handled and
// change events.
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "vcl/classes.h"
#include "vcl/classes_strings_impl.h"

namespace vcl {

// ---- TStringList ------------------------------------------------------------------------------

TStringList::~TStringList() {
  // Clearing the handlers first stops any event from firing during destruction. Moving the items
  // out leaves FList empty while the owned objects are deleted.
  FOnChange = nullptr;
  FOnChanging = nullptr;
  std::vector<TStringItem> items = std::move(FList);
  FList.clear();
  if (FOwnsObjects)
    for (auto& item : items) delete item.FObject;
}

void TStringList::CheckIndex(int Index) const {
  // Valid indexes run from 0 to Count - 1; anything else goes to IndexError.
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

void TStringList::CheckUnsorted() const {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
}

void TStringList::Changing() {
  // While UpdateCount is nonzero, both events are held back. SetUpdateState fires Changing when an
  // update begins and Changed when it ends.
  if (UpdateCount() == 0 && FOnChanging) FOnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && FOnChange) FOnChange(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

int TStringList::CompareStrings(std::string_view S1, std::string_view S2) const {
  // In case-sensitive mode, strings compare by bytes; otherwise they compare by code points with
  // simple case folding.
  return FCaseSensitive ? CompareBytes(S1, S2) : CompareFolded(S1, S2);
}

// LowerBound returns the first item not less than S, and UpperBound returns the first item greater
// than S. Example: for [a, b, b, c] and S = b, LowerBound gives 1 and UpperBound gives 3.
int TStringList::LowerBound(std::string_view S) const {
  int lo = 0;
  int hi = GetCount();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (CompareStrings(FList[static_cast<size_t>(mid)].FString, S) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int TStringList::UpperBound(std::string_view S) const {
  int lo = 0;
  int hi = GetCount();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (CompareStrings(FList[static_cast<size_t>(mid)].FString, S) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool TStringList::Find(const std::string& S, int& Index) const {
  // On a sorted list, Index receives the insertion point even on a miss. An unsorted list is
  // searched linearly for the first match, and Index becomes Count on a miss.
  if (FSorted) {
    Index = LowerBound(S);
    return Index < GetCount() && CompareStrings(FList[static_cast<size_t>(Index)].FString, S) == 0;
  }
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (CompareStrings(FList[static_cast<size_t>(i)].FString, S) == 0) {
      Index = i;
      return true;
    }
  Index = GetCount();
  return false;
}

int TStringList::IndexOf(const std::string& S) const {
  int index;
  return Find(S, index) ? index : -1;
}

std::string TStringList::Get(int Index) const {
  CheckIndex(Index);
  return FList[static_cast<size_t>(Index)].FString;
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return FList[static_cast<size_t>(Index)].FObject;
}

void TStringList::Put(int Index, const std::string& S) {
  // A sorted list refuses new strings in place because they could break the order. PutObject has
  // no such check, since objects do not affect the order.
  CheckUnsorted();
  CheckIndex(Index);
  Changing();
  FList[static_cast<size_t>(Index)].FString = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  TObject* old = std::exchange(FList[static_cast<size_t>(Index)].FObject, AObject);
  // The old != AObject test keeps an owned object from being deleted when it is stored again at
  // the same index.
  if (FOwnsObjects && old != AObject) delete old;
  Changed();
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  // No index or sort check is made here; the callers must validate first.
  Changing();
  FList.insert(FList.begin() + Index, TStringItem{S, AObject});
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int index = GetCount();
  // Example: for the case-insensitive sorted list [a, b], adding "B" finds a match at 1. dupIgnore
  // returns 1 without adding, dupAccept inserts at UpperBound 2, after the existing "b", and
  // dupError throws. An unsorted list simply appends, with no duplicate check.
  if (FSorted) {
    index = LowerBound(S);
    if (index < GetCount() && CompareStrings(FList[static_cast<size_t>(index)].FString, S) == 0) {
      switch (FDuplicates) {
        case dupIgnore:
          return index;
        case dupError:
          throw EStringListError("String list does not allow duplicates");
        case dupAccept:
          index = UpperBound(S);
          break;
      }
    }
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject) {
  CheckUnsorted();
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  TObject* obj = FList[static_cast<size_t>(Index)].FObject;
  FList.erase(FList.begin() + Index);
  // The object is deleted after its item is erased but before Changed fires.
  if (FOwnsObjects) delete obj;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  // The items are moved out first, so the list is already empty while owned objects are deleted.
  std::vector<TStringItem> old = std::move(FList);
  FList.clear();
  if (FOwnsObjects)
    for (auto& item : old) delete item.FObject;
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckUnsorted();
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
  Changed();
}

void TStringList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckUnsorted();
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Changing();
  auto first = FList.begin();
  // Example: for [A, B, C, D], Move(0, 2) rotates to [B, C, A, D], and Move(3, 1) rotates to [A,
  // D, B, C].
  if (CurIndex < NewIndex)
    std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
  else
    std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
  Changed();
}

std::vector<TStringList::TStringItem> TStringList::Combine(std::vector<TStringItem> Existing,
                                                           std::vector<TStringItem> Added) const {
  // An unsorted list just appends the added items. A sorted list ranks the added items with
  // StableOrder and merges them into Existing, which is taken to be already in order.
  if (!FSorted) {
    Existing.reserve(Existing.size() + Added.size());
    for (auto& item : Added) Existing.push_back(std::move(item));
    return Existing;
  }
  std::vector<int> order = StableOrder(Added.size(), [&](int a, int b) {
    return CompareStrings(Added[static_cast<size_t>(a)].FString, Added[static_cast<size_t>(b)].FString);
  });
  std::vector<TStringItem> result;
  result.reserve(Existing.size() + Added.size());
  size_t i = 0;
  size_t j = 0;
  while (i < Existing.size() || j < order.size()) {
    // On a tie the item already in the list goes first, as Add places an equal item after it.
    bool takeAdded = i == Existing.size() ||
                     (j < order.size() &&
                      CompareStrings(Added[static_cast<size_t>(order[j])].FString, Existing[i].FString) < 0);
    if (!takeAdded) {
      result.push_back(std::move(Existing[i++]));
      continue;
    }
    TStringItem& item = Added[static_cast<size_t>(order[j++])];
    // Because the merge runs in sorted order, comparing with result.back() catches an added item
    // equal to an existing item or to an earlier added item. Duplicates already present in
    // Existing are never checked. Combine works on copies, so a dupError throw leaves FList and
    // its events untouched.
    if (FDuplicates != dupAccept && !result.empty() && CompareStrings(result.back().FString, item.FString) == 0) {
      if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
      continue;
    }
    result.push_back(std::move(item));
  }
  return result;
}

void TStringList::FreeDropped(const std::vector<TStringItem>& Old) {
  // Only objects that no remaining item still points to are deleted. This lets items that moved
  // into the new list keep their objects.
  if (!FOwnsObjects) return;
  std::unordered_set<TObject*> kept;
  for (auto& item : FList) kept.insert(item.FObject);
  for (auto& item : Old)
    if (!kept.count(item.FObject)) delete item.FObject;
}

void TStringList::ReplaceItems(std::vector<TStringItem> Items) {
  Changing();
  // The new items are swapped in before FreeDropped runs, so it compares the old objects against
  // the new list.
  std::vector<TStringItem> old = std::exchange(FList, std::move(Items));
  FreeDropped(old);
  Changed();
}

void TStringList::ReplaceAll(std::vector<std::string> Items) {
  std::vector<TStringItem> items;
  items.reserve(Items.size());
  for (auto& s : Items) items.push_back(TStringItem{std::move(s), nullptr});
  // No objects come along with the strings. A sorted list has them ordered and filtered by
  // FDuplicates through Combine.
  ReplaceItems(Combine({}, std::move(items)));
}

void TStringList::AddStrings(const TStrings* Strings) {
  if (!Strings) return;
  int n = Strings->Count();
  std::vector<TStringItem> added;
  added.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) added.push_back(TStringItem{Strings->Strings(i), Strings->Objects(i)});
  // The source items are copied out before FList is touched. For a sorted list, Combine works on a
  // copy of FList, so a duplicate error throws before any event or change.
  if (!FSorted) {
    // Reserve first so that the moves below cannot fail half-way.
    FList.reserve(FList.size() + added.size());
    Changing();
    FList.insert(FList.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    Changed();
    return;
  }
  ReplaceItems(Combine(FList, std::move(added)));
}

void TStringList::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  if (!source) {
    TStrings::Assign(Source);
    return;
  }
  // Assigning the list to itself changes nothing and fires no event.
  if (source == this) return;
  int n = source->Count();
  std::vector<TStringItem> items;
  items.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items.push_back(TStringItem{source->Strings(i), source->Objects(i)});
  // From another TStringList, the items are taken in its order without Combine, because its
  // Sorted, Duplicates and CaseSensitive settings are copied too. From any other TStrings, the
  // items pass through Combine under this list's current settings, so a dupError can throw before
  // anything changes.
  if (auto* list = dynamic_cast<TStringList*>(source)) {
    // The source's items already obey its settings, which come along with them.
    Changing();
    FSorted = list->FSorted;
    FDuplicates = list->FDuplicates;
    FCaseSensitive = list->FCaseSensitive;
    AssignOptions(*source);
    std::vector<TStringItem> old = std::exchange(FList, std::move(items));
    FreeDropped(old);
    Changed();
    return;
  }
  std::vector<TStringItem> combined = Combine({}, std::move(items));
  AssignOptions(*source);
  ReplaceItems(std::move(combined));
}

void TStringList::SetValues(const std::string& Name, const std::string& Value) {
  int i = IndexOfName(Name);
  // TStrings::SetValues handles unsorted lists, missing names and empty values.
  if (!FSorted || i < 0 || Value.empty()) {
    TStrings::SetValues(Name, Value);
    return;
  }
  // A sorted list cannot change an item in place: the new item takes the old one's object and
  // goes where it belongs, in one change.
  std::vector<TStringItem> rest = FList;
  TObject* obj = rest[static_cast<size_t>(i)].FObject;
  rest.erase(rest.begin() + i);
  ReplaceItems(Combine(std::move(rest), {TStringItem{Name + NameValueSeparator() + Value, obj}}));
}

void TStringList::SortItems() {
  std::vector<int> order = StableOrder(FList.size(), [&](int a, int b) {
    return CompareStrings(FList[static_cast<size_t>(a)].FString, FList[static_cast<size_t>(b)].FString);
  });
  std::vector<TStringItem> sorted;
  sorted.reserve(FList.size());
  // Items move into a new vector in the order StableOrder returns.
  for (int k : order) sorted.push_back(std::move(FList[static_cast<size_t>(k)]));
  FList = std::move(sorted);
}

void TStringList::Sort() {
  if (FSorted || FList.size() < 2) return;
  Changing();
  SortItems();
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (FSorted || FList.size() < 2 || !Compare) return;
  Changing();
  size_t n = FList.size();
  std::vector<int> order = StableOrder(n, [&](int a, int b) { return Compare(this, a, b); });
  // Compare is user code that receives this list, so the size is checked again before the indexes
  // in order are used.
  if (FList.size() != n) throw EStringListError("List changed during sort");
  std::vector<TStringItem> sorted;
  sorted.reserve(n);
  for (int k : order) sorted.push_back(std::move(FList[static_cast<size_t>(k)]));
  FList = std::move(sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  // Sorting happens while FSorted is still false, because Sort returns at once on a sorted list.
  // Turning Sorted off keeps the current order.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  FCaseSensitive = Value;
  // FSorted is cleared for a moment so that Sort runs under the new comparison. Items that become
  // equal under it are all kept.
  if (FSorted) {
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

}  // namespace vcl
