// Window messages: the Windows base types, message numbers (WM_, CM_, CN_), TMessage with its typed
// views, the key and mouse flags of their parameters, and the virtual-key codes.
//
// Numbers are the Windows values. CM_ messages are the component messages of the platform itself,
// CM_BASE + n; the offsets up to CM_PARENTCTL3DCHANGED and CM_BUTTONPRESSED ($B018) are the known
// ones, the others are this library's own and only ever travel between its own classes. CN_ messages
// are notifications reflected back to a control: CN_BASE + the WM_ number.
#pragma once

#include <cstdint>

#include "vcl/types.h"

namespace vcl {

using BYTE = uint8_t;
using WORD = uint16_t;
using SHORT = int16_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using BOOL = int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;

// A window handle. Windows are entries of the platform's window table; a handle is never reused, so
// a stale handle simply finds nothing.
struct HWND__;
using HWND = HWND__*;

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr int32_t MAKELONG(WORD lo, WORD hi) {
  return static_cast<int32_t>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}
// Packs a point as two signed 16-bit halves: x in the low word, y in the high word.
constexpr LPARAM MakeLParam(int x, int y) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}
constexpr WPARAM MakeWParam(int lo, int hi) {
  return static_cast<WPARAM>(static_cast<uint32_t>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi))));
}
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(l))); }
constexpr TPoint PointFromLParam(LPARAM l) { return {GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }
constexpr LPARAM LParamFromPoint(TPoint p) { return MakeLParam(p.X, p.Y); }

// One message as a window procedure sees it.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Windows messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_UNICHAR = 0x0109;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Component messages.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 18;
constexpr UINT CM_ENTER = CM_BASE + 19;
constexpr UINT CM_EXIT = CM_BASE + 20;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 23;
// Sent by a grouped speed button to its siblings when it goes down; LParam is the button.
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 36;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 37;
constexpr UINT CM_CHILDKEY = CM_BASE + 38;
constexpr UINT CM_INVALIDATE = CM_BASE + 39;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 40;
constexpr UINT CM_CHANGED = CM_BASE + 41;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 42;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 43;
constexpr UINT CM_MOUSEENTER = CM_BASE + 44;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 45;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 46;
constexpr UINT CM_STYLECHANGED = CM_BASE + 47;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_RECREATEWND = CM_BASE + 49;

// Reflected notifications.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

// Mouse-message key flags (WParam of WM_MOUSEMOVE and the button messages).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;

// Wheel: one notch; WM_MOUSEWHEEL carries the delta in the high word of WParam, the key flags in the
// low word and the pointer in screen coordinates in LParam.
constexpr int WHEEL_DELTA = 120;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// Hit-test answers (CM_HITTEST returns HTCLIENT for a point the control claims).
constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;

// Key data (LParam of key messages): bits 0-15 repeat count, 29 Alt held, 30 previous state, 31 release.
constexpr LPARAM KF_ALTDOWN_BIT = 1 << 29;
constexpr LPARAM KF_REPEAT_BIT = 1 << 30;
constexpr LPARAM KF_UP_BIT = static_cast<LPARAM>(1u << 31);

// Virtual-key codes.
constexpr WORD VK_LBUTTON = 0x01;
constexpr WORD VK_RBUTTON = 0x02;
constexpr WORD VK_CANCEL = 0x03;
constexpr WORD VK_MBUTTON = 0x04;
constexpr WORD VK_XBUTTON1 = 0x05;
constexpr WORD VK_XBUTTON2 = 0x06;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_CLEAR = 0x0C;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_SELECT = 0x29;
constexpr WORD VK_PRINT = 0x2A;
constexpr WORD VK_EXECUTE = 0x2B;
constexpr WORD VK_SNAPSHOT = 0x2C;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A: the characters themselves.
constexpr WORD VK_LWIN = 0x5B;
constexpr WORD VK_RWIN = 0x5C;
constexpr WORD VK_APPS = 0x5D;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_NUMPAD1 = 0x61;
constexpr WORD VK_NUMPAD2 = 0x62;
constexpr WORD VK_NUMPAD3 = 0x63;
constexpr WORD VK_NUMPAD4 = 0x64;
constexpr WORD VK_NUMPAD5 = 0x65;
constexpr WORD VK_NUMPAD6 = 0x66;
constexpr WORD VK_NUMPAD7 = 0x67;
constexpr WORD VK_NUMPAD8 = 0x68;
constexpr WORD VK_NUMPAD9 = 0x69;
constexpr WORD VK_MULTIPLY = 0x6A;
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SEPARATOR = 0x6C;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_DECIMAL = 0x6E;
constexpr WORD VK_DIVIDE = 0x6F;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F3 = 0x72;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F5 = 0x74;
constexpr WORD VK_F6 = 0x75;
constexpr WORD VK_F7 = 0x76;
constexpr WORD VK_F8 = 0x77;
constexpr WORD VK_F9 = 0x78;
constexpr WORD VK_F10 = 0x79;
constexpr WORD VK_F11 = 0x7A;
constexpr WORD VK_F12 = 0x7B;
constexpr WORD VK_F24 = 0x87;
constexpr WORD VK_NUMLOCK = 0x90;
constexpr WORD VK_SCROLL = 0x91;
constexpr WORD VK_LSHIFT = 0xA0;
constexpr WORD VK_RSHIFT = 0xA1;
constexpr WORD VK_LCONTROL = 0xA2;
constexpr WORD VK_RCONTROL = 0xA3;
constexpr WORD VK_LMENU = 0xA4;
constexpr WORD VK_RMENU = 0xA5;
constexpr WORD VK_OEM_1 = 0xBA;       // ;:
constexpr WORD VK_OEM_PLUS = 0xBB;    // =+
constexpr WORD VK_OEM_COMMA = 0xBC;   // ,<
constexpr WORD VK_OEM_MINUS = 0xBD;   // -_
constexpr WORD VK_OEM_PERIOD = 0xBE;  // .>
constexpr WORD VK_OEM_2 = 0xBF;       // /?
constexpr WORD VK_OEM_3 = 0xC0;       // `~
constexpr WORD VK_OEM_4 = 0xDB;       // [{
constexpr WORD VK_OEM_5 = 0xDC;       // \|
constexpr WORD VK_OEM_6 = 0xDD;       // ]}
constexpr WORD VK_OEM_7 = 0xDE;       // '"
constexpr WORD VK_OEM_102 = 0xE2;
constexpr WORD VK_PROCESSKEY = 0xE5;
// A key that stands for a character the keyboard table does not know (typed text beyond ASCII).
constexpr WORD VK_PACKET = 0xE7;

// Typed views of a message. Each reads the fields of the TMessage it was built on; what a handler may
// change (Result, a key code it consumes) is a reference into that message.

struct TWMNoParams {
  UINT Msg;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMNoParams(TMessage& m) : Msg(m.Msg), Result(m.Result), Base(m) {}
};

// WM_MOUSEMOVE and the button messages: key flags and the pointer in client coordinates.
struct TWMMouse {
  UINT Msg;
  int Keys;
  int XPos;
  int YPos;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMMouse(TMessage& m)
      : Msg(m.Msg), Keys(static_cast<int>(m.WParam)), XPos(GET_X_LPARAM(m.LParam)),
        YPos(GET_Y_LPARAM(m.LParam)), Result(m.Result), Base(m) {}
  TPoint Pos() const { return {XPos, YPos}; }
};
using TWMMouseMove = TWMMouse;
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMMButtonDown = TWMMouse;
using TWMMButtonUp = TWMMouse;

// WM_MOUSEWHEEL: delta (a multiple of WHEEL_DELTA per notch, positive away from the user), key flags
// and the pointer in screen coordinates.
struct TWMMouseWheel {
  UINT Msg;
  int Keys;
  int WheelDelta;
  int XPos;
  int YPos;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMMouseWheel(TMessage& m)
      : Msg(m.Msg), Keys(LOWORD(m.WParam)), WheelDelta(static_cast<SHORT>(HIWORD(m.WParam))),
        XPos(GET_X_LPARAM(m.LParam)), YPos(GET_Y_LPARAM(m.LParam)), Result(m.Result), Base(m) {}
  TPoint Pos() const { return {XPos, YPos}; }
};

// Key messages (WM_KEYDOWN, WM_KEYUP, WM_CHAR, CN_KEYDOWN, CM_DIALOGKEY ...). For WM_CHAR, CharCode
// holds one whole Unicode code point (as WM_UNICHAR does), never half of a surrogate pair.
struct TWMKey {
  UINT Msg;
  WPARAM& CharCode;
  LPARAM& KeyData;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMKey(TMessage& m)
      : Msg(m.Msg), CharCode(m.WParam), KeyData(m.LParam), Result(m.Result), Base(m) {}
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;

struct TWMTimer {
  UINT Msg;
  UINT_PTR TimerID;
  LPARAM TimerProc;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMTimer(TMessage& m)
      : Msg(m.Msg), TimerID(m.WParam), TimerProc(m.LParam), Result(m.Result), Base(m) {}
};

struct TWMSize {
  UINT Msg;
  WPARAM SizeType;
  int Width;
  int Height;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMSize(TMessage& m)
      : Msg(m.Msg), SizeType(m.WParam), Width(LOWORD(static_cast<uintptr_t>(m.LParam))),
        Height(HIWORD(static_cast<uintptr_t>(m.LParam))), Result(m.Result), Base(m) {}
};

struct TWMMove {
  UINT Msg;
  int XPos;
  int YPos;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMMove(TMessage& m)
      : Msg(m.Msg), XPos(GET_X_LPARAM(m.LParam)), YPos(GET_Y_LPARAM(m.LParam)), Result(m.Result),
        Base(m) {}
};

// WM_SETFOCUS / WM_KILLFOCUS: the window that loses or gains the focus.
struct TWMFocus {
  UINT Msg;
  HWND FocusedWnd;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMFocus(TMessage& m)
      : Msg(m.Msg), FocusedWnd(reinterpret_cast<HWND>(m.WParam)), Result(m.Result), Base(m) {}
};
using TWMSetFocus = TWMFocus;
using TWMKillFocus = TWMFocus;

// WM_ERASEBKGND and WM_PAINT; no device context travels in this platform (a control draws through
// its canvas), so DC is always 0.
struct TWMPaint {
  UINT Msg;
  WPARAM DC;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMPaint(TMessage& m) : Msg(m.Msg), DC(m.WParam), Result(m.Result), Base(m) {}
};
using TWMEraseBkgnd = TWMPaint;

struct TWMGetDlgCode {
  UINT Msg;
  WPARAM CharCode;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMGetDlgCode(TMessage& m) : Msg(m.Msg), CharCode(m.WParam), Result(m.Result), Base(m) {}
};

// WM_CONTEXTMENU: the pointer in screen coordinates.
struct TWMContextMenu {
  UINT Msg;
  HWND hWnd;
  int XPos;
  int YPos;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMContextMenu(TMessage& m)
      : Msg(m.Msg), hWnd(reinterpret_cast<HWND>(m.WParam)), XPos(GET_X_LPARAM(m.LParam)),
        YPos(GET_Y_LPARAM(m.LParam)), Result(m.Result), Base(m) {}
  TPoint Pos() const { return {XPos, YPos}; }
};

// CM_HITTEST: the point in client coordinates; a control answers HTCLIENT to claim it.
struct TCMHitTest {
  UINT Msg;
  int XPos;
  int YPos;
  LRESULT& Result;
  TMessage& Base;
  explicit TCMHitTest(TMessage& m)
      : Msg(m.Msg), XPos(GET_X_LPARAM(m.LParam)), YPos(GET_Y_LPARAM(m.LParam)), Result(m.Result),
        Base(m) {}
};

// WM_NEXTDLGCTL: LOWORD(LParam) != 0: WParam is the window to focus; else WParam 0 moves to the next
// tab stop and non-zero to the previous one.
struct TWMNextDlgCtl {
  UINT Msg;
  WPARAM CtlFocus;
  bool Handle;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMNextDlgCtl(TMessage& m)
      : Msg(m.Msg), CtlFocus(m.WParam), Handle(LOWORD(static_cast<uintptr_t>(m.LParam)) != 0),
        Result(m.Result), Base(m) {}
};

struct TWMCommand {
  UINT Msg;
  WORD ItemID;
  WORD NotifyCode;
  HWND Ctl;
  LRESULT& Result;
  TMessage& Base;
  explicit TWMCommand(TMessage& m)
      : Msg(m.Msg), ItemID(LOWORD(m.WParam)), NotifyCode(HIWORD(m.WParam)),
        Ctl(reinterpret_cast<HWND>(m.LParam)), Result(m.Result), Base(m) {}
};

}  // namespace vcl
