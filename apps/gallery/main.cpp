// orv-gallery: a small demo form built in code with a few controls that paint themselves.
//
//   orv-gallery [--png OUT.png] [--seconds N] [--headless]
//
// With a display the form opens in a window (SDL) until it is closed, or for N seconds when given.
// Without one, or with --headless, it runs N seconds (default 1) of virtual time and writes OUT.png
// (default gallery.png). In a window, --png writes what the window shows when the time is up.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "vcl/detail/backend.h"
#include "vcl/detail/imagecodec.h"
#include "replist/orv_replist_view.h"
#include "vcl/forms.h"

using namespace vcl;

namespace {

// A coloured panel with a centred caption and a sunken edge.
class TColorPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(r.Left, r.Bottom - 1);
    c->LineTo(r.Left, r.Top);
    c->LineTo(r.Right - 1, r.Top);
    c->Pen()->SetColor(clBtnHighlight);
    c->LineTo(r.Right - 1, r.Bottom - 1);
    c->LineTo(r.Left, r.Bottom - 1);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetStyle({fsBold});
    c->TextRect(r, Caption(), {tfCenter, tfVerticalCenter, tfSingleLine});
  }
};

// A box that counts its clicks and lights up under the pointer.
class TClickBox : public TGraphicControl {
 public:
  explicit TClickBox(TComponent* Owner) : TGraphicControl(Owner) {
    SetOnMouseEnter([this](TObject*) { SetHot(true); });
    SetOnMouseLeave([this](TObject*) { SetHot(false); });
  }
  int Clicks() const { return FClicks; }

 protected:
  void Click() override {
    ++FClicks;
    Invalidate();
    TGraphicControl::Click();
  }
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Pen()->SetColor(clNavy);
    c->Brush()->SetColor(FHot ? TColor(0x00FFE8C8) : clWhite);
    c->Rectangle(r);
    c->Brush()->SetStyle(bsClear);
    c->TextRect(r, "Clicks: " + std::to_string(FClicks), {tfCenter, tfVerticalCenter, tfSingleLine});
  }

 private:
  void SetHot(bool Value) {
    if (Value == FHot) return;
    FHot = Value;
    Invalidate();
  }
  int FClicks = 0;
  bool FHot = false;
};

// A bar that slides back and forth, moved by a timer on a hidden window of its own.
class TMovingBar : public TGraphicControl {
 public:
  explicit TMovingBar(TComponent* Owner) : TGraphicControl(Owner) {
    FWnd = AllocateHWnd([this](TMessage& m) {
      if (m.Msg == WM_TIMER) Step();
    });
    SetTimer(FWnd, 1, 30, nullptr);
  }
  ~TMovingBar() override { DeallocateHWnd(FWnd); }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clWhite);
    c->FillRect(r);
    c->Brush()->SetColor(clGreen);
    c->FillRect(TRect(FPos, 2, FPos + kBar, r.Bottom - 2));
    c->Brush()->SetColor(clGray);
    c->FrameRect(r);
  }

 private:
  static constexpr int kBar = 40;
  void Step() {
    FPos += FDir * 4;
    if (FPos <= 2 || FPos + kBar >= Width() - 2) FDir = -FDir;
    FPos = std::clamp(FPos, 2, std::max(Width() - 2 - kBar, 2));
    Invalidate();
  }
  HWND FWnd;
  int FPos = 2;
  int FDir = 1;
};

// The report lists: a full table (check, radio and password columns, shading, a highlighted row,
// a column sorted downward with its arrow, a two-line common header) and an empty one showing its
// two-line message.
void AddReportLists(TForm* Form, int Left, int Top) {
  auto* full = new orv::TReportListView(Form);
  full->SetName("ReportList");
  full->SetParent(Form);
  full->SetBounds(Left, Top, 456, 262);
  full->SetSuppressPaint(true);
  full->SetNrOfColumns(5);
  full->SetNrOfRows(8);
  full->SetCommonHeaderVisible(true);
  full->SetCommonHeaderHeight(32);
  full->SetCommonHeader("Parts inventory\nspring stock count");
  const char* names[] = {"Done", "Pick", "Part", "Qty", "Code"};
  const int widths[] = {60, 56, 140, 70, 106};
  for (int c = 1; c <= 5; ++c) {
    full->SetHeader(c, names[c - 1]);
    full->SetColWidths(c, widths[c - 1]);
  }
  full->SetColumnCheckMode(1, orv::cmBox);
  full->SetColumnCheckMode(2, orv::cmRadio);
  full->SetColumnAlignment(4, taRightJustify);
  full->SetColumnIsPwd(5, true);
  const char* parts[] = {"Hex bolt M6",       "Washer 6.4",        "Spring pin",  "Ball bearing 608",
                         "Threaded rod M8 x 1000 galvanised", "Cable tie 200", "Fuse 2 A slow", "Grommet"};
  const int qty[] = {1200, 3400, 75, 16, 9, 500, 40, 260};
  for (int r = 1; r <= 8; ++r) {
    full->SetElem(1, r, r % 3 == 0 ? "no" : "yes");
    full->SetElemChecked(1, r, r % 3 != 0);
    full->SetElem(2, r, "");
    full->SetElem(3, r, parts[r - 1]);
    full->SetElem(4, r, std::to_string(qty[r - 1]));
    full->SetElem(5, r, "k" + std::to_string(r * 7919));
  }
  full->SetElemChecked(2, 4, true);
  full->FRLData->Sort(4, -1, false);
  full->SetHighLightRow(3);
  full->SetHighLightBold(true);
  full->SetSuppressPaint(false);

  auto* empty = new orv::TReportListView(Form);
  empty->SetName("EmptyReportList");
  empty->SetParent(Form);
  empty->SetBounds(Left, Top + 268, 456, 98);
  empty->SetNrOfColumns(3);
  empty->SetHeader(1, "Date");
  empty->SetHeader(2, "Event");
  empty->SetHeader(3, "Note");
  empty->SetColWidths(3, 200);
  empty->SetNrOfRows(0);
  empty->SetColorEmptyMsg(clGray);
  empty->SetEmptyMessage("No events recorded|Add a row to begin the log");
}

class TGalleryForm : public TForm {
 public:
  explicit TGalleryForm(TComponent* Owner) : TForm(Owner) {
    SetCaption("orv gallery");
    SetBorderStyle(bsSingle);
    SetClientSize(TSize(960, 460));
    SetPosition(poScreenCenter);

    auto* header = new TColorPanel(this);
    header->SetAlign(alTop);
    header->SetHeight(48);
    header->SetColor(TColor(0x00C08040));
    header->SetCaption("Platform controls painted by their own Paint");
    header->Font()->SetColor(clWhite);
    header->Font()->SetSize(11);
    header->SetParent(this);

    auto* box = new TClickBox(this);
    box->SetBounds(24, 72, 160, 64);
    box->SetCursor(crHandPoint);
    box->SetParent(this);

    auto* panel = new TColorPanel(this);
    panel->SetBounds(208, 72, 248, 64);
    panel->SetColor(TColor(0x0080C0FF));
    panel->SetCaption("A coloured panel");
    panel->SetParent(this);

    auto* bar = new TMovingBar(this);
    bar->SetBounds(24, 160, 432, 28);
    bar->SetAnchors({akLeft, akTop, akRight});
    bar->SetParent(this);

    AddReportLists(this, 488, 56);

    auto* footer = new TColorPanel(this);
    footer->SetAlign(alBottom);
    footer->SetHeight(32);
    footer->SetColor(clBtnFace);
    footer->SetCaption("Click the box; the bar runs on a timer");
    footer->SetParent(this);
  }
};

bool WritePng(const std::string& Path, const std::vector<uint32_t>& Pixels, int Width, int Height) {
  detail::ImageData image;
  image.Width = Width;
  image.Height = Height;
  image.BitsPerPixel = 32;
  image.Stride = Width * 4;
  image.Bits.resize(Pixels.size() * 4);
  for (size_t i = 0; i < Pixels.size(); ++i) {
    image.Bits[4 * i + 0] = static_cast<uint8_t>(Pixels[i]);
    image.Bits[4 * i + 1] = static_cast<uint8_t>(Pixels[i] >> 8);
    image.Bits[4 * i + 2] = static_cast<uint8_t>(Pixels[i] >> 16);
    image.Bits[4 * i + 3] = 0xFF;
  }
  std::vector<uint8_t> png = detail::EncodePng(image);
  std::ofstream out(Path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string png;
  double seconds = -1;
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (a == "--headless") {
      headless = true;
    } else {
      std::fprintf(stderr, "usage: orv-gallery [--png OUT.png] [--seconds N] [--headless]\n");
      return 2;
    }
  }

  if (headless) {
    Application->SelectBackend("headless");
  } else {
    Application->Initialize();
  }
  TGalleryForm* form = nullptr;
  Application->CreateForm(form);

  if (Application->BackendName() == "headless") {
    Application->UseVirtualClock(true);
    form->Show();
    Application->AdvanceTime(static_cast<int>((seconds < 0 ? 1.0 : seconds) * 1000));
    if (png.empty()) png = "gallery.png";
    form->SaveToPNGFile(png);
    std::printf("wrote %s (%dx%d, headless)\n", png.c_str(), form->ClientWidth(), form->ClientHeight());
    return 0;
  }

  HWND stopper = nullptr;
  if (seconds >= 0) {
    stopper = AllocateHWnd([&](TMessage& m) {
      if (m.Msg != WM_TIMER) return;
      KillTimer(stopper, 1);
      if (!png.empty()) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        if (detail::CurrentBackend().CaptureWindow(form, pixels, w, h) && WritePng(png, pixels, w, h)) {
          std::printf("wrote %s (%dx%d, read back from the window)\n", png.c_str(), w, h);
        } else {
          form->SaveToPNGFile(png);
          std::printf("wrote %s (the form's surface)\n", png.c_str());
        }
      }
      Application->Terminate();
    });
    SetTimer(stopper, 1, static_cast<UINT>(seconds * 1000), nullptr);
  }
  Application->Run();
  if (stopper != nullptr) DeallocateHWnd(stopper);
  return 0;
}
