// String lists: the shared TStrings behaviour and its text forms. TStringList is in
// classes_stringlist.cpp, the comparisons in classes_compare.cpp.
#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "vcl/classes.h"
#include "vcl/classes_strings_impl.h"

namespace vcl {

namespace {

// ---- Text decoding ----------------------------------------------------------------------------

void AppendUtf8(std::string& out, char32_t cp) {
  // Encodes one code point as one to four UTF-8 bytes. For example, 0xE9 becomes 0xC3 0xA9. In
  // this file it only receives values up to 0x10FFFF, the largest a surrogate pair can form, and
  // Utf16ToUtf8 swaps lone surrogates for U+FFFD before calling it.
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
  // Each two-byte unit becomes at most three UTF-8 bytes, and a four-byte pair stays four bytes,
  // so one and a half times the input size is enough room for the whole output.
  out.reserve(bytes.size() + bytes.size() / 2);
  auto unit = [&](size_t k) -> char32_t {
    auto b0 = static_cast<unsigned char>(bytes[k]);
    auto b1 = static_cast<unsigned char>(bytes[k + 1]);
    // Joins two bytes in the stated order. Little-endian 0x41 0x00 and big-endian 0x00 0x41 both
    // give 0x0041. Callers make sure k + 1 is in range.
    return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
  };
  size_t i = 0;
  // Runs while a whole unit remains. An odd last byte is left over for the check after the loop.
  while (i + 1 < bytes.size()) {
    char32_t u = unit(i);
    i += 2;
    // A high surrogate looks ahead only when another full unit follows. Pairing D83D with DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
      char32_t low = unit(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    // Reached for ordinary units and for any surrogate left unpaired. If a high surrogate is
    // followed by something other than a low one, only the high unit is used up, so the next unit
    // is still read as its own character.
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

std::string DecodeText(std::string data) {
  // compare with a count past the end compares the whole of a shorter string, so data shorter than
  // the mark never matches, and empty data matches nothing.
  auto starts = [&](std::string_view bom) { return data.compare(0, bom.size(), bom) == 0; };
  // The UTF-8 mark is only cut off. Data without any of the three marks is returned byte for byte.
  if (starts("\xEF\xBB\xBF")) return data.substr(3);
  if (starts("\xFF\xFE")) return Utf16ToUtf8(std::string_view(data).substr(2), false);
  if (starts("\xFE\xFF")) return Utf16ToUtf8(std::string_view(data).substr(2), true);
  return data;
}

// Reads from the stream's position to its end. What the stream reports is allocated at most 16 MiB
// ahead of the bytes that actually arrive, so a stream that claims more than it holds costs little.
std::string ReadRest(TStream* stream) {
  constexpr int64_t kAhead = 16 << 20;
  // A position already past the reported size gives zero, not a negative length.
  int64_t expected = std::max<int64_t>(0, stream->Size() - stream->Position());
  std::string data;
  int64_t got = 0;
  // Worked case: a stream that reports 1 GiB but holds 100 bytes. The first pass sizes the buffer
  // to 16 MiB and gets 100 bytes. The next pass sizes it to 100 bytes plus 16 MiB and gets 0, so
  // the loop ends. Short reads simply continue from got.
  while (got < expected) {
    int64_t want = std::min(expected - got, kAhead);
    data.resize(static_cast<size_t>(got + want));
    int64_t n = stream->Read(data.data() + got, want);
    if (n <= 0) break;
    got += n;
  }
  // Cuts the unread part of the last block.
  data.resize(static_cast<size_t>(got));
  // A stream may also hold more than it reported.
  char chunk[4096];
  // Keeps reading in 4 KiB pieces until Read returns zero or less.
  for (int64_t n; (n = stream->Read(chunk, sizeof chunk)) > 0;) data.append(chunk, static_cast<size_t>(n));
  return data;
}

// Puts s in quote characters and doubles each quote inside. For example, a"b becomes "a""b". The
// quoted branch of SplitDelimited undoes this.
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

// Counts control characters as blanks as well as the space. The unsigned cast keeps bytes of 0x80
// and up, such as UTF-8 sequences, from turning negative and counting as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Runs f between BeginUpdate and EndUpdate, also when f raises.
template <class F>
void WithUpdate(TStrings& list, F f) {
  // The catch calls EndUpdate and then rethrows, so a Clear or Add that throws does not leave the
  // list's update count raised for good.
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
  // Inserting at the count appends. With three items the new one gets index 3, and that is what is
  // returned.
  int index = GetCount();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  int index = Add(S);
  // The base PutObject does nothing, so the object is kept only by a list that overrides it.
  PutObject(index, AObject);
  return index;
}

int TStrings::AddPair(const std::string& Name, const std::string& Value, TObject* AObject) {
  // Joins the name, the separator and the value into one item, for example "a" and "1" into "a=1"
  // when the separator is '='.
  return AddObject(Name + FNameValueSeparator + Value, AObject);
}

void TStrings::AddStrings(const TStrings* Strings) {
  if (!Strings) return;
  // Read the source first: adding a list to itself must not chase its own growth.
  int n = Strings->Count();
  std::vector<std::pair<std::string, TObject*>> items;
  items.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items.emplace_back(Strings->Get(i), Strings->GetObject(i));
  // Adding all items inside one update gives subclasses a single update bracket instead of one per
  // item.
  WithUpdate(*this, [&] {
    for (auto& [s, obj] : items) AddObject(s, obj);
  });
}

void TStrings::AddStrings(const std::vector<std::string>& Strings) {
  // The strings go into a temporary list first and then through the list overload, so they arrive
  // the same way, inside one update.
  TStringList list;
  static_cast<TStrings&>(list).ReplaceAll(Strings);
  AddStrings(&list);
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Exchange(int Index1, int Index2) {
  // Both items are read before any write, so the second write does not see what the first one
  // wrote.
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
  // NewIndex has to be an existing position and is checked against the count before Delete. After
  // the delete the count is one lower, so with three items Move(0, 2) deletes item 0 and inserts
  // at 2, which is the new end.
  if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);
  WithUpdate(*this, [&] {
    Delete(CurIndex);
    InsertObject(NewIndex, s, obj);
  });
}

int TStrings::IndexOf(const std::string& S) const {
  // A linear search using CompareStrings, which is the folded comparison unless a subclass
  // overrides it. It returns the first match, or -1.
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0, n = GetCount(); i < n; ++i) {
    std::string s = Get(i);
    size_t p = s.find(FNameValueSeparator);
    // The name is the text before the first separator, so "a=b=c" has the name "a". Items without
    // a separator never match.
    if (p != std::string::npos && CompareStrings(std::string_view(s).substr(0, p), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  // Pointer equality. With the base GetObject every item reports null, so a null argument finds
  // item 0 of any non-empty list.
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

bool TStrings::Equals(const TStrings* Strings) const {
  if (!Strings) return false;
  int n = GetCount();
  if (n != Strings->GetCount()) return false;
  // Strings are compared byte for byte, not with CompareStrings. Objects are ignored. A null list
  // never equals.
  for (int i = 0; i < n; ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

void TStrings::AssignOptions(const TStrings& Source) {
  // Copies only the settings that shape Text, DelimitedText and the name=value forms.
  FNameValueSeparator = Source.FNameValueSeparator;
  FDelimiter = Source.FDelimiter;
  FQuoteChar = Source.FQuoteChar;
  FStrictDelimiter = Source.FStrictDelimiter;
  FLineBreak = Source.FLineBreak;
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TStrings*>(Source)) {
    // Assigning to itself returns early. Otherwise Clear would empty the source before it is
    // copied.
    if (source == this) return;
    WithUpdate(*this, [&] {
      Clear();
      AssignOptions(*source);
      AddStrings(source);
    });
    return;
  }
  // Any source that is not a string list goes to the base class.
  TPersistent::Assign(Source);
}

std::string TStrings::Names(int Index) const {
  std::string s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  // For "a=1" this gives "a". For an item without a separator it gives an empty string.
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::Values(const std::string& Name) const {
  int i = IndexOfName(Name);
  if (i < 0) return {};
  std::string s = Get(i);
  // The item found always contains the separator, so find cannot return npos here. Everything
  // after the first separator is the value: "a=1=2" gives "1=2".
  return s.substr(s.find(FNameValueSeparator) + 1);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
  int i = IndexOfName(Name);
  // A non-empty value replaces the first item with that name or is appended. An empty value
  // deletes that first item. Later items with the same name stay untouched.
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
  // A negative index gives an empty value without touching the list.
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
    // With no index the value is appended with an empty name, as "=Value".
    Add(FNameValueSeparator + Value);
    return;
  }
  // An item without a separator is all name: it keeps its text.
  std::string s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  // For "abc=1" and the value 2 this gives "abc=2".
  Put(Index, (p == std::string::npos ? s : s.substr(0, p)) + FNameValueSeparator + Value);
}

std::string TStrings::Text() const {
  std::string out;
  // Each item, the last one included, is followed by the line break. ["a","b"] with "\r\n" gives
  // "a\r\nb\r\n", and an empty list gives an empty string.
  for (int i = 0, n = GetCount(); i < n; ++i) {
    out += Get(i);
    out += FLineBreak;
  }
  return out;
}

std::vector<std::string> TStrings::SplitText(std::string_view Value) const {
  std::vector<std::string> lines;
  // When the line break is empty or one of the three usual ones, CR, LF and CRLF all end a line,
  // whichever one is set. Any other line break is matched only exactly.
  bool standard = FLineBreak.empty() || FLineBreak == "\r\n" || FLineBreak == "\n" || FLineBreak == "\r";
  size_t start = 0;
  // A final break adds no empty line. "a\nb\n" gives ["a","b"], "a\n\nb" gives ["a","","b"], and
  // empty text gives no lines.
  while (start < Value.size()) {
    if (standard) {
      size_t end = Value.find_first_of("\r\n", start);
      if (end == std::string_view::npos) {
        lines.emplace_back(Value.substr(start));
        break;
      }
      lines.emplace_back(Value.substr(start, end - start));
      // CRLF is taken as one break, a lone CR or LF as one. In "a\r\nb" the next line starts at 3.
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
  // A single empty item is written as two quote characters. Otherwise the empty output would read
  // back as an empty list.
  if (n == 1 && Get(0).empty()) return std::string(2, Quote);
  std::string out;
  for (int i = 0; i < n; ++i) {
    std::string s = Get(i);
    // An item is quoted when it holds the quote, the delimiter or, in non-strict mode, any blank.
    // Empty items are left bare: ["a",""] gives "a,", which the trailing-delimiter rule reads back
    // as two items.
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
  // Blanks around items are skipped only in non-strict mode.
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
      // An unclosed quote takes the rest of the text. Text right after a closing quote starts a
      // new item, so "a"b gives ["a","b"].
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

// Always uses a comma, double quotes and non-strict splitting, whatever the list's own settings
// are.
std::string TStrings::CommaText() const { return DelimitedWith(',', '"', false); }

void TStrings::SetCommaText(std::string_view Value) { ReplaceAll(SplitDelimited(Value, ',', '"', false)); }

void TStrings::ReplaceAll(std::vector<std::string> Items) {
  WithUpdate(*this, [&] {
    // Clear and every Add run inside one update.
    Clear();
    for (auto& s : Items) Add(s);
  });
}

void TStrings::BeginUpdate() {
  // SetUpdateState is called only when the count goes from 0 to 1 and back to 0, so nested
  // brackets make one pair of calls.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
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
  // By default an item is replaced by deleting it and inserting the new text with its old object,
  // all inside one update.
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
  // Writes exactly the Text form: no byte-order mark, and a line break after every item.
  Stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::LoadFromFile(const std::string& FileName) {
  // Other writers are shut out while the file is read. The stream is closed when it goes out of
  // scope.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}


}  // namespace vcl
