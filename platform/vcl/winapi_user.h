// The USER part of the Windows interface: windows as handles with a message method, posted and sent
// messages, window timers, the default window procedure, MessageBeep and the keyboard state.
//
// There are no operating-system windows behind a handle: a window is an entry of the platform's
// window table whose messages go to a method. Windowed controls get one when they get their handle;
// AllocateHWnd makes a hidden one for any method. A handle is never reused, so messages, timers and
// calls for a window that is gone find nothing and do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/messages.h"

namespace vcl {

using TWndMethod = std::function<void(TMessage& Message)>;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// A hidden window whose messages go to Method; DeallocateHWnd releases it with its timers. Messages
// still queued for it are dropped.
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);
bool IsWindow(HWND Wnd);

// Queues a message for the window; returns false (and queues nothing) for an unknown window. The
// queue is worked off by Application->ProcessMessages, before timers and painting.
BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Delivers at once through the window's method; 0 for an unknown window. An exception that escapes
// the method goes to the application's exception handler, as in a message loop.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// The smallest interval a timer runs at; shorter ones, zero included, are raised to it.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts or restarts timer IDEvent of Wnd: every Elapse ms the window receives WM_TIMER (WParam the
// id), or TimerFunc is called instead when given. Returns IDEvent (1 for id 0), or 0 when the window
// is unknown or timers are refused (Application->SetRefuseTimers). With Wnd null a TimerFunc is
// required and a fresh id is returned.
UINT_PTR SetTimer(HWND Wnd, UINT_PTR IDEvent, UINT Elapse, TIMERPROC TimerFunc);
// Stops the timer; false when there was none (killing twice is harmless).
BOOL KillTimer(HWND Wnd, UINT_PTR IDEvent);

// What a window does with a message it does not handle: nothing, result 0.
LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// MessageBeep sounds. Headless, every call is recorded in a log that tests read and clear.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_SIMPLEBEEP = 0xFFFFFFFF;
BOOL MessageBeep(UINT Type);
const std::vector<UINT>& MessageBeepLog();
void ClearMessageBeepLog();

// The keyboard and mouse-button state as the input road last left it: the high bit (the value is
// negative) while the key is down, bit 0 toggled by each press (Caps Lock style).
SHORT GetKeyState(int VirtKey);
SHORT GetAsyncKeyState(int VirtKey);

// Milliseconds of the application clock: the steady clock, or the virtual clock when tests switched
// it on (Application->UseVirtualClock).
DWORD GetTickCount();
// The double-click time: the second press of a double click comes at most this many ms after the first.
UINT GetDoubleClickTime();

}  // namespace vcl
