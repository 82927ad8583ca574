// String lists: the shared TStrings behaviour, text forms, comparison and TStringList.
#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "vcl/classes.h"

namespace vcl {

namespace {

// ---- Comparison -------------------------------------------------------------------------------

// The next code point of s at i, advancing i. A byte that does not start a well-formed UTF-8
// sequence stands for itself above the Unicode range, so every byte string has one order.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  char32_t invalid = 0x110000 + b;
  int extra;
  char32_t cp;
  char32_t least;
  if (b < 0x80) {
    ++i;
    return b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    extra = 1, cp = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2, cp = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3, cp = b & 0x07, least = 0x10000;
  } else {
    ++i;
    return invalid;
  }
  if (i + extra >= s.size()) {
    ++i;
    return invalid;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + k);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return invalid;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return invalid;
  }
  i += extra + 1;
  return cp;
}

// Simple lower-case mapping of the scripts the components' texts use.
char32_t FoldCase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return (c & 1) ? c : c + 1;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

int CompareFolded(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[j]);
    char32_t x;
    char32_t y;
    if (ca < 0x80 && cb < 0x80) {
      x = FoldCase(ca), y = FoldCase(cb);
      ++i, ++j;
    } else {
      x = FoldCase(NextCodePoint(a, i));
      y = FoldCase(NextCodePoint(b, j));
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

int CompareBytes(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A stable merge sort of the positions 0..n-1 by compare. Whatever compare answers, the sort stays
// within bounds and ends, so a faulty user comparison cannot corrupt memory.
template <class Compare>
std::vector<int> StableOrder(size_t n, Compare compare) {
  std::vector<int> a(n);
  std::iota(a.begin(), a.end(), 0);
  std::vector<int> tmp(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n);
      size_t hi = std::min(lo + 2 * width, n);
      size_t i = lo;
      size_t j = mid;
      size_t k = lo;
      if (mid < hi && compare(a[mid - 1], a[mid]) <= 0) {
        std::copy(a.begin() + lo, a.begin() + hi, tmp.begin() + lo);
        continue;
      }
      while (i < mid && j < hi) tmp[k++] = compare(a[j], a[i]) < 0 ? a[j++] : a[i++];
      while (i < mid) tmp[k++] = a[i++];
      while (j < hi) tmp[k++] = a[j++];
    }
    a.swap(tmp);
  }
  return a;
}

// ---- Text decoding ----------------------------------------------------------------------------

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 bytes (after their byte-order mark) to UTF-8; broken pairs and an odd last byte become
// U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  auto unit = [&](size_t k) -> char32_t {
    auto b0 = static_cast<unsigned char>(bytes[k]);
    auto b1 = static_cast<unsigned char>(bytes[k + 1]);
    return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
  };
  size_t i = 0;
  while (i + 1 < bytes.size()) {
    char32_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
      char32_t low = unit(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

std::string DecodeText(std::string data) {
  auto starts = [&](std::string_view bom) { return data.compare(0, bom.size(), bom) == 0; };
  if (starts("\xEF\xBB\xBF")) return data.substr(3);
  if (starts("\xFF\xFE")) return Utf16ToUtf8(std::string_view(data).substr(2), false);
  if (starts("\xFE\xFF")) return Utf16ToUtf8(std::string_view(data).substr(2), true);
  return data;
}

// Reads from the stream's position to its end. What the stream reports is allocated at most 16 MiB
// ahead of the bytes that actually arrive, so a stream that claims more than it holds costs little.
std::string ReadRest(TStream* stream) {
  constexpr int64_t kAhead = 16 << 20;
  int64_t expected = std::max<int64_t>(0, stream->Size() - stream->Position());
  std::string data;
  int64_t got = 0;
  while (got < expected) {
    int64_t want = std::min(expected - got, kAhead);
    data.resize(static_cast<size_t>(got + want));
    int64_t n = stream->Read(data.data() + got, want);
    if (n <= 0) break;
    got += n;
  }
  data.resize(static_cast<size_t>(got));
  // A stream may also hold more than it reported.
  char chunk[4096];
  for (int64_t n; (n = stream->Read(chunk, sizeof chunk)) > 0;) data.append(chunk, static_cast<size_t>(n));
  return data;
}

std::string Quoted(std::string_view s, char quote) {
  std::string out;
  out.reserve(s.size() + 2);
  out += quote;
  for (char c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Runs f between BeginUpdate and EndUpdate, also when f raises.
template <class F>
void WithUpdate(TStrings& list, F f) {
  list.BeginUpdate();
  try {
    f();
  } catch (...) {
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
}

}  // namespace

// ---- TStrings ---------------------------------------------------------------------------------

void TStrings::IndexError(int Index) {
  throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

int TStrings::Add(const std::string& S) {
  int index = GetCount();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  int index = Add(S);
  PutObject(index, AObject);
  return index;
}

int TStrings::AddPair(const std::string& Name, const std::string& Value, TObject* AObject) {
  return AddObject(Name + FNameValueSeparator + Value, AObject);
}

void TStrings::AddStrings(const TStrings* Strings) {
  if (!Strings) return;
  // Read the source first: adding a list to itself must not chase its own growth.
  int n = Strings->Count();
  std::vector<std::pair<std::string, TObject*>> items;
  items.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items.emplace_back(Strings->Get(i), Strings->GetObject(i));
  WithUpdate(*this, [&] {
    for (auto& [s, obj] : items) AddObject(s, obj);
  });
}

void TStrings::AddStrings(const std::vector<std::string>& Strings) {
  TStringList list;
  static_cast<TStrings&>(list).ReplaceAll(Strings);
  AddStrings(&list);
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Exchange(int Index1, int Index2) {
  std::string s1 = Get(Index1);
  TObject* o1 = GetObject(Index1);
  std::string s2 = Get(Index2);
  TObject* o2 = GetObject(Index2);
  WithUpdate(*this, [&] {
    Put(Index1, s2);
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
  });
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  std::string s = Get(CurIndex);
  TObject* obj = GetObject(CurIndex);
  if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);
  WithUpdate(*this, [&] {
    Delete(CurIndex);
    InsertObject(NewIndex, s, obj);
  });
}

int TStrings::IndexOf(const std::string& S) const {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0, n = GetCount(); i < n; ++i) {
    std::string s = Get(i);
    size_t p = s.find(FNameValueSeparator);
    if (p != std::string::npos && CompareStrings(std::string_view(s).substr(0, p), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

bool TStrings::Equals(const TStrings* Strings) const {
  if (!Strings) return false;
  int n = GetCount();
  if (n != Strings->GetCount()) return false;
  for (int i = 0; i < n; ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

void TStrings::AssignOptions(const TStrings& Source) {
  FNameValueSeparator = Source.FNameValueSeparator;
  FDelimiter = Source.FDelimiter;
  FQuoteChar = Source.FQuoteChar;
  FStrictDelimiter = Source.FStrictDelimiter;
  FLineBreak = Source.FLineBreak;
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TStrings*>(Source)) {
    if (source == this) return;
    WithUpdate(*this, [&] {
      Clear();
      AssignOptions(*source);
      AddStrings(source);
    });
    return;
  }
  TPersistent::Assign(Source);
}

std::string TStrings::Names(int Index) const {
  std::string s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::Values(const std::string& Name) const {
  int i = IndexOfName(Name);
  if (i < 0) return {};
  std::string s = Get(i);
  return s.substr(s.find(FNameValueSeparator) + 1);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
  int i = IndexOfName(Name);
  if (!Value.empty()) {
    std::string item = Name + FNameValueSeparator + Value;
    if (i < 0)
      Add(item);
    else
      Put(i, item);
  } else if (i >= 0) {
    Delete(i);
  }
}

std::string TStrings::ValueFromIndex(int Index) const {
  if (Index < 0) return {};
  std::string s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int Index, const std::string& Value) {
  if (Value.empty()) {
    if (Index >= 0) Delete(Index);
    return;
  }
  if (Index < 0) {
    Add(FNameValueSeparator + Value);
    return;
  }
  // An item without a separator is all name: it keeps its text.
  std::string s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  Put(Index, (p == std::string::npos ? s : s.substr(0, p)) + FNameValueSeparator + Value);
}

std::string TStrings::Text() const {
  std::string out;
  for (int i = 0, n = GetCount(); i < n; ++i) {
    out += Get(i);
    out += FLineBreak;
  }
  return out;
}

std::vector<std::string> TStrings::SplitText(std::string_view Value) const {
  std::vector<std::string> lines;
  bool standard = FLineBreak.empty() || FLineBreak == "\r\n" || FLineBreak == "\n" || FLineBreak == "\r";
  size_t start = 0;
  while (start < Value.size()) {
    if (standard) {
      size_t end = Value.find_first_of("\r\n", start);
      if (end == std::string_view::npos) {
        lines.emplace_back(Value.substr(start));
        break;
      }
      lines.emplace_back(Value.substr(start, end - start));
      start = end + (Value[end] == '\r' && end + 1 < Value.size() && Value[end + 1] == '\n' ? 2 : 1);
    } else {
      size_t end = Value.find(FLineBreak, start);
      if (end == std::string_view::npos) {
        lines.emplace_back(Value.substr(start));
        break;
      }
      lines.emplace_back(Value.substr(start, end - start));
      start = end + FLineBreak.size();
    }
  }
  return lines;
}

void TStrings::SetText(std::string_view Value) { ReplaceAll(SplitText(Value)); }

std::string TStrings::DelimitedWith(char Delimiter, char Quote, bool Strict) const {
  int n = GetCount();
  if (n == 1 && Get(0).empty()) return std::string(2, Quote);
  std::string out;
  for (int i = 0; i < n; ++i) {
    std::string s = Get(i);
    bool quote = std::any_of(s.begin(), s.end(), [&](char c) {
      return c == Quote || c == Delimiter || (!Strict && IsBlank(c));
    });
    if (i > 0) out += Delimiter;
    out += quote ? Quoted(s, Quote) : s;
  }
  return out;
}

std::vector<std::string> TStrings::SplitDelimited(std::string_view Value, char Delimiter, char Quote,
                                                  bool Strict) const {
  std::vector<std::string> items;
  size_t p = 0;
  size_t n = Value.size();
  auto skipBlanks = [&] {
    if (!Strict)
      while (p < n && IsBlank(Value[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    std::string s;
    if (Value[p] == Quote) {
      // A quoted item ends at the first single quote; a doubled quote stands for one.
      ++p;
      while (p < n) {
        if (Value[p] == Quote) {
          if (p + 1 < n && Value[p + 1] == Quote) {
            s += Quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s += Value[p++];
      }
    } else {
      size_t start = p;
      while (p < n && Value[p] != Delimiter && (Strict || !IsBlank(Value[p]))) ++p;
      s.assign(Value.substr(start, p - start));
    }
    items.push_back(std::move(s));
    skipBlanks();
    if (p < n && Value[p] == Delimiter) {
      // A delimiter at the very end stands before one more, empty, item.
      if (p + 1 == n) items.emplace_back();
      ++p;
      skipBlanks();
    }
  }
  return items;
}

std::string TStrings::DelimitedText() const { return DelimitedWith(FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStrings::SetDelimitedText(std::string_view Value) {
  ReplaceAll(SplitDelimited(Value, FDelimiter, FQuoteChar, FStrictDelimiter));
}

std::string TStrings::CommaText() const { return DelimitedWith(',', '"', false); }

void TStrings::SetCommaText(std::string_view Value) { ReplaceAll(SplitDelimited(Value, ',', '"', false)); }

void TStrings::ReplaceAll(std::vector<std::string> Items) {
  WithUpdate(*this, [&] {
    Clear();
    for (auto& s : Items) Add(s);
  });
}

void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool Updating) { (void)Updating; }

TObject* TStrings::GetObject(int Index) const {
  (void)Index;
  return nullptr;
}

void TStrings::Put(int Index, const std::string& S) {
  TObject* obj = GetObject(Index);
  WithUpdate(*this, [&] {
    Delete(Index);
    InsertObject(Index, S, obj);
  });
}

void TStrings::PutObject(int Index, TObject* AObject) {
  (void)Index;
  (void)AObject;
}

int TStrings::CompareStrings(std::string_view S1, std::string_view S2) const { return CompareFolded(S1, S2); }

void TStrings::LoadFromStream(TStream* Stream) { SetText(DecodeText(ReadRest(Stream))); }

void TStrings::SaveToStream(TStream* Stream) const {
  std::string text = Text();
  Stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// ---- TStringList ------------------------------------------------------------------------------

TStringList::~TStringList() {
  FOnChange = nullptr;
  FOnChanging = nullptr;
  std::vector<TStringItem> items = std::move(FList);
  FList.clear();
  if (FOwnsObjects)
    for (auto& item : items) delete item.FObject;
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

void TStringList::CheckUnsorted() const {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
}

void TStringList::Changing() {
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
  return FCaseSensitive ? CompareBytes(S1, S2) : CompareFolded(S1, S2);
}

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
  if (FOwnsObjects && old != AObject) delete old;
  Changed();
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TStringItem{S, AObject});
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int index = GetCount();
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
  if (FOwnsObjects) delete obj;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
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
  if (CurIndex < NewIndex)
    std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
  else
    std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
  Changed();
}

std::vector<TStringList::TStringItem> TStringList::Combine(std::vector<TStringItem> Existing,
                                                           std::vector<TStringItem> Added) const {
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
    if (FDuplicates != dupAccept && !result.empty() && CompareStrings(result.back().FString, item.FString) == 0) {
      if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
      continue;
    }
    result.push_back(std::move(item));
  }
  return result;
}

void TStringList::FreeDropped(const std::vector<TStringItem>& Old) {
  if (!FOwnsObjects) return;
  std::unordered_set<TObject*> kept;
  for (auto& item : FList) kept.insert(item.FObject);
  for (auto& item : Old)
    if (!kept.count(item.FObject)) delete item.FObject;
}

void TStringList::ReplaceItems(std::vector<TStringItem> Items) {
  Changing();
  std::vector<TStringItem> old = std::exchange(FList, std::move(Items));
  FreeDropped(old);
  Changed();
}

void TStringList::ReplaceAll(std::vector<std::string> Items) {
  std::vector<TStringItem> items;
  items.reserve(Items.size());
  for (auto& s : Items) items.push_back(TStringItem{std::move(s), nullptr});
  ReplaceItems(Combine({}, std::move(items)));
}

void TStringList::AddStrings(const TStrings* Strings) {
  if (!Strings) return;
  int n = Strings->Count();
  std::vector<TStringItem> added;
  added.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) added.push_back(TStringItem{Strings->Strings(i), Strings->Objects(i)});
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
  if (source == this) return;
  int n = source->Count();
  std::vector<TStringItem> items;
  items.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items.push_back(TStringItem{source->Strings(i), source->Objects(i)});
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
  if (FList.size() != n) throw EStringListError("List changed during sort");
  std::vector<TStringItem> sorted;
  sorted.reserve(n);
  for (int k : order) sorted.push_back(std::move(FList[static_cast<size_t>(k)]));
  FList = std::move(sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  FCaseSensitive = Value;
  if (FSorted) {
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

}  // namespace vcl
