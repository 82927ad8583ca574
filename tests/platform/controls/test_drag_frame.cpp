// Drag and drop by simulated mouse, size constraints under alignment and anchors, and the bevels
// and border width of a windowed control's frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/streaming.h"

using namespace vcl;
using namespace vcl::Automation;
using testsupport::FormTest;
using testsupport::PixelIs;

namespace {

// Fills its whole client area with its Color, so any pixel of another colour belongs to the frame.
class TBox : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
};

// Owns and parents the box with Parent and places it at R in Parent's client coordinates. The name
// is what NameOf writes into the drag log.
TBox* MakeBox(TWinControl* Parent, const std::string& Name, TRect R) {
  auto* b = new TBox(Parent);
  b->SetName(Name);
  b->SetBoundsRect(R);
  b->SetParent(Parent);
  return b;
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

class DragTest : public FormTest {
 protected:
  // Source is at (10,10), Target at (100,10) and Other at (10,90). Only Target has OnDragOver and
  // OnDragDrop, so it is the only control that can accept a drop. Each handler logs coordinates in
  // its own control's client space. For example, form point (110,20) becomes (10,10) in Target.
  void SetUp() override {
    FormTest::SetUp();
    Source = MakeBox(Form, "Source", TRect(10, 10, 60, 60));
    Target = MakeBox(Form, "Target", TRect(100, 10, 150, 60));
    Other = MakeBox(Form, "Other", TRect(10, 90, 60, 140));
    Source->SetDragMode(dmAutomatic);
    Source->SetDragCursor(crHandPoint);
    Source->SetOnClick([this](TObject*) { Log.push_back("click"); });
    Source->SetOnStartDrag([this](TObject* s, TObject*&) { Log.push_back("start:" + NameOf(s)); });
    Source->SetOnEndDrag([this](TObject*, TObject* t, int x, int y) {
      Log.push_back("end:" + NameOf(t) + "@" + std::to_string(x) + "," + std::to_string(y));
    });
    Target->SetOnDragOver([this](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
      // Indexed by the drag state, so this relies on TDragState being ordered enter, leave, move.
      static const char* states[] = {"enter", "leave", "move"};
      Log.push_back(NameOf(s) + ":" + states[st] + "@" + std::to_string(x) + "," + std::to_string(y) + " from " +
                    NameOf(src));
      // A case can set AcceptDrops to false so that Target refuses, which turns the drop into a
      // leave.
      accept = AcceptDrops;
    });
    Target->SetOnDragDrop([this](TObject* s, TObject* src, int x, int y) {
      Log.push_back(NameOf(s) + ":drop@" + std::to_string(x) + "," + std::to_string(y) + " from " + NameOf(src));
    });
  }
  // Gives "null" for nullptr or for any object that is not a component, which is how a drag that
  // ended on no target shows up in the log.
  static std::string NameOf(TObject* o) {
    auto* c = dynamic_cast<TComponent*>(o);
    return c != nullptr ? c->Name() : "null";
  }
  // Form client coordinates: the pointer moves over the form whatever control it is over.
  void MoveTo(int X, int Y) { MouseMove(Form, X, Y); }
  TBox *Source = nullptr, *Target = nullptr, *Other = nullptr;
  std::vector<std::string> Log;
  bool AcceptDrops = true;
};

// The press at (20,20) is inside Source. Moving by 3 and 2 pixels stays under the drag threshold,
// while the move to (40,20) passes it. Over Source, which has no OnDragOver, the cursor shows
// crNoDrop. Over the accepting Target it shows DragCursor. Entering at (110,20) logs only enter;
// the next move logs move. The release at (112,25) maps to Target's (12,15), which appears in drop
// and end.
TEST_F(DragTest, DraggingOntoAnAcceptingControlDropsThereWithTheEventsInOrder) {
  Press(Form, mbLeft, 20, 20);
  MoveTo(23, 22);  // within the threshold: still a press
  EXPECT_TRUE(Log.empty());
  EXPECT_FALSE(Source->Dragging());
  MoveTo(40, 20);  // past it, over the source (which has no OnDragOver)
  EXPECT_TRUE(Source->Dragging());
  EXPECT_EQ(Screen->CurrentCursor(), crNoDrop);
  MoveTo(110, 20);
  EXPECT_EQ(Screen->CurrentCursor(), crHandPoint);
  MoveTo(112, 25);
  Release(Form, mbLeft, 112, 25);
  const std::vector<std::string> expected = {
      "start:Source",
      "Target:enter@10,10 from Source",
      "Target:move@12,15 from Source",
      "Target:drop@12,15 from Source",
      "end:Target@12,15",
  };
  EXPECT_EQ(Log, expected);
  EXPECT_FALSE(Source->Dragging());
  EXPECT_NE(Screen->CurrentCursor(), crNoDrop);
}

// In both cases Target hears a leave and OnEndDrag gets no target. The end point is in Source's
// coordinates: the release at form (110,20) minus Source's origin (10,10) gives (100,10).
TEST_F(DragTest, RefusedOrCancelledDragsDropNothingAndStillEnd) {
  struct Case {
    const char* Name;
    bool Accept;
    bool Escape;  // Escape over the target instead of releasing there
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"refused", false, false,
       {"start:Source", "Target:enter@10,10 from Source", "Target:leave@10,10 from Source", "end:null@100,10"}},
      {"escape", true, true,
       {"start:Source", "Target:enter@10,10 from Source", "Target:leave@10,10 from Source", "end:null@100,10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Log.clear();
    AcceptDrops = c.Accept;
    // Each case presses somewhere else, so the second press is no double click.
    const int at = c.Escape ? 30 : 20;
    Press(Form, mbLeft, at, at);
    MoveTo(110, 20);
    if (c.Escape) {
      // Escape cancels the drag at once, before the button comes up, so the later release drops
      // nothing.
      KeyDown(Form, VK_ESCAPE);
      EXPECT_FALSE(Source->Dragging());
      KeyUp(Form, VK_ESCAPE);
    }
    Release(Form, mbLeft, 110, 20);
    EXPECT_EQ(Log, c.Expected);
    EXPECT_FALSE(Source->Dragging());
  }
}

// A press and release with no movement yields only OnClick, with no drag events.
TEST_F(DragTest, LeavingATargetTellsItAndAClickWithoutMovingStaysAClick) {
  Click(Form, 20, 20);
  EXPECT_EQ(Log, std::vector<std::string>{"click"});
  Log.clear();
  Press(Form, mbLeft, 30, 30);  // away from the click, which would make this a double click
  MoveTo(110, 20);
  // Leaving Target logs the point in Target's coordinates: (30-100, 100-10) gives (-70,90). The
  // end point in Source's coordinates is (30-10, 100-10), or (20,90).
  MoveTo(30, 100);  // over Other, which takes no drops
  EXPECT_EQ(Screen->CurrentCursor(), crNoDrop);
  Release(Form, mbLeft, 30, 100);
  const std::vector<std::string> expected = {"start:Source", "Target:enter@10,10 from Source",
                                             "Target:leave@-70,90 from Source", "end:null@20,90"};
  EXPECT_EQ(Log, expected);
}

// In dmManual mode the press and move start nothing and nothing is logged. BeginDrag(true) starts
// the drag right away, with the pointer over Source. The new OnStartDrag handler swaps in token as
// the drag object, so Target reports "from Token" and no "start:" entry appears. The pointer does
// not move after entering Target, so there is no move entry, and EndDrag(true) drops at Target's
// (10,10).
TEST_F(DragTest, ManualModeDragsOnlyByBeginDragAndTheStartEventMayNameTheSource) {
  Source->SetDragMode(dmManual);
  Press(Form, mbLeft, 20, 20);
  MoveTo(110, 20);
  Release(Form, mbLeft, 110, 20);
  EXPECT_TRUE(Log.empty());

  TComponent token(nullptr);
  token.SetName("Token");
  Source->SetOnStartDrag([&](TObject*, TObject*& object) { object = &token; });
  MoveTo(20, 20);
  Source->BeginDrag(true);
  EXPECT_TRUE(Source->Dragging());
  MoveTo(110, 20);
  Source->EndDrag(true);
  const std::vector<std::string> expected = {"Target:enter@10,10 from Token", "Target:drop@10,10 from Token",
                                             "end:Target@10,10"};
  EXPECT_EQ(Log, expected);
}

// With dkDock, the drag raises only OnStartDock and OnEndDock. Target's OnDragOver is never
// called, and the end reports no target.
TEST_F(DragTest, DockKindRaisesTheDockingEventsAndAsksNoTarget) {
  Source->SetDragKind(dkDock);
  Source->SetOnStartDock([this](TObject*, TObject*&) { Log.push_back("startdock"); });
  Source->SetOnEndDock([this](TObject*, TObject* t, int, int) { Log.push_back("enddock:" + NameOf(t)); });
  Press(Form, mbLeft, 20, 20);
  MoveTo(110, 20);
  Release(Form, mbLeft, 110, 20);
  EXPECT_EQ(Log, (std::vector<std::string>{"startdock", "enddock:null"}));
}

// ---------------------------------------------------------------------------------------------
// Constraints

TEST_F(FormTest, ConstraintsLimitSizesSetByTheProgramByAlignmentAndByAnchors) {
  // alTop would stretch the box across the form, but MaxWidth caps it at 120 from the left edge.
  // The height of 30 is kept.
  auto* top = MakeBox(Form, "Top", TRect(0, 0, 10, 30));
  top->Constraints()->SetMaxWidth(120);
  top->SetAlign(alTop);
  EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 120, 30));

  auto* client = MakeBox(Form, "Client", TRect(0, 0, 10, 10));
  client->Constraints()->SetMinHeight(200);
  client->Constraints()->SetMaxWidth(80);
  client->SetAlign(alClient);
  // The client box starts below Top at y 30. MinHeight 200 makes it taller than the space left,
  // and MaxWidth makes it 80 wide, giving (0,30,80,230).
  EXPECT_EQ(client->BoundsRect(), TRect(0, 30, 80, 230));  // taller than what is left, narrower

  auto* left = MakeBox(Form, "Left", TRect(0, 0, 100, 10));
  left->Constraints()->SetMaxWidth(40);
  left->SetAlign(alLeft);
  EXPECT_EQ(left->Width(), 40);
  // The left-aligned box keeps only 40 of its 100 pixels, and the client box's left edge moves to
  // x 40.
  EXPECT_EQ(client->Left(), 40);  // the next one starts where the limited one ends

  auto* anchored = MakeBox(Form, "Anchored", TRect(150, 100, 190, 140));
  anchored->SetAnchors({akLeft, akTop, akRight, akBottom});
  anchored->Constraints()->SetMaxWidth(50);
  // Anchored on all four sides, the 40-wide box would grow by 30 to 70 as the form widens, but it
  // is held at 50.
  Form->SetClientWidth(Form->ClientWidth() + 30);
  EXPECT_EQ(anchored->Width(), 50);

  // With no MinWidth set, a 5x5 size is accepted. Setting MinWidth to 20 afterwards resizes the
  // box at once.
  anchored->SetBounds(150, 100, 5, 5);
  EXPECT_EQ(anchored->BoundsRect(), TRect(150, 100, 155, 105));
  anchored->Constraints()->SetMinWidth(20);  // a new limit applies at once
  EXPECT_EQ(anchored->Width(), 20);
}

// Properties are written as "Name = value" lines, with constraint limits under a dotted
// "Constraints." prefix. They are then read back into an unowned control.
TEST_F(FormTest, ConstraintsAndFrameSettingsGoThroughFormFiles) {
  auto* box = new TWinControl(Form);
  box->SetName("Box");
  box->SetParent(Form);
  box->Constraints()->SetMinWidth(30);
  box->Constraints()->SetMaxHeight(70);
  box->SetBevelKind(bkSoft);
  box->SetBevelOuter(bvRaised);
  box->SetBorderWidth(2);
  box->SetDragMode(dmAutomatic);
  box->SetDragCursor(crHandPoint);
  const std::string text = WriteFormText(box);
  EXPECT_NE(text.find("Constraints.MinWidth = 30"), std::string::npos) << text;
  EXPECT_NE(text.find("BevelKind = bkSoft"), std::string::npos) << text;
  EXPECT_NE(text.find("DragMode = dmAutomatic"), std::string::npos) << text;
  EXPECT_NE(text.find("DragCursor = crHandPoint"), std::string::npos) << text;

  TWinControl copy(nullptr);
  ReadFormText(&copy, text);
  EXPECT_EQ(copy.Constraints()->MinWidth(), 30);
  EXPECT_EQ(copy.Constraints()->MaxHeight(), 70);
  EXPECT_EQ(copy.BevelKind(), bkSoft);
  EXPECT_EQ(copy.BevelOuter(), bvRaised);
  EXPECT_EQ(copy.BorderWidth(), 2);
  EXPECT_EQ(copy.DragMode(), dmAutomatic);
  EXPECT_EQ(copy.DragCursor(), crHandPoint);
}

// ---------------------------------------------------------------------------------------------
// Frame: border style, bevels, border width

TEST_F(FormTest, BevelsAndBorderWidthSitInTheFrameBetweenBorderAndClient) {
  // The box spans form pixels (20,20) to (100,80). Insets is the frame thickness on each side. A
  // TopLeft probe at offset d is read at x = 20 + d on the left side and y = 20 + d on the top. A
  // BottomRight probe is read at x = 100 - d and y = 80 - d, so offset 1 is the last pixel inside
  // the box. In the "soft, wide" case, the 2-pixel bevel plus a BorderWidth of 3 gives insets of
  // 5: offsets 2 to 4 show the control's yellow and offset 5 is the red client.
  struct Case {
    const char* Name;
    TBorderStyle Border;
    TBevelKind Kind;
    TBevelCut Outer, Inner;
    int Width, BorderWidth;
    TRect Insets;
    // Probes: offsets from the control's top-left and bottom-right corners (x = y) and colours.
    std::vector<std::pair<int, TColor>> TopLeft, BottomRight;
  };
  const Case cases[] = {
      {"no bevel kind", bsNone, bkNone, bvLowered, bvRaised, 1, 0, {0, 0, 0, 0}, {{0, clRed}}, {{1, clRed}}},
      {"tile", bsNone, bkTile, bvLowered, bvRaised, 1, 0, {2, 2, 2, 2},
       {{0, clBtnShadow}, {1, clBtnHighlight}, {2, clRed}}, {{1, clBtnHighlight}, {2, clBtnShadow}, {3, clRed}}},
      {"soft, wide, border width", bsNone, bkSoft, bvRaised, bvNone, 2, 3, {5, 5, 5, 5},
       {{0, cl3DLight}, {1, cl3DLight}, {2, clYellow}, {4, clYellow}, {5, clRed}},
       {{1, clBtnShadow}, {2, clBtnShadow}, {3, clYellow}, {6, clRed}}},
      {"flat inside a single border", bsSingle, bkFlat, bvRaised, bvSpace, 1, 0, {4, 4, 4, 4},
       {{0, clBtnShadow}, {1, cl3DDkShadow}, {2, clBtnShadow}, {3, clYellow}, {4, clRed}},
       {{1, clBtnHighlight}, {2, cl3DLight}, {3, clBtnShadow}, {4, clYellow}, {5, clRed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* box = MakeBox(Form, "Framed", TRect(20, 20, 100, 80));
    box->SetColor(clYellow);
    box->SetBorderStyle(c.Border);
    box->SetBevelKind(c.Kind);
    box->SetBevelOuter(c.Outer);
    box->SetBevelInner(c.Inner);
    box->SetBevelWidth(c.Width);
    box->SetBorderWidth(c.BorderWidth);
    // Lets the frame be painted before it is probed.
    Application->ProcessMessages();
    EXPECT_EQ(box->BorderInsets(), c.Insets);
    EXPECT_EQ(box->ClientWidth(), 80 - c.Insets.Left - c.Insets.Right);
    TCanvas* fc = Form->Canvas();
    // The client area painted red directly, so the frame's own pixels stand out.
    box->Canvas()->Brush()->SetColor(clRed);
    box->Canvas()->FillRect(box->ClientRect());
    for (auto [d, color] : c.TopLeft) EXPECT_TRUE(PixelIs(fc, 20 + d, 40, color)) << "left " << d;
    for (auto [d, color] : c.TopLeft) EXPECT_TRUE(PixelIs(fc, 50, 20 + d, color)) << "top " << d;
    for (auto [d, color] : c.BottomRight) EXPECT_TRUE(PixelIs(fc, 100 - d, 50, color)) << "right " << d;
    for (auto [d, color] : c.BottomRight) EXPECT_TRUE(PixelIs(fc, 50, 80 - d, color)) << "bottom " << d;
    // Each case builds a new box under the same name, so the previous one is deleted first.
    delete box;
  }
}

// With only the top and bottom edges, the tile bevel adds 2 to those sides alone. BorderWidth 1
// then adds 1 on all four sides, giving (1,3,1,3). Calling SetWindowTheme with empty strings
// clears StyleElements. Passing nullptr restores font, client and border. A null handle makes the
// call fail.
TEST_F(FormTest, BevelEdgesLimitTheFrameToTheirSidesAndWindowThemeOptsOut) {
  auto* box = MakeBox(Form, "Framed", TRect(20, 20, 100, 80));
  box->SetBevelKind(bkTile);
  box->SetBevelEdges({beTop, beBottom});
  EXPECT_EQ(box->BorderInsets(), TRect(0, 2, 0, 2));
  box->SetBorderWidth(1);
  EXPECT_EQ(box->BorderInsets(), TRect(1, 3, 1, 3));

  EXPECT_FALSE(ThemesEnabled());
  EXPECT_TRUE(SetWindowTheme(box->Handle(), "", ""));
  EXPECT_TRUE(box->StyleElements().Empty());
  EXPECT_TRUE(SetWindowTheme(box->Handle(), nullptr, nullptr));
  EXPECT_EQ(box->StyleElements(), (TStyleElements{seFont, seClient, seBorder}));
  EXPECT_FALSE(SetWindowTheme(nullptr, "", ""));
}

// A component reacts to its own changes by overriding CMChanged.
TEST_F(FormTest, ChangedReachesTheComponentsOverride) {
  // Changed() delivers CMChanged to the component itself, so each Touch adds one to Count.
  struct TCounting : TBox {
    using TBox::TBox;
    int Count = 0;
    void Touch() { Changed(); }
    void CMChanged(TMessage&) override { ++Count; }
  };
  auto* c = new TCounting(Form);
  c->SetParent(Form);
  c->Touch();
  c->Touch();
  EXPECT_EQ(c->Count, 2);
}

}  // namespace
