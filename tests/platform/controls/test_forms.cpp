// Forms and the application: modal runs with and without a handler, closing and release, the
// screen's form list and active form, positions, PNG output, the headless Run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/platform_test.h"
#include "vcl/detail/user.h"

using namespace vcl;
using testsupport::PlatformTest;

namespace {

// A button-like control that sets its form's modal result when clicked.
class TResultButton : public TGraphicControl {
 public:
  // The button is fixed at (10,10), 40x20, in Parent. It sets the form's ModalResult after the
  // base Click, so any OnClick runs first.
  TResultButton(TWinControl* Parent, TModalResult Result) : TGraphicControl(Parent), FResult(Result) {
    SetBounds(10, 10, 40, 20);
    SetParent(Parent);
  }

 protected:
  void Click() override {
    TGraphicControl::Click();
    GetParentForm(this)->SetModalResult(FResult);
  }

 private:
  TModalResult FResult;
};

}  // namespace

// The modal handler is called with the dialog while it is visible and modal. The click sets mrOk,
// which ends the run. ShowModal then leaves the dialog hidden and not modal.
TEST_F(PlatformTest, AModalHandlerActsOnTheShownForm) {
  TForm dialog(nullptr);
  auto* ok = new TResultButton(&dialog, mrOk);
  bool wasVisible = false;
  Application->SetModalHandler([&](TCustomForm* f) {
    EXPECT_EQ(f, &dialog);
    wasVisible = f->Visible() && f->Modal();
    Automation::Click(ok);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_TRUE(wasVisible);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_FALSE(dialog.Modal());
}

// With no handler, or one that only posts WM_CLOSE, the run ends with mrCancel. A ModalResult set
// directly by the handler is what ShowModal returns.
TEST_F(PlatformTest, WithoutAnAnswerAHeadlessModalRunEndsCancelled) {
  TForm dialog(nullptr);
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_FALSE(dialog.Visible());
  // A handler that does nothing changes nothing; a posted close still counts.
  Application->SetModalHandler([](TCustomForm* f) { PostMessage(f->Handle(), WM_CLOSE, 0, 0); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  Application->SetModalHandler([](TCustomForm* f) { f->SetModalResult(mrRetry); });
  EXPECT_EQ(dialog.ShowModal(), mrRetry);
}

// OnCloseQuery refuses the first request and allows the second. mrYes is refused. The posted
// CM_BASE + 200 reaches the wrapped WindowProc later in the modal loop and sets mrNo, which is
// accepted. The replacement captures f and the original procedure, so it is cleared once ShowModal
// returns.
TEST_F(PlatformTest, CloseQueryAndOnCloseCanKeepAModalFormOpen) {
  TForm dialog(nullptr);
  int asked = 0;
  dialog.SetOnCloseQuery([&](TObject*, bool& CanClose) { CanClose = ++asked > 1; });
  Application->SetModalHandler([&](TCustomForm* f) {
    f->SetModalResult(mrYes);  // refused once by CloseQuery ...
    PostMessage(f->Handle(), CM_BASE + 200, 0, 0);
    f->SetWindowProc([f, original = f->WindowProc()](TMessage& m) {
      if (m.Msg == CM_BASE + 200) f->SetModalResult(mrNo);  // ... accepted the second time
      original(m);
    });
  });
  EXPECT_EQ(dialog.ShowModal(), mrNo);
  EXPECT_EQ(asked, 2);
  dialog.SetWindowProc(nullptr);
}

// While the dialog is modal, a click on main is dropped, and a second ShowModal on the same form
// throws. After the dialog closes, main is active again and the next click arrives.
TEST_F(PlatformTest, AModalFormBlocksInputToTheOthersAndShowingItTwiceFails) {
  auto main = testsupport::MakeForm();
  int clicks = 0;
  main->SetOnClick([&](TObject*) { ++clicks; });
  TForm dialog(nullptr);
  Application->SetModalHandler([&](TCustomForm* f) {
    Automation::Click(main.get(), 5, 5);
    EXPECT_THROW(f->ShowModal(), EInvalidOperation);
    EXPECT_EQ(Screen->ActiveForm(), f);
  });
  dialog.ShowModal();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Screen->ActiveForm(), main.get());
  Automation::Click(main.get(), 5, 5);
  EXPECT_EQ(clicks, 1);
}

// caFree frees the form during ProcessMessages, which OnDestroy reports. caHide and caMinimize
// leave it alive but not visible, and caNone leaves it shown. The test deletes every form that
// survives.
TEST_F(PlatformTest, CloseActionsHideFreeOrKeepTheForm) {
  struct Case {
    TCloseAction Action;
    bool Visible, Alive;
  } cases[] = {{caHide, false, true}, {caNone, true, true}, {caFree, false, false}, {caMinimize, false, true}};
  for (const Case& c : cases) {
    auto* form = new TForm(nullptr);
    bool destroyed = false;
    form->SetOnDestroy([&](TObject*) { destroyed = true; });
    form->SetOnClose([&](TObject*, TCloseAction& a) { a = c.Action; });
    form->Show();
    form->Close();
    Application->ProcessMessages();  // a release happens here
    EXPECT_EQ(destroyed, !c.Alive) << "action " << c.Action;
    if (!destroyed) {
      EXPECT_EQ(form->Visible(), c.Visible) << "action " << c.Action;
      delete form;
    }
  }
}

// CreateForm makes the first form created the main form. Closing it sets Terminated, and deleting
// it clears MainForm.
TEST_F(PlatformTest, ClosingTheMainFormEndsTheApplication) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->Show();
  main->Close();
  EXPECT_TRUE(Application->Terminated());
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

// Run moves the virtual clock forward to each timer tick instead of waiting, so three 1000 ms
// ticks advance Now by exactly 3000. ResetTerminated clears the flag that Terminate set, and the
// second Run finds nothing pending.
TEST_F(PlatformTest, TheHeadlessRunEndsWhenNothingCanHappenOrOnTerminate) {
  // A timer keeps the run going on the virtual clock until its third tick ends it.
  int ticks = 0;
  HWND wnd = AllocateHWnd([&](TMessage& m) {
    if (m.Msg == WM_TIMER && ++ticks == 3) Application->Terminate();
  });
  SetTimer(wnd, 1, 1000, nullptr);
  int64_t t0 = Application->Now();
  Application->Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(Application->Now() - t0, 3000);
  DeallocateHWnd(wnd);
  Application->ResetTerminated();
  Application->Run();  // nothing pending: returns at once
}

// Forms takes an index from 0 to FormCount - 1, and one past the end throws EListError. The newest
// shown form is active. Hiding b makes a active, and destroying a leaves only the hidden b, so no
// form is active.
TEST_F(PlatformTest, TheScreenListsFormsAndTheActiveOne) {
  int before = Screen->FormCount();
  auto a = testsupport::MakeForm();
  auto b = testsupport::MakeForm();
  EXPECT_EQ(Screen->FormCount(), before + 2);
  EXPECT_EQ(Screen->Forms(before + 1), b.get());
  EXPECT_EQ(Screen->ActiveForm(), b.get());
  EXPECT_THROW(Screen->Forms(before + 2), EListError);
  b->Hide();
  EXPECT_EQ(Screen->ActiveForm(), a.get());
  a.reset();
  EXPECT_EQ(Screen->FormCount(), before + 1);
  EXPECT_EQ(Screen->ActiveForm(), nullptr);
}

// Integer division centres the form. For example, a 1024-wide screen would give a Left of (1024 -
// 400) / 2 = 312. The client origin sits 8 pixels right of and 31 pixels below the form's top-left
// corner.
TEST_F(PlatformTest, ScreenCentredFormsAreCentredWhenShown) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  form.SetPosition(poScreenCenter);
  form.Show();
  EXPECT_EQ(form.Left(), (Screen->Width() - 400) / 2);
  EXPECT_EQ(form.Top(), (Screen->Height() - 300) / 2);
  // The client origin lies inside the frame.
  EXPECT_EQ(form.ClientOrigin(), TPoint(form.Left() + 8, form.Top() + 31));
}

// Each side of the surface is capped at MaxSurfaceSize, however large the client area is. Its far
// corner still holds the form colour after painting. Shrinking the form gives a surface of exactly
// the client size.
TEST_F(PlatformTest, AHugeFormGetsABoundedSurfaceAndStillPaints) {
  // A form file can ask for any size; the pixels behind the form must not follow it.
  auto form = testsupport::MakeForm(40, 30);
  form->SetClientWidth(2000000);
  form->SetClientHeight(3000000);
  form->SetColor(clBlue);
  form->Repaint();
  detail::Surface s = form->FormSurface();
  EXPECT_EQ(s.Width, TCustomForm::MaxSurfaceSize);
  EXPECT_EQ(s.Height, TCustomForm::MaxSurfaceSize);
  EXPECT_EQ(s.Row(s.Height - 1)[s.Width - 1], 0x0000FFu);
  form->SetClientWidth(50);
  form->SetClientHeight(20);
  form->Repaint();
  EXPECT_EQ(form->FormSurface().Width, 50);
  EXPECT_EQ(form->FormSurface().Height, 20);
}

// Bytes 1 to 3 of a PNG file spell "PNG". The IHDR width is stored in bytes 16 to 19 and the
// height in bytes 20 to 23, both big-endian. A path inside a folder that does not exist makes
// SaveToPNGFile throw EInOutError.
TEST_F(PlatformTest, AFormWritesItsClientAreaAsPng) {
  auto form = testsupport::MakeForm(40, 30);
  form->SetColor(clRed);
  auto path = std::filesystem::temp_directory_path() / "orv-controls-form.png";
  form->SaveToPNGFile(path);
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // IHDR: width and height, big-endian.
  EXPECT_EQ((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19], 40);
  EXPECT_EQ((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23], 30);
  std::filesystem::remove(path);
  EXPECT_THROW(form->SaveToPNGFile("/nonexistent-folder/x.png"), EInOutError);
}
