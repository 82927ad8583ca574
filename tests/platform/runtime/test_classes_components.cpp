// Components: ownership and destruction order, notifications, names, state flags, class names and
// assignment errors.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "vcl/classes.h"

using namespace vcl;

namespace {

// What a probe heard about whom, by address: the one heard of may be gone by the time a test looks.
using THeard = std::vector<std::pair<TOperation, uintptr_t>>;
uintptr_t Addr(const TComponent* c) { return reinterpret_cast<uintptr_t>(c); }

// Writes its destruction into a shared journal (with whether it was already marked csDestroying),
// keeps what it hears about other components (it asks for its family's news unless told not to),
// and drops its reference when told. (A component
// announced while it is being constructed, or heard of while it is being destroyed, is only a
// TComponent at that moment.)
class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::string id, std::vector<std::string>& journal, bool family = true)
      : TComponent(owner), FId(std::move(id)), FJournal(journal) {
    SetFamilyNotifications(family);
  }
  ~TProbe() override {
    FJournal.push_back("free " + FId + (ComponentState().Contains(csDestroying) ? "" : " (unmarked)"));
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (AComponent != this) {
      Heard.emplace_back(Operation, Addr(AComponent));
      FJournal.push_back(FId + (Operation == opInsert ? " heard insert" : " heard remove"));
    }
    if (Operation == opRemove && AComponent == Ref) Ref = nullptr;
    TComponent::Notification(AComponent, Operation);
  }
  void Loaded() override {
    TComponent::Loaded();
    ++LoadedCalls;
  }

  TComponent* Ref = nullptr;
  THeard Heard;
  int LoadedCalls = 0;

 private:
  std::string FId;
  std::vector<std::string>& FJournal;
};

}  // namespace

namespace orvtest {
class TNumLab : public TComponent {
  using TComponent::TComponent;
};
}  // namespace orvtest

TEST(Component, OwnerFreesWhatItOwnsOnceLastCreatedFirst) {
  std::vector<std::string> journal;
  auto* form = new TProbe(nullptr, "form", journal);
  new TProbe(form, "a", journal);
  auto* b = new TProbe(form, "b", journal);
  new TProbe(b, "b1", journal);
  new TProbe(b, "b2", journal);
  new TProbe(form, "c", journal);
  ASSERT_EQ(form->ComponentCount(), 3);
  EXPECT_EQ(b->Owner(), form);
  journal.clear();

  delete form;
  // An owned component is marked before any of its destructors runs; one deleted directly is not.
  EXPECT_EQ(journal, (std::vector<std::string>{"free form (unmarked)", "free c", "free b",
                                                              "free b2", "free b1", "free a"}));
}

TEST(Component, DeletedChildLeavesItsOwnerAndSiblingsHearOfIt) {
  std::vector<std::string> journal;
  TProbe form(nullptr, "form", journal);
  auto* a = new TProbe(&form, "a", journal);
  auto* b = new TProbe(&form, "b", journal);
  auto* c = new TProbe(&form, "c", journal);
  const uintptr_t bAddr = Addr(b);
  for (TProbe* p : {&form, a, c}) p->Heard.clear();
  journal.clear();

  delete b;
  ASSERT_EQ(form.ComponentCount(), 2);
  EXPECT_EQ(form.Components(0), a);
  EXPECT_EQ(form.Components(1), c);
  EXPECT_EQ(c->ComponentIndex(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"free b (unmarked)", "form heard remove", "c heard remove",
                                               "a heard remove"}));
  for (TProbe* p : {&form, a, c}) EXPECT_EQ(p->Heard, (THeard{{opRemove, bAddr}}));
  // The form going out of scope now frees a and c once each (the sanitizer build checks this).
}

TEST(Component, NewComponentIsAnnouncedToTheOwnersFamily) {
  std::vector<std::string> journal;
  TProbe form(nullptr, "form", journal);
  auto* a = new TProbe(&form, "a", journal);
  form.Heard.clear();
  auto* b = new TProbe(&form, "b", journal);
  const uintptr_t bAddr = Addr(b);
  EXPECT_EQ(form.Heard, (THeard{{opInsert, bAddr}}));
  EXPECT_EQ(a->Heard, (THeard{{opInsert, bAddr}}));
  EXPECT_TRUE(b->Heard.empty());
}

// Family news reach only the components that asked; a free-notification partner that did not ask
// still hears of its partner's end, once.
TEST(Component, OnlyComponentsThatAskHearOfTheirFamily) {
  std::vector<std::string> journal;
  TProbe form(nullptr, "form", journal);
  auto* asked = new TProbe(&form, "asked", journal);
  auto* quiet = new TProbe(&form, "quiet", journal, false);
  auto* inner = new TProbe(asked, "inner", journal);  // asked's own listener hears what asked hears
  auto* b = new TProbe(&form, "b", journal);
  const uintptr_t bAddr = Addr(b);
  // (asked owns inner, so it hears of it as its owner.)
  EXPECT_EQ(asked->Heard, (THeard{{opInsert, Addr(quiet)}, {opInsert, Addr(inner)}, {opInsert, bAddr}}));
  EXPECT_EQ(inner->Heard, (THeard{{opInsert, bAddr}}));
  EXPECT_TRUE(quiet->Heard.empty());

  quiet->Ref = b;
  b->FreeNotification(quiet);
  asked->Ref = b;
  b->FreeNotification(asked);
  for (TProbe* p : {asked, quiet, inner}) p->Heard.clear();
  delete b;
  for (TProbe* p : {asked, quiet, inner}) EXPECT_EQ(p->Heard, (THeard{{opRemove, bAddr}}));
  EXPECT_EQ(quiet->Ref, nullptr);
  EXPECT_EQ(asked->Ref, nullptr);

  asked->SetFamilyNotifications(false);
  asked->Heard.clear();
  inner->Heard.clear();
  new TProbe(&form, "c", journal);
  EXPECT_TRUE(asked->Heard.empty());
  EXPECT_TRUE(inner->Heard.empty());
}

TEST(Component, InsertMovesRemoveReleases) {
  std::vector<std::string> journal;
  TProbe one(nullptr, "one", journal);
  TProbe two(nullptr, "two", journal);
  auto* x = new TProbe(&one, "x", journal);
  x->SetName("Edit1");

  two.InsertComponent(x);
  EXPECT_EQ(x->Owner(), &two);
  EXPECT_EQ(one.ComponentCount(), 0);
  EXPECT_EQ(two.FindComponent("edit1"), x);
  EXPECT_EQ(one.FindComponent("edit1"), nullptr);

  two.RemoveComponent(x);
  EXPECT_EQ(x->Owner(), nullptr);
  EXPECT_EQ(x->ComponentIndex(), -1);
  EXPECT_EQ(two.ComponentCount(), 0);
  two.RemoveComponent(x);  // not owned: nothing happens
  delete x;
}

TEST(Component, InsertRefusesCyclesAndTakenNamesWithoutChange) {
  std::vector<std::string> journal;
  TProbe top(nullptr, "top", journal);
  auto* mid = new TProbe(&top, "mid", journal);
  auto* leaf = new TProbe(mid, "leaf", journal);
  EXPECT_THROW(leaf->InsertComponent(&top), EComponentError);
  EXPECT_THROW(mid->InsertComponent(mid), EComponentError);
  EXPECT_EQ(top.Owner(), nullptr);
  EXPECT_EQ(mid->Owner(), &top);

  auto* other = new TProbe(&top, "other", journal);
  other->SetName("Leaf");
  leaf->SetName("leaf");
  try {
    top.InsertComponent(leaf);
    FAIL() << "taken name accepted";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named leaf already exists");
  }
  EXPECT_EQ(leaf->Owner(), mid);
  EXPECT_EQ(mid->ComponentCount(), 1);
  EXPECT_EQ(top.ComponentCount(), 2);
}

TEST(Component, FreeNotificationAcrossOwners) {
  std::vector<std::string> journal;
  auto* form1 = new TProbe(nullptr, "form1", journal);
  auto* form2 = new TProbe(nullptr, "form2", journal);
  auto* a = new TProbe(form1, "a", journal);
  auto* b = new TProbe(form2, "b", journal);
  const uintptr_t bAddr = Addr(b);
  a->Ref = b;
  b->FreeNotification(a);
  EXPECT_TRUE(a->ComponentState().Contains(csFreeNotification));

  delete b;
  EXPECT_EQ(a->Ref, nullptr);
  EXPECT_EQ(a->Heard, (THeard{{opRemove, bAddr}}));

  // The link is mutual: freeing the referring side first tells the other, and afterwards the
  // other's destruction must not reach the freed one.
  auto* c = new TProbe(form2, "c", journal);
  a->Ref = c;
  c->FreeNotification(a);
  c->Ref = a;
  const uintptr_t aAddr = Addr(a);
  delete a;
  EXPECT_EQ(c->Ref, nullptr);
  EXPECT_EQ(c->Heard, (THeard{{opRemove, aAddr}}));
  delete form2;

  // A cut link stays silent.
  auto* d = new TProbe(form1, "d", journal);
  auto* e = new TProbe(nullptr, "e", journal);
  e->FreeNotification(d);
  e->RemoveFreeNotification(d);
  EXPECT_FALSE(d->ComponentState().Contains(csFreeNotification));
  delete e;
  EXPECT_TRUE(d->Heard.empty());
  delete form1;
}

TEST(Component, FreeNotificationBetweenSiblingsArrivesOnce) {
  std::vector<std::string> journal;
  {
    TProbe form(nullptr, "form", journal);
    auto* a = new TProbe(&form, "a", journal);
    auto* b = new TProbe(&form, "b", journal);
    a->Ref = b;
    b->FreeNotification(a);
    a->Heard.clear();
    const uintptr_t bAddr = Addr(b);
    delete b;
    EXPECT_EQ(a->Heard, (THeard{{opRemove, bAddr}}));
    EXPECT_EQ(a->Ref, nullptr);
  }
  {
    // The owner frees b (created last) first; a, still alive, hears of it once.
    TProbe form(nullptr, "form", journal);
    auto* a = new TProbe(&form, "a", journal);
    auto* b = new TProbe(&form, "b", journal);
    a->Ref = b;
    b->FreeNotification(a);
    journal.clear();
    form.DestroyComponents();
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"free b", "a heard remove", "free a"}));
  }
}

TEST(Component, NameRules) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {{"Button1", true}, {"_x", true},   {"a_b9", true},  {"", true},
                        {"1abc", false},   {"a b", false}, {"a.b", false},  {"-", false},
                        {"\xC3\xA4", false}, {"x-y", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComponent comp(nullptr);
    comp.SetName("Old");
    if (c.valid) {
      comp.SetName(c.name);
      EXPECT_EQ(comp.Name(), c.name);
    } else {
      try {
        comp.SetName(c.name);
        ADD_FAILURE() << "accepted";
      } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), std::string("'") + c.name + "' is not a valid component name");
      }
      EXPECT_EQ(comp.Name(), "Old");
    }
  }
}

TEST(Component, NamesAreUniqueWithinAnOwnerRegardlessOfCase) {
  TComponent form(nullptr);
  auto* edit = new TComponent(&form);
  auto* other = new TComponent(&form);
  edit->SetName("Edit1");
  try {
    other->SetName("EDIT1");
    FAIL() << "duplicate accepted";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named EDIT1 already exists");
  }
  EXPECT_EQ(other->Name(), "");
  edit->SetName("EDIT1");  // a change of case of one's own name is no clash
  EXPECT_EQ(form.FindComponent("edit1"), edit);
  EXPECT_EQ(form.FindComponent(""), nullptr);
  EXPECT_EQ(form.FindComponent("Edit2"), nullptr);
  other->SetName("Edit2");
  EXPECT_EQ(form.FindComponent("EDIT2"), other);
  // A freed name is free again; a deleted component is no longer found.
  edit->SetName("Renamed");
  EXPECT_EQ(form.FindComponent("Edit1"), nullptr);
  other->SetName("Edit1");
  EXPECT_EQ(form.FindComponent("edit1"), other);
  delete other;
  EXPECT_EQ(form.FindComponent("Edit1"), nullptr);
  EXPECT_EQ(form.FindComponent("renamed"), edit);

  // The same name under another owner, or without owner, is fine.
  TComponent form2(nullptr);
  auto* twin = new TComponent(&form2);
  twin->SetName("Edit1");
  TComponent loose(nullptr);
  loose.SetName("Edit1");
  EXPECT_EQ(twin->Name(), "Edit1");
}

TEST(Component, IndexesAndErrors) {
  TComponent form(nullptr);
  std::vector<TComponent*> kids;
  for (int i = 0; i < 4; ++i) kids.push_back(new TComponent(&form));
  kids[0]->SetComponentIndex(2);
  EXPECT_EQ(form.Components(2), kids[0]);
  EXPECT_EQ(form.Components(0), kids[1]);
  kids[3]->SetComponentIndex(-5);  // clamped
  EXPECT_EQ(kids[3]->ComponentIndex(), 0);
  kids[3]->SetComponentIndex(99);
  EXPECT_EQ(kids[3]->ComponentIndex(), 3);

  for (int bad : {-1, 4}) {
    try {
      form.Components(bad);
      ADD_FAILURE() << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
}

TEST(Component, DesigningAndLoadingFlags) {
  std::vector<std::string> journal;
  TProbe form(nullptr, "form", journal);
  auto* early = new TProbe(&form, "early", journal);
  form.SetDesigning(true);
  auto* late = new TProbe(&form, "late", journal);
  EXPECT_TRUE(early->ComponentState().Contains(csDesigning));
  EXPECT_TRUE(late->ComponentState().Contains(csDesigning));
  form.SetDesigning(false, false);
  EXPECT_FALSE(form.ComponentState().Contains(csDesigning));
  EXPECT_TRUE(late->ComponentState().Contains(csDesigning));

  late->SetLoading(true);
  late->SetReading(true);
  EXPECT_EQ(late->ComponentState() * TComponentState({csLoading, csReading}),
            TComponentState({csLoading, csReading}));
  late->SetReading(false);
  late->Loaded();
  EXPECT_EQ(late->LoadedCalls, 1);
  EXPECT_FALSE(late->ComponentState().Contains(csLoading));
  EXPECT_FALSE(late->ComponentState().Contains(csReading));
}

TEST(Object, ClassNameIsTheUnqualifiedDynamicClass) {
  std::vector<std::string> journal;
  TComponent comp(nullptr);
  TStringList list;
  TProbe probe(nullptr, "p", journal);
  orvtest::TNumLab lab(nullptr);
  const TObject* asObject = &lab;
  EXPECT_EQ(comp.ClassName(), "TComponent");
  EXPECT_EQ(list.ClassName(), "TStringList");
  EXPECT_EQ(probe.ClassName(), "TProbe");
  EXPECT_EQ(asObject->ClassName(), "TNumLab");
  EXPECT_EQ(lab.GetNamePath(), "");
  EXPECT_EQ(list.GetNamePath(), "TStringList");
}

namespace {

class TColorPair : public TPersistent {
 public:
  int Fore = 0;
  int Back = 0;

 protected:
  // Knows how to put itself into a string list, so a list can assign from it.
  void AssignTo(TPersistent* Dest) override {
    if (auto* list = dynamic_cast<TStrings*>(Dest)) {
      list->Clear();
      list->AddPair("Fore", std::to_string(Fore));
      list->AddPair("Back", std::to_string(Back));
      return;
    }
    TPersistent::AssignTo(Dest);
  }
};

class TOther : public TPersistent {};

}  // namespace

TEST(Persistent, AssignGoesThroughAssignToOrFailsWithBothClassNames) {
  TColorPair pair;
  pair.Fore = 3;
  pair.Back = 7;
  TStringList list;
  list.Assign(&pair);
  EXPECT_EQ(list.CommaText(), "Fore=3,Back=7");

  struct Case {
    TPersistent* dest;
    TPersistent* source;
    const char* message;
  };
  TOther other;
  TComponent comp(nullptr);
  const Case cases[] = {
      {&other, &pair, "Cannot assign a TColorPair to a TOther"},
      {&pair, &other, "Cannot assign a TOther to a TColorPair"},
      {&list, &comp, "Cannot assign a TComponent to a TStringList"},
      {&comp, nullptr, "Cannot assign a nil to a TComponent"},
  };
  for (const Case& c : cases) {
    try {
      c.dest->Assign(c.source);
      ADD_FAILURE() << c.message;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  EXPECT_EQ(list.Count(), 2);  // the failed assignment left it alone
}

TEST(Set, IncludeExcludeAndOperators) {
  TComponentState s{csLoading, csDesigning};
  EXPECT_TRUE(s.Contains(csLoading));
  EXPECT_FALSE(s.Contains(csReading));
  s.Include(csReading).Exclude(csLoading);
  EXPECT_EQ(s, (TComponentState{csReading, csDesigning}));
  EXPECT_EQ(s + TComponentState{csWriting}, (TComponentState{csReading, csDesigning, csWriting}));
  EXPECT_EQ(s - TComponentState{csReading}, TComponentState{csDesigning});
  EXPECT_EQ(s * TComponentState({csDesigning, csAncestor}), TComponentState{csDesigning});
  EXPECT_TRUE((s - s).Empty());
}
