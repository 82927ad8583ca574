// The object model and its containers: objects, persistent objects, components that own and name
// each other, string lists and byte streams.
//
// Sections: exceptions; TSet; TObject and TPersistent; TComponent; TStrings and TStringList;
// TStream, TMemoryStream, TStringStream and TFileStream.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Exceptions of this unit. Reading past the end of a stream raises EReadError (declared with the
// runtime's exceptions); the others are here.

class EStreamError : public Exception { using Exception::Exception; };
class EFileStreamError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EFileStreamError { using EFileStreamError::EFileStreamError; };
class EFOpenError : public EFileStreamError { using EFileStreamError::EFileStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };
class EComponentError : public Exception { using Exception::Exception; };
// Raised by string lists; an EListError, so callers may catch either.
class EStringListError : public EListError { using EListError::EListError; };

// ---------------------------------------------------------------------------------------------
// A set of the values of a plain enumeration whose values lie in 0..63, as the VCL's set types.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E e : Items) Include(e);
  }

  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  constexpr TSet& Include(E Item) {
    FBits |= Bit(Item);
    return *this;
  }
  constexpr TSet& Exclude(E Item) {
    FBits &= ~Bit(Item);
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet s;
    s.FBits = Bits;
    return s;
  }

  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
  friend constexpr bool operator==(TSet a, TSet b) = default;

 private:
  static constexpr uint64_t Bit(E Item) {
    auto n = static_cast<unsigned>(Item);
    return n < 64 ? uint64_t{1} << n : 0;
  }
  uint64_t FBits = 0;
};

// ---------------------------------------------------------------------------------------------
// The root of the class tree. Objects have identity: they are neither copied nor moved, and are
// passed by pointer.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The unqualified name of the object's dynamic class ("TStringList", "TNumLab"), read from the
  // type information, so no class declares its own.
  std::string ClassName() const;
};

// The unqualified name of a class from its type information, as ClassName gives it for an instance.
std::string ClassNameOf(const std::type_info& Type);

using TNotifyEvent = std::function<void(TObject* Sender)>;

// An object whose settings can be copied from another object.
class TPersistent : public TObject {
 public:
  // Copies Source's settings into this object. The default asks Source to do it (Source's
  // AssignTo); a class that knows how to read certain sources overrides Assign and passes the
  // rest on to its inherited Assign.
  virtual void Assign(TPersistent* Source);
  // The name that identifies the object in messages: the class name by default.
  virtual std::string GetNamePath() const;

 protected:
  // Copies this object's settings into Dest. The default raises EConvertError "Cannot assign a X to
  // a Y", X being this class (or "nil") and Y the destination's class.
  virtual void AssignTo(TPersistent* Dest);
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

// ---------------------------------------------------------------------------------------------
// Components: ownership, names, notifications and the state flags streaming and design tools set.
//
// Ownership. `new TX(owner)` puts the component into owner's list (InsertComponent). An owner
// frees what it owns when it is destroyed (or on DestroyComponents), the last created first. A
// component may be deleted directly at any time: it leaves its owner's list. InsertComponent moves
// a component from a former owner; RemoveComponent releases it without freeing it.
//
// Notification. InsertComponent and RemoveComponent call the owner's Notification with opInsert or
// opRemove. The owner's default Notification passes it on only to the owned components that asked
// for their family's news with SetFamilyNotifications(true) (and they to theirs), so adding the
// n-th component costs the same as adding the first, however many siblings it has. A component
// that keeps a pointer to another calls `other->FreeNotification(this)` and then learns by
// Notification(other, opRemove) when `other` is destroyed, whoever owns either of them; the link is
// mutual and RemoveFreeNotification cuts it. Each interested component hears of a destruction once.
//
// Names. An owner finds its components by name through a hash of the case-folded names, so
// FindComponent, renaming and inserting do not walk the list.
//
// Destruction. ~TComponent marks the component and everything it owns csDestroying (Destroying),
// tells its free-notification partners, frees what it owns, then leaves its owner. An owner marks
// each component csDestroying before deleting it, so the component's own destructors see the flag;
// a destructor that must see it also when its object is deleted directly calls Destroying() first.

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
  csLoading,           // being read from a form file; Loaded clears it
  csReading,           // its properties are being read
  csWriting,           // its properties are being written
  csDestroying,        // being destroyed
  csDesigning,         // being designed (set only by a test or a tool)
  csAncestor,
  csUpdating,          // between Updating and Updated
  csFixups,
  csFreeNotification,  // has free-notification partners
  csInline,
  csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // The I-th component this one owns, in creation order; EListError when I is out of range.
  TComponent* Components(int Index) const;
  // The position in the owner's list, or -1 without owner. Setting moves the component within
  // its owner's list, clamped to the list.
  int ComponentIndex() const;
  void SetComponentIndex(int Value);

  const std::string& Name() const { return FName; }
  // A name is empty or an identifier (a letter or "_", then letters, digits and "_"), unique among
  // the owner's components regardless of case. Raises EComponentError "'x' is not a valid component
  // name" or "A component named X already exists" and keeps the old name.
  virtual void SetName(const std::string& NewName);
  std::string GetNamePath() const override { return FName; }

  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }
  // csDesigning on this component and, unless told otherwise, on all it owns (and on components
  // inserted later).
  void SetDesigning(bool Value, bool SetChildren = true);
  // csLoading, csReading and csWriting, set by the form reader and writer around their work.
  void SetLoading(bool Value) { SetState(csLoading, Value); }
  void SetReading(bool Value) { SetState(csReading, Value); }
  void SetWriting(bool Value) { SetState(csWriting, Value); }
  // Called once the form reader has set every property of the whole form: clears csLoading.
  // Components that finish their set-up after streaming override it and call the inherited one.
  virtual void Loaded();
  virtual void Updating() { SetState(csUpdating, true); }
  virtual void Updated() { SetState(csUpdating, false); }

  // The owned component with this name, compared without regard to case; nullptr when none.
  TComponent* FindComponent(std::string_view AName) const;
  // Takes AComponent into this component's list, out of its former owner's. Raises
  // EComponentError when its name is taken here or when the move would make a component own
  // itself; nothing changes then.
  void InsertComponent(TComponent* AComponent);
  // Releases AComponent (which then has no owner) without freeing it; nothing when this
  // component does not own it.
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component, the last one first.
  void DestroyComponents();
  // Marks this component and all it owns csDestroying.
  void Destroying();

  // Ask to hear Notification(AComponent, opRemove) when AComponent is destroyed (and tell
  // AComponent likewise about this one).
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  // Whether this component hears of every component joining or leaving its owner (off by default:
  // a component that keeps pointers asks with FreeNotification for just those).
  bool FamilyNotifications() const { return FFamilyNotifications; }
  void SetFamilyNotifications(bool Value);
  // Hears that AComponent joined (opInsert) or leaves (opRemove) the owner's family, or that a
  // free-notification partner is being destroyed. Overrides drop their pointers to AComponent on
  // opRemove and call the inherited Notification, which passes it on to the owned components that
  // asked for family notifications.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // Streaming hooks: a component that lives inside another one besides its owner (a control in its
  // parent) answers HasParent, GetParentComponent and SetParentComponent; GetChildren lists the
  // components the form writer writes inside this one, Root being the component written.
  using TGetChildProc = std::function<void(TComponent* Child)>;
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) { (void)Value; }
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root) { (void)Proc, (void)Root; }

 protected:
  // Checks that AComponent may be called NewName among the components this one owns.
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);
  // Stores the new name once it has been checked.
  virtual void ChangeName(const std::string& NewName) { FName = NewName; }

 private:
  void SetState(TComponentStateItem Item, bool Value);
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  bool HearsFromOwner(const TComponent* Partner) const;
  void IndexName(TComponent* AComponent);
  void UnindexName(TComponent* AComponent, std::string_view Name);

  TComponent* FOwner = nullptr;
  std::string FName;
  intptr_t FTag = 0;
  TComponentState FComponentState;
  bool FFamilyNotifications = false;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  // Owned components that hear the family's notifications, in the order they asked.
  std::vector<TComponent*> FFamilyListeners;
  // Owned components by case-folded name (named ones only).
  std::unordered_map<std::string, TComponent*> FNameIndex;
};

// ---------------------------------------------------------------------------------------------
// String lists.
//
// TStrings is the interface every list of strings shares (a string list, a list box's items, a
// memo's lines). A descendant supplies Get, GetCount, Insert, Delete and Clear (and GetObject and
// PutObject when it stores objects); everything else is built on them and may be overridden for
// speed.
//
// Text forms. Text joins the items with LineBreak ("\r\n" by default, the Windows line break the
// components' texts and files use) after each item, so a non-empty list's Text ends with a line
// break. SetText splits at CR, LF and CR LF (or at LineBreak when it is set to anything else); a
// final line break does not start another item, and an empty text gives no items. A NUL byte is an
// ordinary character. DelimitedText joins with Delimiter and quotes (with QuoteChar, doubling it
// inside) every item holding a blank or control character, the quote or the delimiter (with
// StrictDelimiter: only the quote or the delimiter); a list of one empty item reads as "".
// CommaText is DelimitedText with ",", '"' and StrictDelimiter false.
//
// Files. LoadFromStream and LoadFromFile read UTF-8 (a UTF-8 byte-order mark is skipped; a UTF-16
// text with its byte-order mark is converted); SaveToStream and SaveToFile write Text as UTF-8
// without a mark.
//
// Comparison. Without CaseSensitive (the default), strings compare by their letters folded to
// lower case (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic) and then by code point; with it,
// by code point (UTF-8 byte order). There is no locale collation.

class TStream;

class TStrings : public TPersistent {
 public:
  int Count() const { return GetCount(); }
  std::string Strings(int Index) const { return Get(Index); }
  void SetStrings(int Index, const std::string& S) { Put(Index, S); }
  std::string operator[](int Index) const { return Get(Index); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

  // Add returns the index the item got (in a sorted list, where it was placed).
  virtual int Add(const std::string& S);
  virtual int AddObject(const std::string& S, TObject* AObject);
  void Append(const std::string& S) { Add(S); }
  // Adds "Name=Value" (with the list's separator).
  int AddPair(const std::string& Name, const std::string& Value, TObject* AObject = nullptr);
  virtual void AddStrings(const TStrings* Strings);
  void AddStrings(const std::vector<std::string>& Strings);
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void InsertObject(int Index, const std::string& S, TObject* AObject);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);
  // -1 when absent.
  virtual int IndexOf(const std::string& S) const;
  virtual int IndexOfName(const std::string& Name) const;
  virtual int IndexOfObject(const TObject* AObject) const;
  // Same count and the same strings, compared exactly.
  bool Equals(const TStrings* Strings) const;
  // From any TStrings: its items and objects, separators, quote, delimiter and line break.
  void Assign(TPersistent* Source) override;

  // "Name=Value" items. Names(i) is the part before the first separator ("" without one);
  // ValueFromIndex(i) the part after it ("" without one, and for a negative index).
  std::string Names(int Index) const;
  std::string Values(const std::string& Name) const;
  // Sets Name's value, adding the item when missing; an empty Value deletes the item.
  virtual void SetValues(const std::string& Name, const std::string& Value);
  std::string ValueFromIndex(int Index) const;
  // Sets the value of item Index (a negative index adds "=Value"); an empty Value deletes the
  // item. An item without separator keeps its whole text as the name.
  void SetValueFromIndex(int Index, const std::string& Value);
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }

  virtual std::string Text() const;
  virtual void SetText(std::string_view Value);
  std::string CommaText() const;
  void SetCommaText(std::string_view Value);
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view Value);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char Value) { FDelimiter = Value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char Value) { FQuoteChar = Value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
  const std::string& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const std::string& Value) { FLineBreak = Value; }

  // Changes between BeginUpdate and the matching EndUpdate are announced once.
  void BeginUpdate();
  void EndUpdate();

  // Reads from the stream's position to its end and replaces the items.
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToStream(TStream* Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 protected:
  virtual std::string Get(int Index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int Index) const;
  virtual void Put(int Index, const std::string& S);
  virtual void PutObject(int Index, TObject* AObject);
  // Called with true when the first BeginUpdate begins and with false when the last EndUpdate ends.
  virtual void SetUpdateState(bool Updating);
  // <0, 0 or >0; the default compares without regard to case.
  virtual int CompareStrings(std::string_view S1, std::string_view S2) const;
  int UpdateCount() const { return FUpdateCount; }
  // Replaces all items by Items (without objects) as one change. SetText, SetCommaText,
  // SetDelimitedText and the loaders end here; the default clears and adds inside
  // BeginUpdate/EndUpdate.
  virtual void ReplaceAll(std::vector<std::string> Items);
  [[noreturn]] static void IndexError(int Index);
  // Copies the separators, quote, delimiter and line break of Source.
  void AssignOptions(const TStrings& Source);

 private:
  std::vector<std::string> SplitText(std::string_view Value) const;
  std::vector<std::string> SplitDelimited(std::string_view Value, char Delimiter, char Quote,
                                          bool Strict) const;
  std::string DelimitedWith(char Delimiter, char Quote, bool Strict) const;

  int FUpdateCount = 0;
  char FNameValueSeparator = '=';
  char FDelimiter = ',';
  char FQuoteChar = '"';
  bool FStrictDelimiter = false;
  std::string FLineBreak = "\r\n";
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// <0 when item Index1 goes before item Index2, 0 when they are equal, >0 otherwise.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

// A list of strings, each with an associated object.
//
// Errors: an index out of range raises EStringListError (an EListError) "List index out of bounds
// (N)"; Insert, SetStrings, Exchange and Move on a sorted list raise "Operation not allowed on sorted
// list"; adding an item that is already there raises "String list does not allow duplicates" when
// the list is sorted and Duplicates is dupError. A failing call leaves the list as it was.
//
// Sorted lists keep their order on Add (an equal item goes after those already there), find items
// by binary search and apply Duplicates (which has no effect on an unsorted list). Sort and
// CustomSort are stable. OnChanging and OnChange are raised around every change, when assigned and
// outside BeginUpdate/EndUpdate (which raise them once each). With OwnsObjects the list deletes the
// objects of items it deletes or replaces, and all of them when it is destroyed; a list that owns
// its objects must not share them with another owning list.
class TStringList : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
  ~TStringList() override;

  int Add(const std::string& S) override;
  int AddObject(const std::string& S, TObject* AObject) override;
  using TStrings::AddStrings;
  void AddStrings(const TStrings* Strings) override;
  void Insert(int Index, const std::string& S) override;
  void InsertObject(int Index, const std::string& S, TObject* AObject) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;
  void Move(int CurIndex, int NewIndex) override;
  int IndexOf(const std::string& S) const override;
  // From another TStringList also its Sorted, Duplicates and CaseSensitive settings (the items
  // are then taken as they are); from other string lists the items go in by this list's rules.
  void Assign(TPersistent* Source) override;
  void SetValues(const std::string& Name, const std::string& Value) override;

  // True when S is present; Index is then its first position, otherwise where it would go (in an
  // unsorted list, which is searched from the start: Count).
  virtual bool Find(const std::string& S, int& Index) const;
  // Both do nothing on a sorted list, which is in order already.
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

 protected:
  std::string Get(int Index) const override;
  int GetCount() const override { return static_cast<int>(FList.size()); }
  TObject* GetObject(int Index) const override;
  void Put(int Index, const std::string& S) override;
  void PutObject(int Index, TObject* AObject) override;
  void SetUpdateState(bool Updating) override;
  int CompareStrings(std::string_view S1, std::string_view S2) const override;
  void ReplaceAll(std::vector<std::string> Items) override;
  virtual void Changing();
  virtual void Changed();

 private:
  struct TStringItem {
    std::string FString;
    TObject* FObject = nullptr;
  };
  void CheckIndex(int Index) const;
  void CheckUnsorted() const;
  int LowerBound(std::string_view S) const;
  int UpperBound(std::string_view S) const;
  void InsertItem(int Index, const std::string& S, TObject* AObject);
  // Existing followed by Added, in this list's order and under its duplicate rule.
  std::vector<TStringItem> Combine(std::vector<TStringItem> Existing,
                                   std::vector<TStringItem> Added) const;
  // Makes Items the content in one change; frees the objects of the old items that are gone.
  void ReplaceItems(std::vector<TStringItem> Items);
  void FreeDropped(const std::vector<TStringItem>& Old);
  void SortItems();

  std::vector<TStringItem> FList;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

// ---------------------------------------------------------------------------------------------
// Streams of bytes.
//
// Positions and counts are 64-bit. A position may lie past the end: reading there gives nothing and
// writing there first fills the gap with zeros. Seeking before the start raises EStreamError and
// leaves the position alone. Read and Write return how much they moved (0 on failure); ReadBuffer
// and WriteBuffer move all or raise EReadError "Stream read error" or EWriteError "Stream write
// error". Loaders allocate what their source reports at most 16 MiB ahead of the bytes that
// actually arrive, so a source that claims more than it holds cannot make them allocate much.

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// File modes: one access mode (fmCreate creates or empties the file and opens it for reading and
// writing) combined with a share mode, which is accepted and ignored.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
 public:
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  // The new position.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source's position, or with Count <= 0 all of Source from its start.
  // Returns the count copied; raises EReadError when Source runs out first.
  int64_t CopyFrom(TStream* Source, int64_t Count);

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Value) { Seek(Value, soBeginning); }
  virtual int64_t Size();
  // Keeps the position unless it would lie past the new end, where it moves to the end. The
  // default raises EStreamError: a plain stream cannot change its size.
  virtual void SetSize(int64_t NewSize);

 protected:
  // The position Origin + Offset would give, checked; EStreamError before the start.
  static int64_t SeekTarget(int64_t Offset, TSeekOrigin Origin, int64_t Current, int64_t End);
};

// A stream in memory.
class TMemoryStream : public TStream {
 public:
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  // Raises EStreamError "Out of memory while expanding memory stream" when memory runs out.
  void SetSize(int64_t NewSize) override;

  // The bytes, Size() of them; valid until the size changes.
  void* Memory() { return FData.data(); }
  const void* Memory() const { return FData.data(); }
  // Empties the stream and releases its memory.
  void Clear();
  // Replaces the content with all of Stream (read from its start); the position becomes 0. On
  // failure the content stays as it was.
  void LoadFromStream(TStream* Stream);
  // Writes the whole content to Stream.
  void SaveToStream(TStream* Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 protected:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// A memory stream whose bytes are seen as a string.
class TStringStream : public TMemoryStream {
 public:
  explicit TStringStream(std::string_view AString = {});
  std::string DataString() const;
  // Up to Count bytes from the position.
  std::string ReadString(int64_t Count);
  void WriteString(std::string_view AString);
};

// A file opened by its Windows path. Raises EFCreateError "Cannot create file "X". <reason>" or
// EFOpenError "Cannot open file "X". <reason>"; a path the drive mapping refuses reads as a file
// that is not there. Only regular files open.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& AFileName, uint16_t Mode);
  ~TFileStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override;
  // Raises EStreamError when the file cannot be resized.
  void SetSize(int64_t NewSize) override;

  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  int FHandle = -1;
};

}  // namespace vcl
