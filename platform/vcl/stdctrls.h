// Standard controls: single-line edits, memos, labels, combo boxes and push buttons.
//
// Sections: shared types; TCustomEdit / TEdit; TCustomMemo / TMemo; TCustomLabel / TLabel;
// TCustomComboBox / TComboBox; TButtonControl / TButton.
//
// Text is UTF-8. Every position or length the edit controls expose (SelStart, SelLength, CaretPos,
// MaxLength) counts characters, that is code points, never bytes; a line break "\r\n" counts as two,
// as on Windows. A byte that is not part of a well-formed UTF-8 sequence counts as one character.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vcl/controls.h"
#include "vcl/look.h"

namespace vcl {

class TDropDownList;

// ---------------------------------------------------------------------------------------------
// Shared types

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
// Scoped because ssHorizontal also names a TShiftStateItem.
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

enum TOwnerDrawStateItem {
  odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive,
  odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;


// ---------------------------------------------------------------------------------------------
// A single-line edit; with the memo's settings also the multi-line editor (TCustomMemo). It paints
// itself, so it derives from TCustomControl (whose canvas the platform keeps bound to it).
//
// Look (this library's choice): the frame is the windowed control's own (BorderStyle bsSingle, the
// default: a sunken two-pixel 3-D edge with Ctl3D, one clWindowFrame line without). Inside it the
// background is Color and the text is Font.Color, 2 pixels from the left; a single line sits 2 pixels
// below the top (less when the edit is too low for that), memo lines start 1 pixel below it. A
// disabled edit keeps its Color and writes clGrayText. The selection is clHighlight with
// clHighlightText while focused; unfocused it is hidden when HideSelection is set, else shown on
// clBtnFace in the normal text colour. The caret is a one-pixel line of the text colour, the height
// of a text line, drawn only while focused. It blinks every 500 ms through a window timer on a
// hidden window of the edit, and rests (shown) once 5 s pass without input, so an idle application
// has no timer running. Without a timer it simply stays shown.
//
// AutoSize (single-line only) makes the height the font's text height + 4 + the frame.
//
// Keys (after OnKeyDown / OnKeyPress, which may take the key by zeroing it):
//
//   key                      action                                   Shift
//   Left, Right              one character; a selection collapses      extends the selection
//                            to its left or right end instead
//   Ctrl+Left, Ctrl+Right    to the start of the previous / next word  extends
//   Up, Down                 single-line: as Left, Right; memo: one   extends
//                            line up or down at the same x
//   PgUp, PgDn (memo)        one page of lines                         extends
//   Home, End                start / end of the line                   extends
//   Ctrl+Home, Ctrl+End      start / end of the text                   extends
//   Backspace (char 8)       the selection, else the character before
//   Ctrl+Backspace           back to the start of the previous word
//   Delete                   the selection, else the character after;  Shift+Delete cuts
//   Ctrl+Delete              on to the start of the next word
//   Ctrl+A (char 1)          selects all
//   Ctrl+C, Ctrl+Insert      copies (not with a PasswordChar)
//   Ctrl+X, Shift+Delete     cuts (not with a PasswordChar)
//   Ctrl+V, Shift+Insert     pastes
//   Ctrl+Z (char 26)         undoes the last change (a run of typing is one change); again redoes
//   other characters < 32    ignored (Enter and Tab: see TCustomMemo)
//
// A word is a run of characters other than blanks, tabs and line breaks.
//
// Mouse: a press places the caret at the nearest character boundary (Shift+press extends the
// selection); dragging selects; a double click selects the word (or the run of blanks) under the
// pointer. A press gives the edit the focus. AutoSelect (single-line edits) selects everything when
// the edit gains the focus other than by a mouse press (by Tab, or SetFocus by the program).
//
// Text. Typing, pasting, cutting and deleting are refused while ReadOnly. MaxLength (0: no limit)
// limits what the user types or pastes: a paste is cut to what fits. The program's SetText and
// SetSelText are never cut, as on Windows. CharCase converts typed and pasted text and text set by
// the program (ANSI letters). Text pasted into a single-line edit keeps only what comes before its
// first line break. SetText puts the caret at the start, empties the selection, clears Modified
// and the undo; any change by the user sets Modified.
//
// Change runs after every change of the text, made by the user or by the program (SetText,
// SetSelText, Clear, Lines); it sends CM_CHANGED and raises OnChange. Inside it, SelStart and the
// text already show the change.
class TCustomEdit : public TCustomControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // In characters; 0 means no limit; a negative value counts as 0.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  // The character shown in place of each character of the text; 0 shows the text.
  char32_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char32_t Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);

  // The selection runs from SelStart for SelLength characters. SetSelStart places the caret there
  // and empties the selection; SetSelLength selects from SelStart (a negative length selects
  // backwards, the caret at the far end). Values are clamped to the text.
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  std::string SelText() const;
  // Replaces the selection by Value and puts the caret after it.
  void SetSelText(const std::string& Value);
  // The caret: X the character within its line, Y the line (0 in a single-line edit; a wrapped
  // memo counts the lines as shown). SetCaretPos clamps both and empties the selection.
  TPoint CaretPos() const;
  void SetCaretPos(TPoint Value);
  void SelectAll();
  void ClearSelection();
  void Clear();
  // The length of the text in characters.
  int GetTextLen() const;

  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  bool CanUndo() const { return FUndo.Valid; }
  void Undo();
  void ClearUndo() { FUndo = {}; }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  void SetBorderStyle(TBorderStyle Value) override;
  void Dispatch(TMessage& Message) override;

 protected:
  // Runs after every change of the text (see the class comment).
  virtual void Change();

  void Paint() override;
  void Loaded() override;
  void Resize() override;
  void DoEnter() override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  void WMKeyDown(TWMKey& Message) override;
  void WMChar(TWMKey& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMCancelMode(TWMNoParams& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMCtl3DChanged(TMessage& Message) override;

  // The editing action of a key (the table above); true when the key did something. The combo box
  // hands the keys of its edit part to these.
  bool EditKey(WORD Key, TShiftState Shift);
  bool EditChar(char32_t Ch);

  // Memo settings, set by TCustomMemo.
  bool FMultiLine = false;
  bool FWordWrap = false;
  bool FWantReturns = true;
  bool FWantTabs = false;

  // The layout: the text split into the lines shown (the whole text in a single-line edit), in
  // byte offsets. Start..End is the line's text, Next the start of the following line (after a
  // line break, or equal to End where a long line wraps).
  struct TEditLine {
    int Start = 0;
    int End = 0;
    int Next = 0;
  };
  const std::vector<TEditLine>& Layout();
  int LineOfPos(int Pos);
  // The area text is drawn in, client coordinates (the memo leaves out its scroll bars).
  virtual TRect TextArea() const;
  // Lines of text that fit the text area (at least 1).
  int VisibleLineCount();
  int LineHeight();
  // The first line shown (memo) and the horizontal scroll in pixels.
  int TopLine() const { return FTopLine; }
  void SetTopLine(int Value);
  int ScrollX() const { return FScrollX; }
  void SetScrollX(int Value);
  // The widest line in pixels (measures every line).
  int MaxLineWidth();
  // Hook for the memo's scroll bars: painted after the text, pressed before any caret handling.
  virtual void PaintExtras() {}
  virtual bool ExtrasMouseDown(TPoint P) {
    (void)P;
    return false;
  }
  virtual bool ExtrasMouseMove(TPoint P) {
    (void)P;
    return false;
  }
  virtual void ExtrasMouseUp() {}
  // The layout depends on something that changed (wrapping, the text area): lay out again, keep
  // the scroll in range and the caret in view, repaint.
  void LayoutChanged();
  // Replaces the whole text as Lines does: the caret stays where it was (clamped), Modified and
  // the undo are kept, Change runs.
  void ReplaceAllText(const std::string& Value);

  // Character steps in byte offsets: the next and previous character boundary.
  static int NextCharPos(std::string_view S, int Pos);
  static int PrevCharPos(std::string_view S, int Pos);
  static int CharCount(std::string_view S, int From, int To);
  // The byte offset of character Index (clamped to the text).
  static int BytePos(std::string_view S, int Index);
  int TextVersion() const { return FTextVersion; }

 private:
  enum TTextSource { tsProgram, tsUser, tsLines };
  enum TUndoKind { ukOther, ukTyping };
  struct TUndoState {
    bool Valid = false;
    std::string Text;
    int Anchor = 0;
    int Caret = 0;
  };
  // Widths of one line: X[i] is the x of byte offset i from the line's start.
  struct TLineMeasure {
    std::string Text;
    std::vector<int> X;
  };

  // Text operations (byte offsets).
  void ReplaceRange(int From, int To, std::string Insert, TUndoKind Kind);
  void CommitText(std::string NewText, TTextSource Source);
  void DeleteSelectionOr(int From, int To);
  void InsertTyped(const std::string& Insert, TUndoKind Kind);
  std::string ApplyCharCase(std::string_view S) const;
  std::string FitToMaxLength(std::string Insert, int Removed) const;
  void MoveCaret(int Pos, bool Extend);
  void EndTypingRun() { FTypingRun = false; }
  int SelFrom() const { return std::min(FAnchor, FCaret); }
  int SelTo() const { return std::max(FAnchor, FCaret); }
  int ClampPos(int Pos) const;
  int WordLeft(int Pos) const;
  int WordRight(int Pos) const;
  void WordAt(int Pos, int& From, int& To) const;
  int LineHome(int Line);
  int LineEndKey(int Line);
  int VerticalMove(int Pos, int Lines);

  // Layout and measuring.
  void InvalidateLayout();
  void BuildLayout();
  const std::vector<int>& LineX(int Line);
  int Advance(char32_t Ch);
  int XOfPos(int Pos);
  int PosAtPoint(TPoint P);
  int PosInLine(int Line, int X);
  void EnsureCaretVisible();
  void ClampScroll();
  void AdjustHeight();
  void ResetMeasures();

  // Caret.
  void StartCaret();
  void StopCaret();
  void CaretWndProc(TMessage& Message);

  bool FAutoSelect = true;
  bool FAutoSize = true;
  TEditCharCase FCharCase = ecNormal;
  bool FHideSelection = true;
  int FMaxLength = 0;
  bool FModified = false;
  char32_t FPasswordChar = 0;
  bool FReadOnly = false;

  int FAnchor = 0;  // byte offsets; the selection lies between anchor and caret
  int FCaret = 0;
  int FGoalX = -1;  // x kept by vertical moves
  TTextSource FSource = tsProgram;
  bool FNormalizing = false;
  bool FTypingRun = false;
  TUndoState FUndo;
  int FTextVersion = 0;

  bool FLayoutValid = false;
  std::vector<TEditLine> FLines;
  std::vector<TLineMeasure> FMeasures;
  std::unordered_map<char32_t, int> FAdvances;
  int FLineHeight = -1;
  int FTopLine = 0;
  int FScrollX = 0;

  bool FSelecting = false;
  bool FMouseFocusing = false;
  bool FInExtras = false;

  HWND FCaretWnd = nullptr;
  bool FCaretTimer = false;
  bool FCaretShown = false;
  int FCaretIdleTicks = 0;

  TNotifyEvent FOnChange;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// A multi-line edit. Lines shows the text as a list of lines: Count leaves out an empty last line
// (so "a\r\n" has one line), Add appends a line ending with "\r\n", Strings/SetStrings read and
// replace one line, Text is the memo's text itself. A change through Lines runs Change, keeps the
// caret where it was (clamped) and Modified as it was, and empties the undo. An index outside the
// lines raises EStringListError, as a string list does.
//
// Lines break at "\r\n", "\n" or "\r"; Enter types "\r\n". With WordWrap (the default) lines wider
// than the text area wrap after the last blank that fits, or inside a word longer than a line.
//
// Keys: Enter inserts a line break when WantReturns is set (the default); otherwise it is a dialog
// key and Ctrl+Enter inserts the break. Tab types a tab when WantTabs is set; otherwise it moves the
// focus. Escape is always a dialog key. Tabs advance to the next multiple of eight average character
// widths. The wheel scrolls three lines a notch without moving the caret.
//
// ScrollBars draws plain bars (TPlainScrollBar, see vcl/look.h) at the right and bottom: an arrow click
// scrolls a line (8 pixels horizontally), a click on the track a page, and the thumb can be dragged;
// there is no auto-repeat while a button is held.
class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  TStrings* Lines() const;
  void SetLines(TStrings* Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);

 protected:
  TRect TextArea() const override;
  void PaintExtras() override;
  bool ExtrasMouseDown(TPoint P) override;
  bool ExtrasMouseMove(TPoint P) override;
  void ExtrasMouseUp() override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void CNKeyDown(TWMKey& Message) override;

 private:
  class TMemoStrings;
  friend class TMemoStrings;

  bool HasVScroll() const;
  bool HasHScroll() const;
  bool HasBar(TScrollBarKind Kind) const;
  TPlainScrollBar Bar(TScrollBarKind Kind);
  void ApplyBarPosition(const TPlainScrollBar& Bar, int Position);
  // Hard lines (between line breaks) as byte ranges, cached per text version.
  const std::vector<TEditLine>& HardLines();

  std::unique_ptr<TMemoStrings> FLinesList;
  TScrollStyle FScrollBars = TScrollStyle::ssNone;
  std::vector<TEditLine> FHardLines;
  int FHardVersion = -1;
  // A thumb being dragged: which bar, and where in the thumb it was taken.
  enum class TDragBar : uint8_t { None, Vertical, Horizontal };
  TDragBar FDragBar = TDragBar::None;
  int FDragOffset = 0;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// A label: a graphic control that writes its caption.
//
// Paint fills the client area with Color unless Transparent, then calls DoDrawText with the client
// rectangle moved down for Layout (tlCenter, tlBottom: by the height DoDrawText measures). DoDrawText
// formats GetLabelText with DrawText and the flags given, adding DT_NOPREFIX unless ShowAccelChar
// ("&x" underlines x, "&&" writes "&"); with DT_CALCRECT it only measures, setting Rect's right and
// bottom (an empty caption measures as one blank, so it keeps a line's height). Disabled text is
// engraved: a clBtnHighlight copy one pixel right and down, then the text in clBtnShadow.
//
// AutoSize (the default) resizes the label to its text whenever caption, font, WordWrap or
// ShowAccelChar change: with WordWrap the width stays and the height follows the wrapped text. The
// side given by Alignment stays in place (the left edge, the right edge or the centre).
//
// FocusControl: a CM_DIALOGCHAR for the label's accelerator character (ShowAccelChar set, the
// label enabled) gives that control the focus.
class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);
  ~TCustomLabel() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

  void Dispatch(TMessage& Message) override;

 protected:
  virtual std::string GetLabelText();
  virtual void DoDrawText(TRect& Rect, int Flags);
  void Paint() override;
  // Resizes the label to its text when AutoSize is on (see the class comment).
  virtual void AdjustBounds();
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  virtual void CMDialogChar(TWMKey& Message);

 private:
  // The DrawText flags of the label's settings (without DT_CALCRECT).
  int DrawFlags() const;

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  TTextLayout FLayout = tlTop;
  bool FTransparent = false;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// The character that follows the first single '&' of Caption (a "&&" pair stands for '&'), or 0.
char32_t AccelCharOf(std::string_view Caption);

// ---------------------------------------------------------------------------------------------
// A combo box: a field with a button that drops a list down.
//
// Styles: csDropDown holds an edit (everything of TCustomEdit, the text free) and the button;
// csDropDownList shows the selected item, and csOwnerDrawFixed and csOwnerDrawVariable do so by
// DrawItem. csSimple behaves as csDropDown (there is no always-open list); csOwnerDrawVariable asks
// MeasureItem for each item's height in the list and draws the field at ItemHeight.
//
// Geometry (this library's choice): the frame is the windowed control's (bsSingle, Ctl3D); inside
// it the button takes the right 17 pixels and the field the rest, less one pixel all round. The
// height is fixed at the field height + 8, where the field height is ItemHeight (0 means the font's
// text height, the default); setting Height is ignored.
//
// The drop-down list. Forms have no overlay surface, so the list is a borderless control (with a
// one-pixel clWindowFrame line of its own) placed on the combo box's form at the top of the z-order,
// below the combo box, or above it when it does not fit below; it never reaches outside the form's
// client area. It shows DropDownCount items (8) with a plain scroll bar when there are more. While
// it is open it holds the mouse capture, so a press outside it closes it (and does nothing else).
//
//   event (list open)                        action
//   pointer over an item                     highlights it
//   release over an item (also at the end    picks it: the list closes, then, when it differs from
//   of a press that opened the list)         ItemIndex, it becomes ItemIndex (below)
//   press outside the list                   closes the list, nothing picked
//   wheel                                    scrolls three items a notch
//   Up, Down, PgUp, PgDn, Home, End          move the highlight (the list scrolls to show it)
//   Enter, F4, Alt+Up, Alt+Down              pick the highlighted item and close
//   Escape                                   closes, nothing picked
//   a letter (list styles)                   highlights the next item beginning with the typed text
//   Tab                                      picks the highlighted item, closes, moves the focus on
//   focus lost                               closes, nothing picked
//
//   event (list closed)                      action
//   press on the button, or anywhere on a    opens the list (and the focus comes here)
//   list-style combo box
//   F4, Alt+Up, Alt+Down                     opens the list
//   Up, Down, PgUp, PgDn (and Home, End in   select the previous, next ... item at once (below)
//   the list styles)
//   a letter (list styles)                   selects the next item beginning with the typed text
//   wheel (focused)                          selects the next or previous item
//
// Typed search ignores case and collects the letters typed within one second of each other.
// Opening runs DropDown (OnDropDown) before the list shows; closing runs CloseUp (OnCloseUp) after it
// hides. An item picked or selected by the user sets ItemIndex and Text, then runs Click (OnClick)
// and Select (OnSelect when assigned, else Change). Typing in the edit of csDropDown runs Change;
// ItemIndex then follows the item equal to the text (ignoring case), or -1. The program's
// SetItemIndex and SetText run none of these. In the list styles SetText selects the item equal to
// the text (ignoring case) and Text becomes that item's own text; with no such item, none is
// selected and Text is empty.
//
// DrawItem draws an item on Canvas, which draws on the list (for list items) or on the combo box
// (for the field, with odComboBoxEdit). Before the call the canvas has the control's Font and a
// brush of Color, or clHighlight with clHighlightText for a selected item; after it a focused item
// gets a focus rectangle. The default DrawItem (no OnDrawItem) fills the rectangle and writes the
// item 2 pixels from its left. The field of an owner-drawn combo box with no item selected is only
// filled.
class TCustomComboBox : public TCustomControl {
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TStrings* Items() const;
  void SetItems(TStrings* Value);
  int ItemIndex() const { return FItemIndex; }
  // -1 selects nothing; other values outside the items are ignored.
  void SetItemIndex(int Value);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  int DropDownCount() const { return FDropDownCount; }
  // Values below 1 count as 1.
  void SetDropDownCount(int Value);
  // The height of an item; 0 (the default) stands for the font's text height.
  int ItemHeight() const;
  void SetItemHeight(int Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  // The edit of csDropDown: these forward to it (MaxLength also applies once the style changes).
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  std::string SelText() const;
  void SetSelText(const std::string& Value);
  void SelectAll();

  bool DroppedDown() const { return FDropped; }
  void SetDroppedDown(bool Value);
  // The item the open list highlights (-1 when closed or none).
  int ListHighlight() const;
  // The list's bounds in its form's client coordinates (empty while closed), and the rectangle of
  // item Index in the list's client coordinates.
  TRect ListBounds() const;
  TRect ListItemRect(int Index) const;
  // The field and the button, client coordinates.
  TRect FieldRect() const;
  TRect ButtonRect() const;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& OnSelect() const { return FOnSelect; }
  void SetOnSelect(TNotifyEvent Value) { FOnSelect = std::move(Value); }
  const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(TNotifyEvent Value) { FOnDropDown = std::move(Value); }
  const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(TNotifyEvent Value) { FOnCloseUp = std::move(Value); }
  const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent Value) { FOnDrawItem = std::move(Value); }
  const TMeasureItemEvent& OnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(TMeasureItemEvent Value) { FOnMeasureItem = std::move(Value); }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  virtual void DropDown();
  virtual void CloseUp();
  virtual void Change();
  virtual void Select();

  void Paint() override;
  void Loaded() override;
  void Resize() override;
  void DoEnter() override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMChar(TWMKey& Message) override;
  void CNKeyDown(TWMKey& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;

 private:
  class TComboItems;
  class TComboEdit;
  friend class TComboItems;
  friend class TComboEdit;

  bool IsListStyle() const { return FStyle != csDropDown && FStyle != csSimple; }
  bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  int FieldHeight() const;
  int ListItemHeight(int Index);
  void UpdateHeight();
  void UpdateEdit();
  void ItemsChanged(bool Cleared);
  void EditChanged();
  void SetEditText(const std::string& Value);
  // The user picked Index: ItemIndex, Text, Click, Select.
  void UserSelect(int Index);
  void OpenList();
  void CloseList(bool Pick);
  void CreateList();
  void PlaceList();
  bool ListKey(WORD Key, TShiftState Shift);
  bool ClosedKey(WORD Key, TShiftState Shift);
  int SearchItem(char32_t Ch, int From);
  void DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State, bool UseVirtual);
  void DefaultDrawItem(int Index, const TRect& Rect);
  TPoint ToList(TPoint ComboClient) const;

  std::unique_ptr<TComboItems> FItems;
  TComboEdit* FEdit = nullptr;
  TDropDownList* FList = nullptr;
  int FItemIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  int FItemHeight = 0;
  bool FSorted = false;
  int FMaxLength = 0;
  bool FDropped = false;
  bool FButtonDown = false;     // the pointer holds the button (or the list-style field)
  bool FTrackFromField = false;  // a press on the combo box opened the list and is still held
  bool FSyncing = false;
  bool FMouseFocusing = false;
  std::string FSearch;
  int64_t FSearchTime = 0;
  std::vector<int> FHeights;  // csOwnerDrawVariable: the measured item heights
  TNotifyEvent FOnChange, FOnSelect, FOnDropDown, FOnCloseUp;
  TDrawItemEvent FOnDrawItem;
  TMeasureItemEvent FOnMeasureItem;
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// Push buttons.
//
// TButton (75 x 25) draws a raised 3-D frame (clBtnHighlight and cl3DLight above and left,
// cl3DDkShadow and clBtnShadow below and right) on clBtnFace with its caption centred ('&' marks the
// accelerator); pressed, the frame is sunken and the caption moves one pixel right and down. The
// button that Enter would click (the focused button, else a Default one while no button has the
// focus) has an extra clWindowFrame line round it; the focused one a focus rectangle 4 pixels in.
//
// A left press gives the button the focus and shows it pressed while the pointer stays on it; the
// release on it clicks. Space pressed and released clicks. Enter clicks the focused button, or a
// Default button when the focus lies on a control that is no button; Escape clicks a Cancel button.
// Click sets the parent form's ModalResult to ModalResult (which ends ShowModal when not mrNone),
// then raises OnClick.
class TButtonControl : public TCustomControl {
 public:
  explicit TButtonControl(TComponent* AOwner);
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* AOwner);

  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value) { FModalResult = Value; }
  // Whether Enter clicks this button now (see the class comment).
  bool Active() const;

  void Click() override;

 protected:
  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMCancelMode(TWMNoParams& Message) override;
  void CMDialogKey(TWMKey& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

 private:
  bool Pressed() const { return (FMouseDown && FMouseInside) || FSpaceDown; }

  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = 0;
  bool FMouseDown = false;
  bool FMouseInside = false;
  bool FSpaceDown = false;
  bool FActiveDrawn = false;
};

}  // namespace vcl
