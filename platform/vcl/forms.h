// Forms, the application and the screen: top-level windows with their surfaces, the message loop
// with its clock and timers, modal dialogs, exception handling and the backend in use.
//
// Sections: form types and events; TCustomForm / TForm; TScreen; TApplication; helpers.
//
// The application (global `Application`) runs the loop: ProcessMessages delivers posted messages,
// fires due timers (real clock), then paints every form with pending invalid areas. Tests switch to
// a virtual clock (UseVirtualClock) and move it with AdvanceTime, which fires every timer falling
// due on the way, in due order. An exception escaping a message method goes to HandleException.
//
// Modal dialogs and popups. ShowModal runs a nested loop until ModalResult is set. A modal handler
// (SetModalHandler) is called once with the shown form and may act on it (fill edits, click OK).
// Headless, when the handler has returned (or there is none) and nothing is pending, the loop ends
// with mrCancel rather than wait for input that cannot come. Popup menus and standard dialogs call
// PopupHandler / DialogHandler in the same way when set (and headless), else show themselves.
//
// Backends. Headless by default. Initialize picks SDL when a display is available (DISPLAY or
// WAYLAND_DISPLAY set and SDL's video starts), unless ORV_BACKEND says "headless"; SelectBackend
// asks for one by name ("sdl", "headless").
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/detail/surface.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Form types and events

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrTryAgain = 10;
constexpr TModalResult mrContinue = 11;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// ---------------------------------------------------------------------------------------------
// A top-level window. Width and Height include a non-client frame chosen by BorderStyle (this
// platform's metrics: bsSizeable and bsSizeToolWin 8 pixels on each side, bsSingle, bsDialog and
// bsToolWindow 3; a caption of 23 pixels, 17 for tool windows; none for bsNone). The client area is
// the form's surface.
class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // The canvas of the client area: form->Canvas()->Pixels(x, y) reads what the form shows.
  TCanvas* Canvas() const;

  // The form's BorderStyle (bsSizeable by default) decides its frame; see the class comment.
  void SetBorderStyle(TFormBorderStyle Value) override;
  TRect BorderInsets() const override;
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }

  // Visible forms are shown; the first Show makes the handle and surface.
  void SetVisible(bool Value) override;
  // Shows the form and brings it to the front.
  void Show();
  void Hide() { SetVisible(false); }
  // Closes the form: a modal one gets ModalResult mrCancel; another asks CloseQuery, then OnClose
  // decides (caHide by default). Closing the main form ends the application.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages pending now are delivered.
  void Release();
  // Shows the form and runs a loop until ModalResult is set (see the unit comment). Raises
  // EInvalidOperation "Cannot make a visible window modal" when it is already visible.
  virtual int ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Modal() const { return FModal; }
  // This form has the keyboard (the application's active form).
  bool Active() const;

  // The focused control (null: the form itself). Setting it focuses the control when the form is
  // active; EInvalidOperation "Cannot focus a disabled or invisible window" when it cannot take it.
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  // The control that holds the focus when the form is active (ActiveControl while it has it).
  TWinControl* FocusedControl() const;

  // Renders what is pending, then writes the client area as a PNG file (a host path). Raises
  // EInOutError when the file cannot be written.
  void SaveToPNGFile(const std::filesystem::path& FileName);
  // The client area's pixels (0x00RRGGBB); empty until the form has a handle. Like a window on a
  // real screen, the surface covers at most MaxSurfaceSize pixels each way of the client area, so a
  // form sized in the millions (a corrupt form file, say) costs bounded memory; beyond it nothing is
  // drawn.
  detail::Surface FormSurface() const;
  static constexpr int MaxSurfaceSize = 8192;

  // Fires OnCreate; Application->CreateForm and the form reader call it once the form is built.
  void DoCreate();

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = std::move(Value); }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
  const TNotifyEvent& OnHide() const { return FOnHide; }
  void SetOnHide(TNotifyEvent Value) { FOnHide = std::move(Value); }
  const TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }
  const TNotifyEvent& OnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = std::move(Value); }
  const TCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
  const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent Value) { FOnCloseQuery = std::move(Value); }

  void Dispatch(TMessage& Message) override;

 protected:
  // Raises OnPaint.
  virtual void Paint();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  void PaintWindow() override;
  void CreateWnd() override;
  void DestroyWnd() override;

  void CMDialogKey(TWMKey& Message) override;
  void WMNextDlgCtl(TWMNextDlgCtl& Message) override;
  void WMSize(TWMSize& Message) override;
  void CMTextChanged(TMessage& Message) override;
  virtual void CMRelease(TMessage& Message);

 private:
  friend class TApplication;
  friend class TControl;
  friend class TWinControl;
  friend class TControlCanvas;
  friend struct ControlAccess;
  
  void SetActive(bool Value);
  void ApplyPosition();
  void ResizeSurface();
  void InvalidateFormRect(const TRect& R);
  void PaintPending();
  void ChangeFocus(TWinControl* NewFocus);
  void ApplyFocus();
  void ControlLeaving(TControl* Control);

  TControlCanvas* FCanvas;
  TPosition FPosition = poDesigned;
  bool FKeyPreview = false;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FActive = false;
  bool FWasActive = false;  // activated before: a first activation focuses the first tab stop
  bool FPainting = false;
  TControlRef FActiveControl;  // the form's focused control, even while the form is inactive
  TControlRef FEntered;        // the control that last got CM_ENTER
  TControlRef FKeyboard;       // the control that got WM_SETFOCUS and no WM_KILLFOCUS since
  std::vector<uint32_t> FPixels;
  detail::Surface FSurface;
  TRect FUpdateRect;
  TNotifyEvent FOnCreate, FOnDestroy, FOnShow, FOnHide, FOnPaint, FOnActivate, FOnDeactivate;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}

  // A screen cursor other than crDefault overrides every control's cursor.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  // The cursor the pointer shows now: the screen cursor, else that of the control under the pointer
  // (or its nearest parent with one).
  TCursor CurrentCursor() const;
  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return 96; }
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const;
  int CustomFormCount() const { return FormCount(); }
  TCustomForm* CustomForms(int Index) const { return Forms(Index); }
  TCustomForm* ActiveForm() const;
  TWinControl* ActiveControl() const;

 private:
  friend class TCustomForm;
  friend class TApplication;
  friend struct ControlAccess;
  TCursor FCursor = crDefault;
  std::vector<TCustomForm*> FForms;  // creation order
  TControlRef FActiveForm;
};

// ---------------------------------------------------------------------------------------------
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;
// Acts on a form shown modally (see the unit comment).
using TModalHandler = std::function<void(TCustomForm* Form)>;
// Shows a popup menu headless: the menu and the screen point; it may pick an item.
using TPopupHandler = std::function<void(TComponent* Popup, TPoint ScreenPos)>;
// Runs a standard dialog headless; the answer is what Execute returns.
using TDialogHandler = std::function<bool(TComponent* Dialog)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Picks the backend: ORV_BACKEND ("headless" or "sdl") when set, else SDL when a display is
  // available, else headless.
  void Initialize();
  // Switches to the named backend ("headless", "sdl"); false (and no change) when it cannot start.
  bool SelectBackend(const std::string& Name);
  std::string BackendName() const;

  // Makes a form owned by the application; the first becomes the main form. Fires its OnCreate.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    FormCreated(Reference);
  }
  TCustomForm* MainForm() const;
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool Value) { FShowMainForm = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Shows the main form and runs the loop until Terminate. Headless, it also returns when nothing
  // can happen any more (no posted message, no timer).
  void Run();
  void ProcessMessages();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  // Clears Terminated (a program or test that runs the loop again).
  void ResetTerminated() { FTerminated = false; }

  // Exceptions: called inside a catch block; raises OnException when assigned, else keeps the
  // exception for inspection (and, in a real window, prints it).
  void HandleException(TObject* Sender);
  const TExceptionEvent& OnException() const { return FOnException; }
  void SetOnException(TExceptionEvent Value) { FOnException = std::move(Value); }
  // The message of the last exception kept, and how many were kept; ClearLastException forgets them.
  const std::string& LastException() const { return FLastException; }
  std::exception_ptr LastExceptionPtr() const { return FLastExceptionPtr; }
  int ExceptionCount() const { return FExceptionCount; }
  void ClearLastException();

  // The clock. While the virtual clock is on, the runtime's Now() follows it too (from the date and
  // time it was switched on); switching it off gives Now() back to the system clock.
  void UseVirtualClock(bool On);
  bool VirtualClock() const;
  // Moves the virtual clock by Ms milliseconds, delivering posted messages and every timer that
  // falls due on the way in due order, then paints. EInvalidOperation when the clock is not virtual.
  void AdvanceTime(int Ms);
  // Milliseconds of the application clock.
  int64_t Now() const;
  // Makes SetTimer refuse (return 0), for "no timer available" paths.
  void SetRefuseTimers(bool Value);
  bool RefuseTimers() const;

  const std::vector<UINT>& BeepLog() const { return MessageBeepLog(); }
  void ClearBeepLog() { ClearMessageBeepLog(); }

  const TModalHandler& ModalHandler() const { return FModalHandler; }
  void SetModalHandler(TModalHandler Value) { FModalHandler = std::move(Value); }
  const TPopupHandler& PopupHandler() const { return FPopupHandler; }
  void SetPopupHandler(TPopupHandler Value) { FPopupHandler = std::move(Value); }
  const TDialogHandler& DialogHandler() const { return FDialogHandler; }
  void SetDialogHandler(TDialogHandler Value) { FDialogHandler = std::move(Value); }

  const TIdleEvent& OnIdle() const { return FOnIdle; }
  void SetOnIdle(TIdleEvent Value) { FOnIdle = std::move(Value); }

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TCustomForm;
  friend struct ControlAccess;
  void FormCreated(TCustomForm* Form);
  int RunModal(TCustomForm* Form);
  void PaintAll();
  void DoIdle();

  TCustomForm* FMainForm = nullptr;
  bool FShowMainForm = true;
  bool FTerminated = false;
  std::string FTitle;
  TExceptionEvent FOnException;
  std::string FLastException;
  std::exception_ptr FLastExceptionPtr;
  int FExceptionCount = 0;
  TModalHandler FModalHandler;
  TPopupHandler FPopupHandler;
  TDialogHandler FDialogHandler;
  TIdleEvent FOnIdle;
  std::vector<TControlRef> FModalStack;
};

extern TApplication* Application;
extern TScreen* Screen;

// The form a control lies on: the topmost one (TopForm) or the nearest; null when none.
TCustomForm* GetParentForm(const TControl* Control, bool TopForm = true);
// As GetParentForm, raising EInvalidOperation "Control 'X' has no parent form" when there is none.
TCustomForm* ValidParentForm(const TControl* Control, bool TopForm = true);

}  // namespace vcl
