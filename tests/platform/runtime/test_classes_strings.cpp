// String lists: sorting and duplicates, text forms, name=value items, change events, objects,
// assignment and loading.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vcl/classes.h"

using namespace vcl;

namespace {

using Items = std::vector<std::string>;

// Copies the items through Count and operator[] only, so it works for any TStrings, including
// TPlainStrings.
Items ItemsOf(const TStrings& list) {
  Items out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// Adds the items one by one with Add, so on a sorted list each goes through sorted insertion and
// the duplicate rules.
void Fill(TStrings& list, const Items& items) {
  for (auto& s : items) list.Add(s);
}

// The smallest TStrings there is: only the primitives, so everything else runs on the shared
// defaults that controls' item lists rely on.
class TPlainStrings : public TStrings {
 public:
  // Index may equal Count to append. Anything outside 0..Count goes to IndexError before the
  // vector is touched.
  void Insert(int Index, const std::string& S) override {
    if (Index < 0 || Index > Count()) IndexError(Index);
    FItems.insert(FItems.begin() + Index, S);
  }
  void Delete(int Index) override {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
  }
  void Clear() override { FItems.clear(); }

 protected:
  // Bounds-checked read used by the shared TStrings defaults for indexing.
  std::string Get(int Index) const override {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)];
  }
  // Narrows the vector size to int, the type TStrings counts in.
  int GetCount() const override { return static_cast<int>(FItems.size()); }

 private:
  // Valid indexes run from 0 to Count-1. Unlike Insert, Count itself is rejected.
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
  }
  std::vector<std::string> FItems;
};

// Counts the live instances, to see that owned objects are freed exactly once.
struct TCounted : TObject {
  // The constructor increments and the destructor decrements, so zero after a list is gone means
  // every owned object was freed once. A double free would drive the count negative.
  static inline int Live = 0;
  TCounted() { ++Live; }
  ~TCounted() override { --Live; }
};

template <class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

}  // namespace

TEST(StringList, SortedAddFollowsCaseAndDuplicateRules) {
  struct Case {
    bool caseSensitive;
    TDuplicates duplicates;
    Items added;
    Items expected;  // empty: the last Add fails
  };
  // Case-insensitive with dupIgnore drops "a" as a copy of "A" and keeps the first. Case-sensitive
  // order is byte order, so capitals come before small letters. With dupAccept, equal items go
  // after the ones already present, keeping their order of arrival. With dupError, adding "A"
  // after "a" fails.
  const Case cases[] = {
      {false, dupIgnore, {"b", "A", "a", "C"}, {"A", "b", "C"}},
      {true, dupIgnore, {"b", "A", "a", "C"}, {"A", "C", "a", "b"}},
      {false, dupAccept, {"b", "a", "A", "B", "a"}, {"a", "A", "a", "b", "B"}},
      {true, dupAccept, {"x", "x"}, {"x", "x"}},
      {false, dupError, {"b", "a", "A"}, {}},
      // Letters beyond ASCII fold too; order is by code point after folding, not by locale.
      {false, dupIgnore, {"\xC3\x84rger", "\xC3\xA4rger", "Zebra", "\xD0\x96\xD1\x83\xD0\xBA", "\xD0\xB6\xD1\x83\xD0\xBA"},
       {"Zebra", "\xC3\x84rger", "\xD0\x96\xD1\x83\xD0\xBA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added.size());
    TStringList list;
    list.SetCaseSensitive(c.caseSensitive);
    list.SetDuplicates(c.duplicates);
    list.SetSorted(true);
    // An empty expectation means all but the last item go in, and the last Add must throw and
    // leave the list as it was.
    if (c.expected.empty()) {
      Items before(c.added.begin(), c.added.end() - 1);
      Fill(list, before);
      Items kept = ItemsOf(list);
      EXPECT_EQ(ErrorOf([&] { list.Add(c.added.back()); }), "String list does not allow duplicates");
      EXPECT_EQ(ItemsOf(list), kept);
      continue;
    }
    Fill(list, c.added);
    EXPECT_EQ(ItemsOf(list), c.expected);
  }
}

TEST(StringList, FindAndIndexOf) {
  TStringList list;
  list.SetSorted(true);
  Fill(list, {"delta", "alpha", "charlie"});
  int index = -1;
  // On a sorted list Find is a case-insensitive binary search that reports the index of the match.
  EXPECT_TRUE(list.Find("CHARLIE", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.Find("bravo", index));
  // On a miss the index is where the string would be inserted, here before "charlie".
  EXPECT_EQ(index, 1);  // where it would go
  EXPECT_FALSE(list.Find("zulu", index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.IndexOf("Delta"), 2);
  // Add on a sorted list returns the position it chose, the same as the earlier insertion point.
  EXPECT_EQ(list.Add("bravo"), 1);

  list.SetCaseSensitive(true);
  // After switching to case-sensitive, "Delta" no longer matches "delta".
  EXPECT_EQ(list.IndexOf("Delta"), -1);

  TStringList plain;
  Fill(plain, {"b", "a", "B"});
  // On an unsorted list IndexOf scans from the front and ignores case, so "b" at index 0 matches
  // "B".
  EXPECT_EQ(plain.IndexOf("B"), 0);  // first match, without regard to case
  EXPECT_FALSE(plain.Find("c", index));
  EXPECT_EQ(index, 3);
}

TEST(StringList, SortedListRefusesPositionalChangesAndStaysIntact) {
  TStringList list;
  list.SetSorted(true);
  Fill(list, {"c", "a", "b"});
  const std::string sortedError = "Operation not allowed on sorted list";
  EXPECT_EQ(ErrorOf([&] { list.Insert(0, "z"); }), sortedError);
  EXPECT_EQ(ErrorOf([&] { list.SetStrings(0, "z"); }), sortedError);
  EXPECT_EQ(ErrorOf([&] { list.Exchange(0, 2); }), sortedError);
  EXPECT_EQ(ErrorOf([&] { list.Move(0, 2); }), sortedError);
  EXPECT_EQ(ItemsOf(list), (Items{"a", "b", "c"}));
  // Delete needs no position of its own, so it is still allowed on a sorted list.
  list.Delete(1);
  EXPECT_EQ(ItemsOf(list), (Items{"a", "c"}));
}

TEST(StringList, IndexErrorsNameTheIndex) {
  TStringList list;
  Fill(list, {"a", "b", "c"});
  struct Case {
    std::function<void()> call;
    int index;
  };
  // Each call must throw EListError naming the bad index. For Move(0, 3) that is the target, and
  // for Exchange(0, 9) it is the second argument.
  const Case cases[] = {
      {[&] { list.Strings(-1); }, -1},      {[&] { list.Strings(3); }, 3},
      {[&] { list.SetStrings(3, "x"); }, 3}, {[&] { list.Objects(7); }, 7},
      {[&] { list.SetObjects(-2, nullptr); }, -2}, {[&] { list.Delete(3); }, 3},
      {[&] { list.Insert(4, "x"); }, 4},    {[&] { list.Exchange(0, 9); }, 9},
      {[&] { list.Move(5, 0); }, 5},        {[&] { list.Move(0, 3); }, 3},
      {[&] { list.Names(3); }, 3},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only if the call did not throw.
      ADD_FAILURE() << c.index;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(c.index) + ")");
    }
  }
  EXPECT_EQ(ItemsOf(list), (Items{"a", "b", "c"}));
  list.Insert(3, "d");  // inserting at the end is allowed
  EXPECT_EQ(list[3], "d");
}

TEST(Strings, TextSplitsAtAnyLineBreak) {
  struct Case {
    const char* text;
    Items lines;
  };
  // CR, LF and CR LF each end one line. A final break adds no empty item. "\n\r" counts as two
  // breaks, while "\r\r\n" is a CR followed by a CR LF, so both give an empty line between a and
  // b.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r\n\r\nx", {"", "", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(ItemsOf(list), c.lines);
    // The same text must split the same way through the shared TStrings default used by
    // TPlainStrings.
    TPlainStrings plain;
    plain.SetText(c.text);
    EXPECT_EQ(ItemsOf(plain), c.lines);
  }
  std::string withNul("a\0b\nc", 5);
  TStringList list;
  // A zero byte inside the text stays part of its item.
  list.SetText(withNul);
  EXPECT_EQ(ItemsOf(list), (Items{std::string("a\0b", 3), "c"}));
}

TEST(Strings, TextJoinsWithTheLineBreakAfterEachItem) {
  TStringList list;
  EXPECT_EQ(list.Text(), "");
  Fill(list, {"a", "", "b"});
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
  list.SetLineBreak("\n");
  EXPECT_EQ(list.Text(), "a\n\nb\n");
  list.SetLineBreak("|");
  EXPECT_EQ(list.Text(), "a||b|");
  list.SetText("x|y|");
  EXPECT_EQ(ItemsOf(list), (Items{"x", "y"}));
  list.SetText("x\r\ny");  // with a break of its own, CR and LF are ordinary characters
  EXPECT_EQ(ItemsOf(list), (Items{"x\r\ny"}));
}

TEST(Strings, CommaTextQuotesWhatNeedsItAndReadsItBack) {
  struct Case {
    Items items;
    const char* text;
  };
  // Items with a space, comma, tab or quote are quoted, with inner quotes doubled. A single empty
  // item needs "" to be told apart from no items, but two empty items are just ",". A leading "="
  // and non-ASCII bytes need no quotes.
  const Case cases[] = {
      {{}, ""},
      {{"a", "b"}, "a,b"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{""}, "\"\""},
      {{"", ""}, ","},
      {{"a", ""}, "a,"},
      {{"", "a"}, ",a"},
      {{"x,y", "tab\there"}, "\"x,y\",\"tab\there\""},
      {{"\xC3\xA4\xC3\xB6", "=1"}, "\xC3\xA4\xC3\xB6,=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    Fill(list, c.items);
    EXPECT_EQ(list.CommaText(), c.text);
    TStringList back;
    back.SetCommaText(c.text);
    EXPECT_EQ(ItemsOf(back), c.items);
  }
}

TEST(Strings, DelimitedTextParsing) {
  struct Case {
    char delimiter;
    bool strict;
    const char* text;
    Items items;
  };
  // Without strict mode, spaces also separate items and surrounding spaces are trimmed. Text right
  // after a closing quote starts a new item, and an unclosed quote takes the rest. In strict mode
  // only the delimiter splits, spaces are kept, and a trailing delimiter adds an empty item.
  const Case cases[] = {
      {',', false, "a b", {"a", "b"}},
      {',', false, "  a , b  ", {"a", "b"}},
      {',', false, "\"a\"b,c", {"a", "b", "c"}},
      {',', false, "\"open", {"open"}},
      {';', true, " a b;c ", {" a b", "c "}},
      {';', true, "a;\"b;c\";", {"a", "b;c", ""}},
      {'|', false, "x|\"y z\"", {"x", "y z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetDelimiter(c.delimiter);
    list.SetStrictDelimiter(c.strict);
    list.SetDelimitedText(c.text);
    EXPECT_EQ(ItemsOf(list), c.items);
  }
  TStringList strict;
  strict.SetDelimiter(';');
  strict.SetStrictDelimiter(true);
  Fill(strict, {"a b", "c;d", "e"});
  // In strict mode only the item containing the delimiter needs quotes.
  EXPECT_EQ(strict.DelimitedText(), "a b;\"c;d\";e");
  EXPECT_EQ(strict.CommaText(), "\"a b\",c;d,e");  // CommaText keeps its own rules
}

TEST(Strings, NameValueItems) {
  TStringList list;
  list.AddPair("Width", "10");
  list.Add("plain");
  list.Add("=orphan");
  list.AddPair("Height", "20");
  // Names match without regard to case.
  EXPECT_EQ(list.Values("width"), "10");
  EXPECT_EQ(list.Values("Depth"), "");
  EXPECT_EQ(list.IndexOfName("HEIGHT"), 3);
  EXPECT_EQ(list.IndexOfName("plain"), -1);
  EXPECT_EQ(list.Names(0), "Width");
  // An item with no separator has an empty name, and "plain" is not found as a name.
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.ValueFromIndex(1), "");
  EXPECT_EQ(list.ValueFromIndex(2), "orphan");
  // A negative index returns "" instead of throwing.
  EXPECT_EQ(list.ValueFromIndex(-1), "");

  list.SetValues("height", "25");
  list.SetValues("Depth", "5");
  list.SetValues("Width", "");
  // Setting an existing name rewrites the item with the name as given, here "height". An unknown
  // name is appended. An empty value removes the item, here Width.
  EXPECT_EQ(ItemsOf(list), (Items{"plain", "=orphan", "height=25", "Depth=5"}));
  list.SetValueFromIndex(0, "x");  // an item without separator is all name
  EXPECT_EQ(list[0], "plain=x");
  list.SetValueFromIndex(3, "6");
  EXPECT_EQ(list[3], "Depth=6");

  TStringList colons;
  colons.SetNameValueSeparator(':');
  colons.SetCommaText("a:1,b:2=3");
  // Only the first separator splits, so "2=3" is the whole value.
  EXPECT_EQ(colons.Values("B"), "2=3");
}

TEST(StringList, SetValuesOnSortedListRepositionsAndKeepsTheObject) {
  TStringList list;
  list.SetSorted(true);
  TObject marker;
  list.AddObject("b=1", &marker);
  list.Add("b=5");
  list.Add("c=3");
  // The first "b" item, "b=1", becomes "b=9" and is re-sorted after "b=5", taking its object along
  // to index 1.
  list.SetValues("b", "9");
  EXPECT_EQ(ItemsOf(list), (Items{"b=5", "b=9", "c=3"}));
  EXPECT_EQ(list.Objects(1), &marker);
}

TEST(StringList, ChangeEventsOncePerChangeAndOncePerUpdate) {
  TStringList list;
  std::string log;
  list.SetOnChanging([&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    log += "<";
  });
  list.SetOnChange([&](TObject*) { log += ">"; });

  list.Add("a");
  // One Add fires OnChanging, then OnChange, once each.
  EXPECT_EQ(log, "<>");
  log.clear();
  list.BeginUpdate();
  list.Add("b");
  list.BeginUpdate();
  list.Delete(0);
  list.EndUpdate();
  // Inside nested updates only the first change fires OnChanging. OnChange waits for the outermost
  // EndUpdate.
  EXPECT_EQ(log, "<");
  list.EndUpdate();
  EXPECT_EQ(log, "<>");
  list.EndUpdate();  // unmatched: harmless
  EXPECT_EQ(log, "<>");

  log.clear();
  list.SetText("x\ny\nz");
  list.SetCommaText("p,q");
  // Replacing all items by text or comma text counts as one change each.
  EXPECT_EQ(log, "<><>");

  log.clear();
  list.SetSorted(true);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add("P"), EStringListError);
  EXPECT_THROW(list.SetCommaText("u,v,U"), EStringListError);
  // Turning on sorting re-sorts and fires one pair. SetDuplicates fires nothing, and both failed
  // calls leave p and q as they were.
  EXPECT_EQ(log, "<>");  // only the sort; failed calls change nothing and announce nothing
  EXPECT_EQ(ItemsOf(list), (Items{"p", "q"}));
}

TEST(StringList, OwnedObjectsAreFreedOnceEach) {
  {
    // true makes the list own its objects and free them.
    TStringList list(true);
    for (const char* s : {"a", "b", "c", "d"}) list.AddObject(s, new TCounted);
    EXPECT_EQ(TCounted::Live, 4);
    list.Delete(0);
    EXPECT_EQ(TCounted::Live, 3);
    // Replacing an owned object frees the old one, so the count stays 3.
    list.SetObjects(0, new TCounted);  // replaces and frees the old one
    EXPECT_EQ(TCounted::Live, 3);
    list.SetObjects(0, list.Objects(0));  // the same object stays
    EXPECT_EQ(TCounted::Live, 3);
    // Reordering keeps the objects without freeing any.
    list.Exchange(0, 2);
    list.Move(2, 0);
    EXPECT_EQ(TCounted::Live, 3);
    // Replacing the text frees all three objects, and Clear frees the two added later. The list's
    // destructor frees the last one.
    list.SetText("fresh");
    EXPECT_EQ(TCounted::Live, 0);
    list.AddObject("e", new TCounted);
    list.AddObject("f", new TCounted);
    list.Clear();
    EXPECT_EQ(TCounted::Live, 0);
    list.AddObject("g", new TCounted);
  }
  EXPECT_EQ(TCounted::Live, 0);

  TCounted kept;
  {
    TStringList borrowing;
    borrowing.AddObject("k", &kept);
    borrowing.Delete(0);
    borrowing.AddObject("k", &kept);
  }
  // A list that does not own its objects frees nothing, so the one remaining instance is kept
  // itself.
  EXPECT_EQ(TCounted::Live, 1);
}

TEST(StringList, MoveExchangeAndAddStrings) {
  TStringList list;
  Fill(list, {"a", "b", "c", "d"});
  TObject tag;
  list.SetObjects(0, &tag);
  // Move removes "a" and inserts it at 2, and the object travels with it.
  list.Move(0, 2);
  EXPECT_EQ(ItemsOf(list), (Items{"b", "c", "a", "d"}));
  EXPECT_EQ(list.IndexOfObject(&tag), 2);
  list.Move(3, 0);
  EXPECT_EQ(ItemsOf(list), (Items{"d", "b", "c", "a"}));
  list.Exchange(0, 3);
  EXPECT_EQ(ItemsOf(list), (Items{"a", "b", "c", "d"}));
  EXPECT_EQ(list.Objects(0), &tag);

  // Adding the list to itself copies the four items present at the start, objects included.
  list.AddStrings(&list);
  EXPECT_EQ(list.Count(), 8);
  EXPECT_EQ(list.Objects(4), &tag);
  list.AddStrings(Items{"x", "y"});
  EXPECT_EQ(list[9], "y");

  TStringList sorted;
  sorted.SetSorted(true);
  sorted.SetDuplicates(dupError);
  Fill(sorted, {"m", "b"});
  // "B" duplicates "b" ignoring case, so the whole batch is refused and even "c" stays out.
  EXPECT_THROW(sorted.AddStrings(Items{"c", "B"}), EStringListError);
  EXPECT_EQ(ItemsOf(sorted), (Items{"b", "m"}));
  sorted.AddStrings(Items{"z", "a", "n"});
  EXPECT_EQ(ItemsOf(sorted), (Items{"a", "b", "m", "n", "z"}));
}

TEST(StringList, SortIsStableAndCustomSortSurvivesABadComparison) {
  TStringList list;
  Fill(list, {"pear", "Fig", "apple", "fig", "kiwi", "Apple"});
  list.Sort();
  // Sort ignores case and is stable. "apple" came before "Apple", and "Fig" before "fig", in the
  // original order.
  EXPECT_EQ(ItemsOf(list), (Items{"apple", "Apple", "Fig", "fig", "kiwi", "pear"}));
  list.CustomSort([](TStringList* l, int a, int b) {
    return static_cast<int>(l->Strings(a).size()) - static_cast<int>(l->Strings(b).size());
  });
  // Sorting by length also keeps that order among items of equal length.
  EXPECT_EQ(ItemsOf(list), (Items{"Fig", "fig", "kiwi", "pear", "apple", "Apple"}));

  // A comparison that answers at random must still leave a permutation of the items.
  Items many;
  for (int i = 0; i < 300; ++i) many.push_back(std::to_string(i));
  TStringList big;
  Fill(big, many);
  // A fixed seed makes the random answers repeat from run to run.
  std::mt19937 rng(12345);
  big.CustomSort([&](TStringList*, int, int) { return static_cast<int>(rng() % 3) - 1; });
  Items after = ItemsOf(big);
  // Sorting both copies checks that no item was lost or duplicated, whatever order resulted.
  std::sort(after.begin(), after.end());
  Items expected = many;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected);
}

TEST(StringList, SortedAndCaseSensitiveSwitchesResort) {
  TStringList list;
  Fill(list, {"b", "B", "a", "A"});
  list.SetSorted(true);
  // Turning on sorting sorts the existing items, ignoring case.
  EXPECT_EQ(ItemsOf(list), (Items{"a", "A", "b", "B"}));
  list.SetCaseSensitive(true);
  // Turning on case sensitivity re-sorts by byte order, which puts capitals first.
  EXPECT_EQ(ItemsOf(list), (Items{"A", "B", "a", "b"}));
  list.CustomSort([](TStringList*, int a, int b) { return b - a; });  // sorted: no effect
  EXPECT_EQ(ItemsOf(list), (Items{"A", "B", "a", "b"}));
}

TEST(StringList, AssignCopiesItemsObjectsAndSettings) {
  TStringList source;
  source.SetCaseSensitive(true);
  source.SetDuplicates(dupAccept);
  source.SetSorted(true);
  source.SetDelimiter(';');
  TObject tag;
  source.AddObject("b", &tag);
  source.Add("B");
  source.Add("b");

  TStringList copy;
  copy.Add("old");
  // Assign replaces "old" and copies the items, objects, sorted state, case rule, duplicate rule
  // and delimiter.
  copy.Assign(&source);
  EXPECT_TRUE(copy.Equals(&source));
  EXPECT_TRUE(copy.Sorted());
  EXPECT_TRUE(copy.CaseSensitive());
  EXPECT_EQ(copy.Duplicates(), dupAccept);
  EXPECT_EQ(copy.Delimiter(), ';');
  EXPECT_EQ(copy.Objects(copy.IndexOfObject(&tag)), &tag);

  // From a list of another kind the items go in by the target's own rules.
  TPlainStrings plain;
  plain.SetText("q\np\nQ");
  TStringList target;
  target.SetSorted(true);
  target.Assign(&plain);
  // The sorted target ignores case and drops "Q" as a copy of "q".
  EXPECT_EQ(ItemsOf(target), (Items{"p", "q"}));
  target.SetDuplicates(dupError);
  target.Add("r");
  // With dupError the repeated "Q" fails the whole Assign, and the target keeps p, q and r.
  EXPECT_THROW(target.Assign(&plain), EStringListError);
  EXPECT_EQ(ItemsOf(target), (Items{"p", "q", "r"}));

  plain.Assign(&source);
  // The plain list takes the items in the source's order, as they are.
  EXPECT_EQ(ItemsOf(plain), (Items{"B", "b", "b"}));
  EXPECT_FALSE(plain.Equals(&target));
}

TEST(Strings, SharedDefaultsWorkOnAMinimalList) {
  TPlainStrings list;
  list.SetCommaText("one,two,three");
  list.SetStrings(1, "TWO");
  list.Exchange(0, 2);
  list.Move(0, 1);
  // one,two,three becomes one,TWO,three, then three,TWO,one after Exchange, then TWO,three,one
  // after Move.
  EXPECT_EQ(ItemsOf(list), (Items{"TWO", "three", "one"}));
  EXPECT_EQ(list.IndexOf("two"), 0);
  EXPECT_EQ(list.Text(), "TWO\r\nthree\r\none\r\n");
  // A target past the end fails, and the count check shows that Move lost no item along the way.
  EXPECT_THROW(list.Move(0, 5), EListError);
  EXPECT_EQ(list.Count(), 3);  // nothing was lost on the way
  list.SetValues("k", "v");
  EXPECT_EQ(list.Values("K"), "v");
}

TEST(Strings, LoadFromStreamDecodesAndStartsAtThePosition) {
  struct Case {
    std::string bytes;
    Items lines;
  };
  // A leading byte-order mark selects how the rest is decoded, and the items come out as UTF-8. An
  // invalid sequence becomes the replacement character shown, and input without a mark is taken as
  // it is.
  const Case cases[] = {
      {"\xEF\xBB\xBFz\xC3\xA4hl\r\nzwei", {"z\xC3\xA4hl", "zwei"}},
      {std::string("\xFF\xFE" "a\0\xE4\0\n\0=\xD8\0\xDC", 12), {"a\xC3\xA4", "\xF0\x9F\x90\x80"}},
      {std::string("\xFE\xFF\0a\0\n\xD8\0", 8), {"a", "\xEF\xBF\xBD"}},
      {"plain\n", {"plain"}},
  };
  for (const Case& c : cases) {
    TStringStream stream(c.bytes);
    TStringList list;
    list.LoadFromStream(&stream);
    EXPECT_EQ(ItemsOf(list), c.lines);
  }

  TStringStream stream("skip|a\nb");
  // Loading starts at the stream's position, so "skip|" is never read.
  stream.SetPosition(5);
  TStringList list;
  list.LoadFromStream(&stream);
  EXPECT_EQ(ItemsOf(list), (Items{"a", "b"}));

  TStringStream out;
  list.SaveToStream(&out);
  // Saving writes CR LF after each line, the last one included.
  EXPECT_EQ(out.DataString(), "a\r\nb\r\n");
}
