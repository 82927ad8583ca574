// Controls: the control tree, messages and their handlers, layout, focus and keys, painting through
// control canvases.
//
// Sections: enumerations, sets and events; TControlRef; popup-menu link; TControl; TWinControl;
// TControlCanvas, TGraphicControl, TCustomControl; helper functions.
//
// Messages. Perform(msg, w, l) sends a message to a control at once: WindowProc (WndProc unless
// replaced) runs, WndProc hands the message to Dispatch, and Dispatch calls the named handler for its
// number (WMLButtonDown, CMEnabledChanged ...) or DefaultHandler. A component handles a message by
// overriding WndProc or a named handler and passes the rest to the inherited one.
//
// Windows and handles. A windowed control gets its handle, and its CreateWnd call, when it is or
// becomes a child of a form that has one; it loses it (DestroyWnd) when it leaves that form or the
// form's handle goes.
//
// Painting. A form with a handle owns a surface, a 32-bit bitmap of its client area. Paint called
// directly draws at once through the control's canvas. Invalidate records an update rectangle for the
// form (the union of all requests); the paint cycle, run by Application->ProcessMessages and by the
// backend when idle, then erases each windowed control in that rectangle (WM_ERASEBKGND with its
// Color, unless csOpaque), paints it (WM_PAINT: Paint, then its graphic children in z-order), then its
// windowed children, each clipped to the rectangle and to itself. Graphic controls always lie below
// the windowed children of the same parent, as on Windows. A control with no form surface draws
// nothing and raises nothing.
//
// The canvas clip is one rectangle: a parent painted directly draws over its windowed children; the
// binding then marks them invalid, so the next cycle restores them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"
#include "vcl/winapi_user.h"

namespace vcl {

class TWinControl;
class TCustomForm;
class TControlCanvas;
class TPopupMenu;

// ---------------------------------------------------------------------------------------------
// Enumerations, sets and events

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen, ssCommand, ssHorizontal };
using TShiftState = TSet<TShiftStateItem>;

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,  // paints all of itself: the paint cycle does not erase it first
  csDoubleClicks,  // a second press in time arrives as WM_LBUTTONDBLCLK rather than a plain press
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
  csNeedsBorderPaint,
  csParentBackground,
  csPannable,
  csAlignWithMargins,
  csGestures,
  csPaintBlackOpaqueOnGlass,
  csOverrideStylePaint
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem {
  csLButtonDown,
  csClicked,  // the left button went down on the control; its release over the control clicks
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking,
  csDesignerHide,
  csPanning,
  csRecreating,
  csAligning,
  csGlassPaint,
  csPrintClient
};
using TControlState = TSet<TControlStateItem>;

enum TStyleElement { seFont, seClient, seBorder };
using TStyleElements = TSet<TStyleElement>;

// Border styles of controls (bsNone, bsSingle) and forms (all of them).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = -22;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
// Key is one Unicode code point (see WM_CHAR in messages.h); setting it to 0 drops the character.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Drag and drop. dmAutomatic starts a drag when the left button, pressed on the control, moves
// further than the threshold; dmManual only by BeginDrag. dkDock raises the docking events in place
// of the drag events at the start and the end.
enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum TDragKind : uint8_t { dkDrag, dkDock };
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
// DragObject starts null; a handler may set an object of its own, which the targets then see as
// the Source (the source control otherwise).
using TStartDragEvent = std::function<void(TObject* Sender, TObject*& DragObject)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is the control that took the drop, null when the drag was cancelled or refused.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDockEvent = TStartDragEvent;
using TEndDockEvent = TEndDragEvent;
// How far (pixels, either way) the pointer moves before a pending drag starts.
constexpr int kDragThreshold = 5;

// Bevels of a windowed control's frame (see TWinControl) and of the panel.
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind : uint8_t { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelEdge : uint8_t { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSet<TBevelEdge>;
using TBevelWidth = int;

// ---------------------------------------------------------------------------------------------
// A reference to a control that learns when the control is destroyed: Get() is then null. Input
// routing, focus and capture hold controls this way, and handlers copy one before a call that may
// destroy their control.
class TControl;
class TControlRef {
 public:
  TControlRef() = default;
  TControlRef(TControl* Control);
  TControl* Get() const { return FCell ? *FCell : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const TControlRef& a, const TControlRef& b) { return a.Get() == b.Get(); }

 private:
  std::shared_ptr<TControl*> FCell;
};

// ---------------------------------------------------------------------------------------------
// What a control asks of the popup menu it shows on a right click. The menus unit's TPopupMenu
// implements it besides deriving from TComponent; a control keeps its menu as a component, so this
// unit needs nothing else of menus.
class IPopupMenu {
 public:
  // Whether a right click shows the menu by itself.
  virtual bool PopupAuto() const = 0;
  // Shows the menu at screen point (X, Y) on behalf of Control.
  virtual void PopupFor(TControl* Control, int X, int Y) = 0;

 protected:
  ~IPopupMenu() = default;
};

// ---------------------------------------------------------------------------------------------
// Limits of a control's size: 0 means no limit. Every change of bounds, by the program, by the
// parent's alignment or by anchors, is cut to them (a maximum below the minimum gives the minimum).
class TSizeConstraints : public TPersistent {
 public:
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value) { Set(FMinWidth, Value); }
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int Value) { Set(FMinHeight, Value); }
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int Value) { Set(FMaxWidth, Value); }
  int MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(int Value) { Set(FMaxHeight, Value); }
  // The width and height these limits allow, nearest to the ones given.
  int ClampWidth(int Width) const { return Clamp(Width, FMinWidth, FMaxWidth); }
  int ClampHeight(int Height) const { return Clamp(Height, FMinHeight, FMaxHeight); }
  void Assign(TPersistent* Source) override;
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

 private:
  static int Clamp(int V, int Min, int Max) {
    if (Max > 0 && V > Max) V = Max;
    if (Min > 0 && V < Min) V = Min;
    return V;
  }
  void Set(int& Field, int Value);
  int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
  TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------------------------------------
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Tree and geometry. Left and Top are in the parent's client coordinates (a form's in screen ones).
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Moves and sizes the control (a negative size counts as 0). A size change sends WM_SIZE, which
  // realigns the children and calls Resize (OnResize).
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  // The client area in client coordinates: (0, 0, ClientWidth, ClientHeight).
  virtual TRect ClientRect() const;
  // The non-client frame around the client area: the widths of its left, top, right and bottom
  // parts (none for a graphic control).
  virtual TRect BorderInsets() const { return {}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  void SetClientSize(TSize Value);
  // The screen position of the client area's top-left corner.
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint Point) const;
  TPoint ScreenToClient(TPoint Point) const;
  // Client coordinates of this control to those of AParent (the parent when null), which must be an
  // ancestor; EInvalidOperation otherwise.
  TPoint ClientToParent(TPoint Point, TWinControl* AParent = nullptr) const;
  TPoint ParentToClient(TPoint Point, TWinControl* AParent = nullptr) const;

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent visible up to a visible form.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);

  TColor Color() const { return FColor; }
  virtual void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  // The popup menu shown on a right click (see IPopupMenu). The getter is a template so that it
  // yields a TPopupMenu* wherever the menus unit is included.
  template <class M = TPopupMenu>
  M* PopupMenu() const {
    return static_cast<M*>(FPopupMenu);
  }
  void SetPopupMenu(TComponent* Value);

  TStyleElements StyleElements() const { return FStyleElements; }
  void SetStyleElements(TStyleElements Value);

  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }

  // Drag and drop (see TDragMode). BeginDrag makes this control the source: at once when Immediate,
  // else once the pointer has moved further than Threshold (kDragThreshold when negative) with the
  // button down. While a drag runs, the control under the pointer is asked by DragOver (OnDragOver:
  // a control without the event refuses) and the cursor shows DragCursor where the drop is accepted,
  // crNoDrop elsewhere; releasing the button drops on an accepting control (OnDragDrop). Escape or
  // EndDrag(false) cancels. OnEndDrag follows every drag that started, dropped or not.
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends this control's drag: Drop drops where the pointer is (when the target there accepts).
  void EndDrag(bool Drop);
  // A drag from this control has started and not ended.
  bool Dragging() const;
  // Asks the control whether it takes Source at (X, Y), client coordinates; raises OnDragOver.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  // Drops Source at (X, Y); raises OnDragDrop.
  virtual void DragDrop(TObject* Source, int X, int Y);

  // Text and Caption are one string; a change sends CM_TEXTCHANGED.
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& Value) { SetText(Value); }

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }

  // Painting requests (see the unit comment).
  virtual void Invalidate();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  virtual void Update();

  // Messages.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The method Perform calls; WndProc unless replaced (a subclassing hook). An empty method restores
  // WndProc.
  TWndMethod WindowProc() const;
  void SetWindowProc(TWndMethod Value) { FWindowProc = std::move(Value); }
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  void BringToFront();
  void SendToBack();
  // The pointer is captured by this control: mouse messages come here until the buttons are up.
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // A live reference to this control.
  TControlRef Ref() const { return TControlRef(const_cast<TControl*>(this)); }

  // Events.
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
  const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
  void SetOnMouseWheel(TMouseWheelEvent Value) { FOnMouseWheel = std::move(Value); }
  const TMouseWheelUpDownEvent& OnMouseWheelDown() const { return FOnMouseWheelDown; }
  void SetOnMouseWheelDown(TMouseWheelUpDownEvent Value) { FOnMouseWheelDown = std::move(Value); }
  const TMouseWheelUpDownEvent& OnMouseWheelUp() const { return FOnMouseWheelUp; }
  void SetOnMouseWheelUp(TMouseWheelUpDownEvent Value) { FOnMouseWheelUp = std::move(Value); }
  const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(TNotifyEvent Value) { FOnMouseEnter = std::move(Value); }
  const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
  void SetOnMouseLeave(TNotifyEvent Value) { FOnMouseLeave = std::move(Value); }
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }
  const TContextPopupEvent& OnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent Value) { FOnContextPopup = std::move(Value); }
  const TStartDragEvent& OnStartDrag() const { return FOnStartDrag; }
  void SetOnStartDrag(TStartDragEvent Value) { FOnStartDrag = std::move(Value); }
  const TDragOverEvent& OnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(TDragOverEvent Value) { FOnDragOver = std::move(Value); }
  const TDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(TDragDropEvent Value) { FOnDragDrop = std::move(Value); }
  const TEndDragEvent& OnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(TEndDragEvent Value) { FOnEndDrag = std::move(Value); }
  const TStartDockEvent& OnStartDock() const { return FOnStartDock; }
  void SetOnStartDock(TStartDockEvent Value) { FOnStartDock = std::move(Value); }
  const TEndDockEvent& OnEndDock() const { return FOnEndDock; }
  void SetOnEndDock(TEndDockEvent Value) { FOnEndDock = std::move(Value); }

  // Streaming: a control lives inside its parent.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Raises OnClick / OnDblClick. The left button's release over the control that took the press
  // clicks, before MouseUp; a double click calls DblClick before MouseDown (with ssDouble).
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The wheel: OnMouseWheel first; unless it handles the turn, each whole notch (WHEEL_DELTA,
  // remainders add up across calls) calls DoMouseWheelDown (towards the user) or DoMouseWheelUp.
  // MousePos is in screen coordinates. Returns whether the turn was handled; if not, the parent gets
  // it.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  // Raises OnContextPopup; MousePos in client coordinates.
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  // The menu a right click on this control shows; without one the parent has its turn.
  virtual TComponent* GetPopupMenu() const;
  // Raises OnResize.
  virtual void Resize();
  // Sends CM_CHANGED to the control; a component that reacts to its own changes overrides
  // CMChanged.
  void Changed();
  // The start and end of a drag from this control: raise OnStartDrag / OnEndDrag, or the docking
  // events for dkDock.
  virtual void DoStartDrag(TObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void DoStartDock(TObject*& DragObject);
  virtual void DoEndDock(TObject* Target, int X, int Y);
  // Recomputes the anchor distances from the present bounds.
  void UpdateAnchorRules();
  // Asks the parent to lay out its aligned children again.
  void RequestAlign();
  // Sets the bounds without touching the anchor distances (used by the parent's layout).
  void SetBoundsFromLayout(int ALeft, int ATop, int AWidth, int AHeight);
  // Marks the control as going away: references to it read null from now on, and csDestroying is
  // set. Destructors that notify others call it first.
  void MarkDestroying();

  // Message handlers.
  virtual void WMMouseMove(TWMMouse& Message);
  virtual void WMLButtonDown(TWMMouse& Message);
  virtual void WMLButtonUp(TWMMouse& Message);
  virtual void WMLButtonDblClk(TWMMouse& Message);
  virtual void WMRButtonDown(TWMMouse& Message);
  virtual void WMRButtonUp(TWMMouse& Message);
  virtual void WMRButtonDblClk(TWMMouse& Message);
  virtual void WMMButtonDown(TWMMouse& Message);
  virtual void WMMButtonUp(TWMMouse& Message);
  virtual void WMMButtonDblClk(TWMMouse& Message);
  virtual void WMMouseWheel(TWMMouseWheel& Message);
  virtual void WMContextMenu(TWMContextMenu& Message);
  virtual void WMCancelMode(TWMNoParams& Message);
  virtual void WMSize(TWMSize& Message);
  virtual void WMPaint(TWMPaint& Message);
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMHitTest(TCMHitTest& Message);
  virtual void CMStyleChanged(TMessage& Message);
  virtual void CMChanged(TMessage& Message);

  TControlStyle FControlStyle;
  TControlState FControlState;

 private:
  friend class TWinControl;
  friend class TControlCanvas;
  friend class TCustomForm;
  friend class TControlRef;
  friend struct ControlAccess;

  void Deliver(TMessage& Message);
  void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TWMMouse& Message, TMouseButton Button);
  void FontChanged(TObject* Sender);
  void SetBoundsCore(int ALeft, int ATop, int AWidth, int AHeight, bool FromLayout);

  std::shared_ptr<TControl*> FSelf;
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  TRect FAnchorBase;      // bounds when the anchor distances were taken
  TSize FAnchorParent;    // the parent's client size then
  TColor FColor;
  bool FParentColor = false;
  TFont* FFont = nullptr;
  bool FParentFont = true;
  bool FFontFromParent = false;  // the font is being copied from the parent: ParentFont stays
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TComponent* FPopupMenu = nullptr;
  TStyleElements FStyleElements{seFont, seClient, seBorder};
  std::string FText;
  TWndMethod FWindowProc;
  int FWheelAccumulator = 0;
  TRect FPaintClip;  // set while the paint cycle paints this control, in form coordinates
  bool FInPaintCycle = false;

  TNotifyEvent FOnClick, FOnDblClick, FOnMouseEnter, FOnMouseLeave, FOnResize;
  TMouseEvent FOnMouseDown, FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  TMouseWheelEvent FOnMouseWheel;
  TMouseWheelUpDownEvent FOnMouseWheelDown, FOnMouseWheelUp;
  TContextPopupEvent FOnContextPopup;
  std::unique_ptr<TSizeConstraints> FConstraints;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TCursor FDragCursor = crDrag;
  TStartDragEvent FOnStartDrag, FOnStartDock;
  TDragOverEvent FOnDragOver;
  TDragDropEvent FOnDragDrop;
  TEndDragEvent FOnEndDrag, FOnEndDock;
};

// ---------------------------------------------------------------------------------------------
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // The window handle, made on demand. Raises EInvalidOperation "Control 'X' has no parent window"
  // when the control is not inside a form.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys and makes again the handle (and the children's), when there is one.
  void RecreateWnd();

  // Children: graphic and windowed, in z-order, 0 at the bottom.
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* Control) const;
  // The child at Pos (client coordinates): windowed children above graphic ones, topmost first.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false,
                         bool AllLevels = false) const;
  // Sends the message to every child, from the top of the z-order down, until one sets a Result.
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);

  // Layout.
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();

  // Focus and tab order.
  virtual void SetFocus();
  virtual bool Focused() const;
  // Visible and enabled up to its form, which exists.
  virtual bool CanFocus() const;
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // The windowed descendants in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  void SelectFirst();

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  // bsSingle draws a frame outside the client area: a sunken two-pixel edge with Ctl3D, one dark
  // line without.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  virtual void SetBorderStyle(TBorderStyle Value);

  // The frame between the border and the client area, from outside in:
  //
  //   BorderStyle edge | outer bevel | inner bevel | BorderWidth pixels of Color | client area
  //
  // The bevels show only with a BevelKind other than bkNone, on the BevelEdges sides; each of
  // BevelOuter and BevelInner that is not bvNone takes BevelWidth pixels. A raised bevel is light
  // above and to the left and dark below and to the right, a lowered one the other way round,
  // bvSpace is blank (Color). bkTile uses clBtnHighlight and clBtnShadow, bkSoft cl3DLight and
  // clBtnShadow, bkFlat clBtnShadow all round.
  TBevelCut BevelInner() const { return FBevel.Inner; }
  void SetBevelInner(TBevelCut Value) { SetFrame(FBevel.Inner, Value); }
  TBevelCut BevelOuter() const { return FBevel.Outer; }
  void SetBevelOuter(TBevelCut Value) { SetFrame(FBevel.Outer, Value); }
  TBevelKind BevelKind() const { return FBevel.Kind; }
  void SetBevelKind(TBevelKind Value) { SetFrame(FBevel.Kind, Value); }
  TBevelEdges BevelEdges() const { return FBevel.Edges; }
  void SetBevelEdges(TBevelEdges Value) { SetFrame(FBevel.Edges, Value); }
  TBevelWidth BevelWidth() const { return FBevel.Width; }
  void SetBevelWidth(TBevelWidth Value) { SetFrame(FBevel.Width, std::max(Value, 1)); }
  int BorderWidth() const { return FBevel.BorderWidth; }
  void SetBorderWidth(int Value) { SetFrame(FBevel.BorderWidth, std::max(Value, 0)); }

  void Invalidate() override;
  void Dispatch(TMessage& Message) override;
  TRect BorderInsets() const override;

  const TNotifyEvent& OnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
  const TNotifyEvent& OnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }
  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
  const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }
  const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = std::move(Value); }

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

 protected:

  // Window creation: CreateWnd registers the handle (the inherited call must come first in an
  // override); DestroyWnd releases it. Children get theirs after the parent.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void CreateHandle();
  void DestroyHandle();

  // Keys: the virtuals raise the events. DoKeyDown (WM_KEYDOWN) first offers the key to the form
  // when its KeyPreview is on; a Key set to 0 stops it. Each returns true when the key was consumed.
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char32_t& Key);
  bool DoKeyDown(TWMKey& Message);
  bool DoKeyUp(TWMKey& Message);
  bool DoKeyPress(TWMKey& Message);
  virtual void DoEnter();
  virtual void DoExit();

  // Lays out the aligned children inside Rect (client coordinates) and applies the anchors of the
  // others; AControl is the child that asked, or null.
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  // The area the aligned children share: the client rectangle.
  virtual TRect GetClientAlignRect() const;

  // Painting inside the cycle: PaintWindow draws the control itself (nothing here), PaintControls
  // its graphic children.
  virtual void PaintWindow();
  void PaintHandler();
  void PaintControls();

  // Message handlers.
  virtual void WMSetFocus(TWMSetFocus& Message);
  virtual void WMKillFocus(TWMKillFocus& Message);
  virtual void WMKeyDown(TWMKey& Message);
  virtual void WMKeyUp(TWMKey& Message);
  virtual void WMChar(TWMKey& Message);
  virtual void CNKeyDown(TWMKey& Message);
  virtual void CNKeyUp(TWMKey& Message);
  virtual void CNChar(TWMKey& Message);
  virtual void WMGetDlgCode(TWMGetDlgCode& Message);
  virtual void WMNextDlgCtl(TWMNextDlgCtl& Message);
  virtual void WMEraseBkgnd(TWMEraseBkgnd& Message);
  void WMPaint(TWMPaint& Message) override;
  void WMSize(TWMSize& Message) override;
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  virtual void CMDialogKey(TWMKey& Message);
  virtual void CMDialogChar(TWMKey& Message);
  virtual void CMFocusChanged(TMessage& Message);
  virtual void CMCtl3DChanged(TMessage& Message);
  virtual void CMParentCtl3DChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMParentShowHintChanged(TMessage& Message) override;
  void CMStyleChanged(TMessage& Message) override;

 private:
  friend class TControl;
  friend class TCustomForm;
  friend class TControlCanvas;
  friend struct ControlAccess;

  void AlignNow(TControl* AControl);
  void CreateChildHandles();
  // Stores a frame setting; a change resizes the client area and repaints.
  template <class V>
  void SetFrame(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    FrameChanged();
  }
  void FrameChanged();

  struct TBevelSettings {
    TBevelCut Inner = bvRaised;
    TBevelCut Outer = bvLowered;
    TBevelKind Kind = bkNone;
    TBevelEdges Edges{beLeft, beTop, beRight, beBottom};
    TBevelWidth Width = 1;
    int BorderWidth = 0;
  };

  HWND FHandle = nullptr;
  std::vector<TControl*> FControls;     // z-order, bottom first
  std::vector<TWinControl*> FTabList;   // windowed children in tab order
  int FAlignLevel = 0;
  bool FAlignPending = false;
  bool FAligning = false;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  TBorderStyle FBorderStyle = bsNone;
  TBevelSettings FBevel;
  TNotifyEvent FOnEnter, FOnExit;
  TKeyEvent FOnKeyDown, FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
};

// ---------------------------------------------------------------------------------------------
// The canvas of a control: it draws into the surface of the control's form, with the origin at the
// control's client origin and the clip at the part of its client area that shows (during the paint
// cycle, also within the rectangle being painted). It binds on demand and is let go whenever the
// control moves, resizes, hides or changes form, so drawing always goes to the right place. Without
// a form surface it draws nothing and reads CLR_INVALID.
class TControlCanvas : public TCanvas {
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* AControl);

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
};

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const;

 protected:
  // Draws the control on its canvas. The paint cycle sets the canvas's font to the control's Font
  // and its brush to Color before calling it.
  virtual void Paint() {}
  void WMPaint(TWMPaint& Message) override;

 private:
  TControlCanvas* FCanvas;
};

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const;

 protected:
  virtual void Paint() {}
  void PaintWindow() override;

 private:
  TControlCanvas* FCanvas;
};

// ---------------------------------------------------------------------------------------------
// Helpers.

TShiftState KeysToShiftState(WORD Keys);
// The modifiers from the keyboard state, Alt also from bit 29 of the key data.
TShiftState KeyDataToShiftState(LPARAM KeyData);
WORD ShiftStateToKeys(TShiftState Shift);
// The windowed control of a handle, or null.
TWinControl* FindControl(HWND Handle);
// UTF-8 of one code point (an invalid one gives U+FFFD).
std::string Utf8FromChar(char32_t Ch);
// Draws a bevel Width lines deep along the inside of R through Fill (a rectangle and its colour):
// Light above and to the left, Dark below and to the right for bvRaised, the other way round for
// bvLowered, nothing for bvSpace; only on the Edges sides. R shrinks by the bevel on those sides.
void DrawBevelLines(TRect& R, TBevelCut Cut, int Width, TBevelEdges Edges, TColor Light, TColor Dark,
                    const std::function<void(const TRect&, TColor)>& Fill);

// Whether styled drawing is on (a custom style is active).
bool ThemesEnabled();
// Takes a windowed control out of the styled drawing (SubAppName and SubIdList both "": it draws
// with the classic colours, its StyleElements emptied) or puts it back (anything else, null
// included). False for a handle that is no control's.
bool SetWindowTheme(HWND Window, const char* SubAppName, const char* SubIdList);

}  // namespace vcl
