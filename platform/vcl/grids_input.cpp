// Grids: mouse (selection, sizing, moving, fixed-cell clicks, the scroll bars with their repeat
// timer), the wheel, keyboard navigation and the dialog codes. The state machine and the key table
// are in the unit header.

#include "vcl/grids.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Hit testing for sizing and the scroll bars

int TCustomGrid::SizingHit(const TLayout& L, TAxisKind Kind, int X, int Y) const {
  // Columns are sized in the fixed rows, rows in the fixed columns.
  const TAxisInfo& along = Kind == akCols ? L.X : L.Y;
  const TAxisInfo& across = Kind == akCols ? L.Y : L.X;
  const int pos = Kind == akCols ? X : Y;
  const int other = Kind == akCols ? Y : X;
  // A press counts only inside the fixed band across the axis: column edges are grabbed in the
  // fixed rows, row edges in the fixed columns. It must also fall within the area's extent along
  // the axis.
  if (other < 0 || other >= std::min(across.FixedBoundary, across.Extent)) return -1;
  if (pos < 0 || pos >= along.Extent) return -1;
  const TGridAxis& axis = Axis(Kind);
  int best = -1, bestDistance = INT_MAX;
  for (int i = along.First; i <= along.LastPartial; ++i) {
    const int edge = CellStart(along, Kind, i) + axis.Size(i);
    if (pos < edge - SizingZone || pos >= edge + along.Line + SizingZone) continue;
    const int distance = pos < edge ? edge - pos : std::max(0, pos - (edge + along.Line - 1));
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

bool TCustomGrid::ScrollBarDown(const TLayout& L, int X, int Y) {
  // The vertical bar is tested first. A press inside a bar's bounds that hits no part is still
  // consumed.
  for (bool vertical : {true, false}) {
    if (!(vertical ? L.VertBar : L.HorzBar)) continue;
    const TPlainScrollBar bar = ScrollBar(L, vertical);
    if (!bar.Bounds.Contains({X, Y})) continue;
    const TScrollBarPart part = bar.HitTest({X, Y});
    if (part == TScrollBarPart::None) return true;
    FMouseState = TMouseState::ScrollBar;
    FScrollVertical = vertical;
    FScrollPart = part;
    FScrollPoint = {X, Y};
    // For the thumb, this records the grab offset within it, its start in the track and the
    // current first scrolled cell. Other parts step once at once and start the repeat timer.
    if (part == TScrollBarPart::Thumb) {
      const TRect thumb = bar.ThumbRect(), track = bar.Track();
      FThumbGrab = bar.GrabAt({X, Y});
      FThumbDragStart = vertical ? thumb.Top - track.Top : thumb.Left - track.Left;
      FThumbDragPos = vertical ? FTopLeft.Y : FTopLeft.X;
    } else {
      ScrollStep();
      // FScrollTimer is set only when SetTimer succeeds, so StopScrollTimer kills only a timer
      // that exists.
      if (HandleAllocated() && SetTimer(Handle(), ScrollTimerId, ScrollRepeatDelay, nullptr) != 0) FScrollTimer = true;
    }
    InvalidateGrid();
    return true;
  }
  // The corner box between the bars takes the press and does nothing.
  return L.VertBar && L.HorzBar && X >= L.X.Extent && Y >= L.Y.Extent;
}

// Scrolling goes through SetTopLeft on one axis.
void TCustomGrid::ScrollBy(bool Vertical, int Delta) {
  if (Vertical) {
    SetTopLeft(FTopLeft.X, FTopLeft.Y + Delta);
  } else {
    SetTopLeft(FTopLeft.X + Delta, FTopLeft.Y);
  }
}

void TCustomGrid::ScrollStep() {
  // The layout is recomputed on each step because the previous step may have moved the thumb.
  const TLayout layout = CalcLayout();
  if (!(FScrollVertical ? layout.VertBar : layout.HorzBar)) return;
  const TPlainScrollBar bar = ScrollBar(layout, FScrollVertical);
  // Like a system scroll bar, a held part acts only while the pointer is over it; only the
  // position along the bar counts.
  const TPoint along = FScrollVertical ? TPoint{bar.Bounds.Left, FScrollPoint.Y} : TPoint{FScrollPoint.X, bar.Bounds.Top};
  // The thumb never steps. Once the thumb has moved under the pointer, the part hit there changes
  // and stepping stops.
  if (FScrollPart == TScrollBarPart::Thumb || bar.HitTest(along) != FScrollPart) return;
  // PositionFor gives the target position for the held part, and the difference from the bar's
  // position scrolls.
  ScrollBy(FScrollVertical, bar.PositionFor(FScrollPart) - bar.Position);
}

void TCustomGrid::ScrollBarMove(int X, int Y) {
  // The pointer is always stored, because ScrollStep hit-tests it for held arrows and track.
  FScrollPoint = {X, Y};
  if (FScrollPart != TScrollBarPart::Thumb) return;
  const TLayout layout = CalcLayout();
  if (!(FScrollVertical ? layout.VertBar : layout.HorzBar)) return;
  const TPlainScrollBar bar = ScrollBar(layout, FScrollVertical);
  const TRect track = bar.Track(), thumb = bar.ThumbRect();
  const int range = FScrollVertical ? track.Height() - thumb.Height() : track.Width() - thumb.Width();
  // The new thumb start is the pointer's offset in the track minus the grab offset, clamped to
  // 0..range. With a track at 20..220, a 40-pixel thumb (range 160), a grab of 10 and Y at 100,
  // the start is 70.
  const int start = std::clamp((FScrollVertical ? Y - track.Top : X - track.Left) - FThumbGrab, 0, std::max(range, 0));
  if (start == FThumbDragStart) return;
  FThumbDragStart = start;
  FThumbDragPos = bar.PositionAtThumb(start);
  // With goThumbTracking the grid scrolls live. Otherwise the position waits in FThumbDragPos
  // until ScrollBarUp applies it.
  if (FOptions.Contains(goThumbTracking)) ScrollBy(FScrollVertical, FThumbDragPos - (FScrollVertical ? FTopLeft.Y : FTopLeft.X));
  InvalidateGrid();
}

void TCustomGrid::ScrollBarUp() {
  StopScrollTimer();
  // Part and target are read before the fields reset to None and -1, so a released thumb drag
  // without tracking still scrolls to where it was dropped.
  const TScrollBarPart part = FScrollPart;
  const int target = FThumbDragPos;
  FScrollPart = TScrollBarPart::None;
  FThumbDragStart = -1;
  FThumbDragPos = -1;
  if (part == TScrollBarPart::Thumb && target >= 0 && !FOptions.Contains(goThumbTracking)) {
    ScrollBy(FScrollVertical, target - (FScrollVertical ? FTopLeft.Y : FTopLeft.X));
  }
  InvalidateGrid();
}

void TCustomGrid::StopScrollTimer() {
  if (!FScrollTimer) return;
  FScrollTimer = false;
  if (HandleAllocated()) KillTimer(Handle(), ScrollTimerId);
}

void TCustomGrid::WndProc(TMessage& Message) {
  // The first tick comes after ScrollRepeatDelay. SetTimer with the same id then re-arms at
  // ScrollRepeatInterval, and a tick outside a held arrow or track stops the timer.
  if (Message.Msg == WM_TIMER && Message.WParam == ScrollTimerId) {
    if (FMouseState == TMouseState::ScrollBar && FScrollPart != TScrollBarPart::Thumb && FScrollTimer) {
      ScrollStep();
      SetTimer(Handle(), ScrollTimerId, ScrollRepeatInterval, nullptr);
    } else {
      StopScrollTimer();
    }
    Message.Result = 0;
    return;
  }
  TControlRef self = Ref();
  TCustomControl::WndProc(Message);
  // A descendant's MouseUp that skips the inherited one must not leave a drag running.
  if (self && Message.Msg == WM_LBUTTONUP && FMouseState != TMouseState::Idle) CancelMouseState();
}

void TCustomGrid::DestroyWnd() {
  // The timer is killed while the window handle still exists.
  StopScrollTimer();
  TCustomControl::DestroyWnd();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TCustomGrid::SetCursorShape(TCursor Shape) {
  // The control's own cursor is saved on the first change and restored when crDefault is asked
  // for. For example, crHSplit then crVSplit saves once, and crDefault puts the saved cursor back.
  if (Shape != crDefault) {
    if (!FCursorChanged) {
      FSavedCursor = Cursor();
      FCursorChanged = true;
    }
    if (Cursor() != Shape) SetCursor(Shape);
  } else if (FCursorChanged) {
    FCursorChanged = false;
    SetCursor(FSavedCursor);
  }
}

// Ends any drag, clears the pressed fixed cell and restores the cursor. It is used when a release
// or capture loss never reaches MouseUp.
void TCustomGrid::CancelMouseState() {
  if (FMouseState == TMouseState::ScrollBar) {
    StopScrollTimer();
    FScrollPart = TScrollBarPart::None;
    FThumbDragStart = -1;
    FThumbDragPos = -1;
  }
  FMouseState = TMouseState::Idle;
  if (FPressedCell.X >= 0) {
    FPressedCell = {-1, -1};
    InvalidateGrid();
  }
  SetCursorShape(crDefault);
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  // Focus comes first. Its handlers may destroy the grid, hence the check on self.
  if (!ComponentState().Contains(csDesigning) && CanFocus() && !Focused()) {
    SetFocus();
    if (!self) return;
  }
  // Priority is scroll bars, then column edges, then row edges, then cells. Row edges are tested
  // only when no column edge is hit.
  if (Button == mbLeft && FMouseState == TMouseState::Idle) {
    const TLayout layout = CalcLayout();
    const int sizeCol = FOptions.Contains(goColSizing) ? SizingHit(layout, akCols, X, Y) : -1;
    const int sizeRow = sizeCol < 0 && FOptions.Contains(goRowSizing) ? SizingHit(layout, akRows, X, Y) : -1;
    if (ScrollBarDown(layout, X, Y)) {
      return;  // the bars stand for non-client ones: no OnMouseDown
    } else if (sizeCol >= 0) {
      FMouseState = TMouseState::ColSizing;
      FSizingIndex = sizeCol;
      // FSizingStart is the cell's start, so the new size in MouseMove is the pointer position
      // minus it.
      FSizingStart = CellStart(layout.X, akCols, sizeCol);
      SetCursorShape(crHSplit);
    } else if (sizeRow >= 0) {
      FMouseState = TMouseState::RowSizing;
      FSizingIndex = sizeRow;
      FSizingStart = CellStart(layout.Y, akRows, sizeRow);
      SetCursorShape(crVSplit);
    } else {
      const int c = CellAt(layout.X, akCols, X), r = CellAt(layout.Y, akRows, Y);
      if (c >= 0 && r >= 0) {
        // In fixed cells, a fixed row over a scrolling column can start a column move and a fixed
        // column over a scrolling row can start a row move. Otherwise a fixed click is tracked if
        // its option is set. A fixed-by-fixed corner cell can only be a fixed click.
        if (c < FFixedCols || r < FFixedRows) {
          if (FOptions.Contains(goColMoving) && r < FFixedRows && c >= FFixedCols) {
            FMouseState = TMouseState::ColMoving;
            FMoveFrom = c;
          } else if (FOptions.Contains(goRowMoving) && c < FFixedCols && r >= FFixedRows) {
            FMouseState = TMouseState::RowMoving;
            FMoveFrom = r;
          } else if ((FOptions.Contains(goFixedColClick) && c < FFixedCols) ||
                     (FOptions.Contains(goFixedRowClick) && r < FFixedRows)) {
            FMouseState = TMouseState::FixedClick;
          }
          if (FMouseState != TMouseState::Idle) {
            FPressedCell = {c, r};
            InvalidateGrid();
          }
        } else {
          // Shift extends the selection only with goRangeSelect and without goEditing.
          const bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect) &&
                              !FOptions.Contains(goEditing);
          const bool onCurrent = c == FCurrent.X && r == FCurrent.Y;
          FMouseState = TMouseState::Selecting;
          // A click on the current cell of an editable grid opens the editor. Any other click
          // moves there with FocusCell, which keeps the selection anchor only when extending.
          if (onCurrent && !extend && FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect)) {
            MoveCurrent(c, r, true, true);
            SetEditorMode(true);
          } else {
            FocusCell(c, r, !extend);
          }
          if (!self) return;
        }
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::ExtendOrMoveTo(int X, int Y) {
  const TLayout layout = CalcLayout();
  // Past an edge of the area the target is the next cell beyond the visible ones, which scrolls.
  auto target = [&](TAxisKind kind, const TAxisInfo& info, int coord) {
    const int fixed = FixedCount(kind), count = Axis(kind).Count();
    // Past the fixed edge the target is the cell before the first visible one, but never a fixed
    // cell. Past the far edge it is the cell after the last full one. With First 5 and one fixed
    // column, dragging into the fixed area targets 4, so each move scrolls one more.
    if (coord < info.FixedBoundary) return std::max(fixed, info.First - 1);
    if (coord >= info.Extent) return std::min(count - 1, info.LastFull + 1);
    const int index = CellAt(info, kind, coord);
    // A point inside the extent but past the last cell targets the last cell.
    return index < 0 ? count - 1 : index;
  };
  // With goRowSelect the column never changes during a drag.
  int c = FOptions.Contains(goRowSelect) ? FCurrent.X : target(akCols, layout.X, X);
  int r = target(akRows, layout.Y, Y);
  if (c == FCurrent.X && r == FCurrent.Y) return;
  const bool range = FOptions.Contains(goRangeSelect) && !FOptions.Contains(goEditing);
  FocusCell(c, r, !range);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  // A release that never reached MouseUp ends the drag here.
  if (FMouseState != TMouseState::Idle && !Shift.Contains(ssLeft)) CancelMouseState();
  switch (FMouseState) {
    case TMouseState::Selecting:
      ExtendOrMoveTo(X, Y);
      break;
    case TMouseState::ColSizing:
      // The width is the pointer position minus the cell start, never below 0. With a start of 120
      // and X at 200, the width is 80.
      SetColWidths(FSizingIndex, std::max(0, X - FSizingStart));
      break;
    case TMouseState::RowSizing:
      SetRowHeights(FSizingIndex, std::max(0, Y - FSizingStart));
      break;
    case TMouseState::ScrollBar:
      ScrollBarMove(X, Y);
      break;
    case TMouseState::Idle: {
      const TLayout layout = CalcLayout();
      if (FOptions.Contains(goColSizing) && SizingHit(layout, akCols, X, Y) >= 0) {
        SetCursorShape(crHSplit);
      } else if (FOptions.Contains(goRowSizing) && SizingHit(layout, akRows, X, Y) >= 0) {
        SetCursorShape(crVSplit);
      } else {
        SetCursorShape(crDefault);
      }
      // Only fixed cells are hot-tracked; a scrolling cell or empty space clears the hot cell.
      if (FOptions.Contains(goFixedHotTrack)) {
        TGridCoord hot{CellAt(layout.X, akCols, X), CellAt(layout.Y, akRows, Y)};
        if (hot.X < 0 || hot.Y < 0 || (hot.X >= FFixedCols && hot.Y >= FFixedRows)) hot = {-1, -1};
        if (!(hot == FHotCell)) {
          FHotCell = hot;
          InvalidateGrid();
        }
      }
      break;
    }
    default:
      break;
  }
  if (!self) return;
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  if (Button == mbLeft) {
    // State, pressed cell and source index are read before the reset, and the actions below work
    // from these copies.
    const TMouseState state = FMouseState;
    const TGridCoord pressed = FPressedCell;
    const int from = FMoveFrom;
    if (state == TMouseState::ScrollBar) ScrollBarUp();
    FMouseState = TMouseState::Idle;
    if (FPressedCell.X >= 0) {
      FPressedCell = {-1, -1};
      InvalidateGrid();
    }
    if (state == TMouseState::ScrollBar) return;  // no OnMouseUp for the bars
    const TLayout layout = CalcLayout();
    if (state == TMouseState::ColMoving) {
      // A drop off any cell goes to the first scrolling column when left of the area, otherwise to
      // the last column. The result is clamped into the scrolling columns, so dropping at X -5
      // moves the column to FFixedCols.
      const int to = std::clamp(CellAt(layout.X, akCols, X) < 0 ? (X < 0 ? FFixedCols : ColCount() - 1)
                                                                : CellAt(layout.X, akCols, X),
                                FFixedCols, ColCount() - 1);
      if (to != from) MoveColumn(from, to);
    } else if (state == TMouseState::RowMoving) {
      const int to = std::clamp(CellAt(layout.Y, akRows, Y) < 0 ? (Y < 0 ? FFixedRows : RowCount() - 1)
                                                                : CellAt(layout.Y, akRows, Y),
                                FFixedRows, RowCount() - 1);
      if (to != from) MoveRow(from, to);
    } else if (state == TMouseState::FixedClick) {
      // A fixed click fires only when the release falls on the same cell as the press.
      if (CellAt(layout.X, akCols, X) == pressed.X && CellAt(layout.Y, akRows, Y) == pressed.Y) {
        FixedCellClick(pressed.X, pressed.Y);
      }
    }
    if (!self) return;
    // The split cursor stays while the pointer still rests on a sizing edge.
    const bool inZone = (FOptions.Contains(goColSizing) && SizingHit(layout, akCols, X, Y) >= 0) ||
                        (FOptions.Contains(goRowSizing) && SizingHit(layout, akRows, X, Y) >= 0);
    if (!inZone) SetCursorShape(crDefault);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::WMCancelMode(TWMNoParams& Message) {
  TCustomControl::WMCancelMode(Message);
  // Losing the mouse mid-drag ends the drag without its MouseUp actions.
  CancelMouseState();
}

void TCustomGrid::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (FHotCell.X >= 0) {
    FHotCell = {-1, -1};
    InvalidateGrid();
  }
  if (FMouseState == TMouseState::Idle) SetCursorShape(crDefault);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // The inherited handler may take the wheel first. If it does not, the grid scrolls
  // WheelScrollLines rows, and the wheel counts as handled either way.
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  SetTopRow(TopRow() + WheelScrollLines);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  SetTopRow(TopRow() - WheelScrollLines);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void TCustomGrid::WMGetDlgCode(TWMGetDlgCode& Message) {
  // Arrows are always wanted, Tab only with goTabs, and typed characters only with goEditing.
  Message.Result = DLGC_WANTARROWS;
  if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
  if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

void TCustomGrid::KeyDown(WORD& Key, TShiftState Shift) {
  TControlRef self = Ref();
  TCustomControl::KeyDown(Key, Shift);
  // An OnKeyDown handler that zeroes the key stops navigation.
  if (!self || Key == 0) return;
  KeyNavigate(Key, Shift);
}

void TCustomGrid::KeyNavigate(WORD Key, TShiftState Shift) {
  const bool range = FOptions.Contains(goRangeSelect) && !FOptions.Contains(goEditing);
  const bool ctrl = Shift.Contains(ssCtrl);
  const bool rowSelect = FOptions.Contains(goRowSelect);
  bool extend = Shift.Contains(ssShift) && range;
  const int lastCol = ColCount() - 1, lastRow = RowCount() - 1;
  int c = FCurrent.X, r = FCurrent.Y;
  switch (Key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_LEFT:
      // With goRowSelect, Left, Right, Home and End scroll the columns instead of moving the
      // current cell.
      if (rowSelect) return SetLeftCol(LeftCol() - 1);
      --c;
      break;
    case VK_RIGHT:
      if (rowSelect) return SetLeftCol(LeftCol() + 1);
      ++c;
      break;
    case VK_HOME:
      if (ctrl) {
        r = FFixedRows;
        if (!rowSelect) c = FFixedCols;
      } else if (rowSelect) {
        return SetLeftCol(FFixedCols);
      } else {
        c = FFixedCols;
      }
      break;
    case VK_END:
      if (ctrl) {
        r = lastRow;
        if (!rowSelect) c = lastCol;
      } else if (rowSelect) {
        return SetLeftCol(MaxLeftCol());
      } else {
        c = lastCol;
      }
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      // One page is the number of visible rows, at least 1. The top row and the current row both
      // move by it, so with 10 visible rows Next takes row 5 to 15.
      const int page = std::max(1, VisibleRowCount()) * (Key == VK_PRIOR ? -1 : 1);
      SetTopRow(TopRow() + page);
      r += page;
      break;
    }
    case VK_TAB:
      if (!FOptions.Contains(goTabs)) return;
      extend = false;
      if (!Shift.Contains(ssShift)) {
        // Tab past the last column wraps to the first scrolling column of the next row, and stops
        // on the last cell. Shift+Tab mirrors this, and Tab never extends the selection.
        if (++c > lastCol) {
          if (r < lastRow) {
            c = FFixedCols;
            ++r;
          } else {
            c = lastCol;
          }
        }
      } else if (--c < FFixedCols) {
        if (r > FFixedRows) {
          c = lastCol;
          --r;
        } else {
          c = FFixedCols;
        }
      }
      break;
    case VK_F2:
      SetEditorMode(true);
      return;
    case VK_ESCAPE:
      // With an always-shown editor, Escape restores the start text; otherwise it closes the
      // editor without committing.
      if (FEditorMode && AlwaysShowEditor() && FInplaceEdit != nullptr) {
        FInplaceEdit->SetText(FEditStartText);
        FInplaceEdit->SelectAll();
      } else if (FEditorMode) {
        HideEdit(true);
      }
      return;
    default:
      return;
  }
  // The target is clamped into the scrolling cells before FocusCell, so Up on the first scrolling
  // row stays there.
  c = std::clamp(c, FFixedCols, lastCol);
  r = std::clamp(r, FFixedRows, lastRow);
  FocusCell(c, r, !extend);
}

void TCustomGrid::KeyPress(char32_t& Key) {
  TControlRef self = Ref();
  TCustomControl::KeyPress(Key);
  if (!self || Key == 0) return;
  // With an always-shown editor, Enter commits without closing; otherwise Enter toggles editor
  // mode when editing is allowed.
  if (Key == U'\r' && AlwaysShowEditor()) {
    UpdateText();
    Key = 0;
  } else if (Key == U'\r' && CanEditShow()) {
    SetEditorMode(!FEditorMode);
    Key = 0;
  } else if (Key >= 32 && Key != 127 && !FEditorMode && CanEditShow()) {
    // Typing on the grid opens the editor; the character replaces the selected cell text.
    ShowEditor();
    if (FEditorMode && FInplaceEdit != nullptr && FInplaceEdit->Visible()) {
      // The character is resent to the editor, whose text ShowEditor selected in full.
      FInplaceEdit->Perform(WM_CHAR, Key, 0);
      Key = 0;
    }
  }
}

void TCustomGrid::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  InvalidateGrid();
  // Focus on an always-editing grid reopens the editor, unless FMovingEditor is set.
  if (FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor) && !FMovingEditor) SetEditorMode(true);
}

void TCustomGrid::WMKillFocus(TWMKillFocus& Message) {
  TCustomControl::WMKillFocus(Message);
  InvalidateGrid();
}

void TCustomGrid::WMSize(TWMSize& Message) {
  TCustomControl::WMSize(Message);
  // The layout is recomputed after each size change of the window.
  UpdateAfterSizes();
}

}  // namespace vcl
