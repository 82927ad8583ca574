// TNumLab's properties: initial values, setter clamps, Assign and the mouse area code.
#include <gtest/gtest.h>

#include "numeric/orv_numlab.h"
#include "support/platform_test.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;
using testsupport::FormTest;
using testsupport::PlatformTest;

// A label built with no owner must report these initial property values before anything is set.
TEST_F(PlatformTest, NumLabStartsWithItsDocumentedValues) {
  TNumLab lab(nullptr);
  EXPECT_EQ(lab.Width(), 160);
  EXPECT_EQ(lab.Height(), 28);
  EXPECT_EQ(lab.LeftSpace(), 35);
  EXPECT_EQ(lab.LabelWidth(), 80);
  EXPECT_EQ(lab.Precision(), 2);
  EXPECT_FALSE(lab.Empty() || lab.Comma() || lab.ForcePlusSign() || lab.Transparent());
  EXPECT_TRUE(lab.Enabled());
  EXPECT_EQ(lab.LeftText(), "");
  EXPECT_EQ(lab.RightText(), "");
  EXPECT_EQ(lab.FrameStyle(), frmSunken);
  EXPECT_EQ(lab.StateText(), "undefined");
  EXPECT_EQ(lab.Alignment(), taCenter);
  EXPECT_EQ(lab.LeftTextAlignment(), taRightJustify);
  EXPECT_EQ(lab.RightTextAlignment(), taLeftJustify);
  EXPECT_EQ(lab.MouseAreaCode(), 0);
  EXPECT_EQ(lab.OverflowIndicator(), "*********");
  EXPECT_EQ(lab.Value(), 0.0);
  EXPECT_EQ(lab.ColorLabBakG(), clBtnFace);
  EXPECT_EQ(lab.ColorLabText(), clBlack);
  EXPECT_EQ(lab.ColorOutBakG(), clBtnFace);
  EXPECT_EQ(lab.ColorOutText(), clBlack);
  EXPECT_EQ(lab.ColBlackLine(), clBlack);
  EXPECT_EQ(lab.ColGrayLine(), clGray);
  EXPECT_EQ(lab.ColWhiteLine(), clWhite);
  EXPECT_EQ(lab.ColorScheme(), colsFixed);
  EXPECT_EQ(lab.DisplayType(), dtFixP);
  EXPECT_EQ(lab.DTFormat(), "mmm-dd, yyyy");
  EXPECT_FALSE(lab.OnBeforeDisplay());
}

TEST_F(PlatformTest, NumLabSettersClampOrIgnoreOutOfRangeValues) {
  TNumLab lab(nullptr);
  // 20 reads back as 15, a following -1 still reads 15, and 0 is accepted.
  lab.SetPrecision(20);
  EXPECT_EQ(lab.Precision(), 15);
  lab.SetPrecision(-1);
  EXPECT_EQ(lab.Precision(), 15);
  lab.SetPrecision(0);
  EXPECT_EQ(lab.Precision(), 0);

  // With the initial Width of 160, 500 becomes 160. A following -3 still reads 160, and 0 is
  // accepted.
  lab.SetLeftSpace(500);
  EXPECT_EQ(lab.LeftSpace(), 160);
  lab.SetLeftSpace(-3);
  EXPECT_EQ(lab.LeftSpace(), 160);
  lab.SetLeftSpace(0);
  EXPECT_EQ(lab.LeftSpace(), 0);
  lab.SetWidth(100);  // the limit is the width at the time of setting
  lab.SetLeftSpace(120);
  EXPECT_EQ(lab.LeftSpace(), 100);

  lab.SetLabelWidth(-10);  // no limit at all
  EXPECT_EQ(lab.LabelWidth(), -10);
  lab.SetLabelWidth(5000);
  EXPECT_EQ(lab.LabelWidth(), 5000);
}

// colsSystem switches the grey and white frame lines to clBtnShadow and clBtnHighlight. The black
// line stays clBlack, and colsFixed restores clGray and clWhite.
TEST_F(PlatformTest, NumLabColorSchemeChoosesTheFrameLineColours) {
  TNumLab lab(nullptr);
  lab.SetColorScheme(colsSystem);
  EXPECT_EQ(lab.ColGrayLine(), clBtnShadow);
  EXPECT_EQ(lab.ColWhiteLine(), clBtnHighlight);
  EXPECT_EQ(lab.ColBlackLine(), clBlack);
  lab.SetColorScheme(static_cast<TColorScheme>(7));  // any scheme but colsFixed is the system one
  EXPECT_EQ(lab.ColGrayLine(), clBtnShadow);
  lab.SetColorScheme(colsFixed);
  EXPECT_EQ(lab.ColGrayLine(), clGray);
  EXPECT_EQ(lab.ColWhiteLine(), clWhite);
}

TEST_F(PlatformTest, NumLabAssignCopiesSettingsButNotSeparatorSignFormatEnabledOrEvent) {
  TNumLab src(nullptr), dst(nullptr);
  src.SetLeftSpace(40);
  src.SetEmpty(true);
  src.SetLabelWidth(60);
  src.SetPrecision(4);
  src.SetLeftText("U");
  src.SetRightText("V");
  src.SetFrameStyle(frmGroove);
  src.SetAlignment(taLeftJustify);
  src.SetRightTextAlignment(taCenter);
  src.SetLeftTextAlignment(taCenter);
  src.SetOverflowIndicator("!");
  src.SetValue(7.5);
  src.SetStateText("on");
  src.SetTransparent(true);
  src.SetColorLabBakG(clRed);
  src.SetColorLabText(clBlue);
  src.SetColorOutBakG(clLime);
  src.SetColorOutText(clNavy);
  src.SetColorScheme(colsSystem);
  src.SetDisplayType(dtHex);
  src.SetComma(true);
  src.SetForcePlusSign(true);
  src.SetDTFormat("yyyy");
  src.SetEnabled(false);
  src.SetOnBeforeDisplay([](TObject*, std::string&) {});

  // After copying, the colour scheme's line colours also follow the copied scheme.
  dst.Assign(&src);
  EXPECT_EQ(dst.LeftSpace(), 40);
  EXPECT_TRUE(dst.Empty());
  EXPECT_EQ(dst.LabelWidth(), 60);
  EXPECT_EQ(dst.Precision(), 4);
  EXPECT_EQ(dst.LeftText(), "U");
  EXPECT_EQ(dst.RightText(), "V");
  EXPECT_EQ(dst.FrameStyle(), frmGroove);
  EXPECT_EQ(dst.Alignment(), taLeftJustify);
  EXPECT_EQ(dst.RightTextAlignment(), taCenter);
  EXPECT_EQ(dst.LeftTextAlignment(), taCenter);
  EXPECT_EQ(dst.OverflowIndicator(), "!");
  EXPECT_EQ(dst.Value(), 7.5);
  EXPECT_EQ(dst.StateText(), "on");
  EXPECT_TRUE(dst.Transparent());
  EXPECT_EQ(dst.ColorLabBakG(), clRed);
  EXPECT_EQ(dst.ColorLabText(), clBlue);
  EXPECT_EQ(dst.ColorOutBakG(), clLime);
  EXPECT_EQ(dst.ColorOutText(), clNavy);
  EXPECT_EQ(dst.ColorScheme(), colsSystem);
  EXPECT_EQ(dst.ColGrayLine(), clBtnShadow);
  EXPECT_EQ(dst.ColWhiteLine(), clBtnHighlight);
  EXPECT_EQ(dst.DisplayType(), dtHex);

  // These five keep dst's initial values even though src changed them all.
  EXPECT_FALSE(dst.Comma());
  EXPECT_FALSE(dst.ForcePlusSign());
  EXPECT_EQ(dst.DTFormat(), "mmm-dd, yyyy");
  EXPECT_TRUE(dst.Enabled());
  EXPECT_FALSE(dst.OnBeforeDisplay());
}

// Assign between a TNumLab and another class throws EConvertError in either direction, as does a
// null source, and the label's Value stays as it was.
TEST_F(PlatformTest, NumLabAssignWithOtherClassesRaisesAndKeepsTheLabel) {
  TNumLab lab(nullptr);
  lab.SetValue(3);
  TBitmap bmp;
  EXPECT_THROW(lab.Assign(&bmp), EConvertError);
  EXPECT_THROW(bmp.Assign(&lab), EConvertError);
  EXPECT_EQ(lab.Value(), 3.0);
  EXPECT_THROW(lab.Assign(nullptr), EConvertError);
}

// The code changes just past each boundary: the boundary column belongs to the part on its left.
TEST_F(FormTest, NumLabMouseAreaCodeAtTheBoundaries) {
  auto* lab = new TNumLab(Form);
  lab->SetParent(Form);
  // With Width 180, LeftSpace 30 and LabelWidth 100, code 0 covers x 0..30, code 1 covers x
  // 31..130 (30 + 100), and code 2 covers x 131..179.
  lab->SetBounds(10, 10, 180, 28);
  lab->SetLeftSpace(30);
  lab->SetLabelWidth(100);
  int moves = 0;
  lab->SetOnMouseMove([&](TObject*, TShiftState, int, int) { ++moves; });
  const std::pair<int, int> cases[] = {{0, 0}, {30, 0}, {31, 1}, {130, 1}, {131, 2}, {179, 2}};
  for (auto [x, code] : cases) {
    // The message goes straight to the label with x and y = 5 packed into its lParam. Each move
    // updates the code seen below.
    lab->Perform(WM_MOUSEMOVE, 0, MakeLParam(x, 5));
    EXPECT_EQ(lab->MouseAreaCode(), code) << "x " << x;
  }
  EXPECT_EQ(moves, 6);  // the inherited handling still raises OnMouseMove
  // A move at x 150 made through Automation gives the same code 2 as a sent message.
  Automation::MouseMove(lab, 150, 5);
  EXPECT_EQ(lab->MouseAreaCode(), 2);
}

namespace {

// Show renders a TPropValue as text so that values of any alternative can be compared and printed
// on failure. A long double is narrowed to double and passes through std::to_string, which keeps
// six decimals. A string is quoted, and any other alternative becomes "list".
std::string Show(const TPropValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<long double>(&v)) return std::to_string(static_cast<double>(*f));
  if (auto* s = std::get_if<std::string>(&v)) return "'" + *s + "'";
  return "list";
}

}  // namespace

// The class registered under the name "TNumLab" must be the one an instance reports. Its
// properties are walked in order, collecting names. Class-typed properties are not compared.
// Enumerations and sets must carry their enumeration info. Every other property's current value
// must match its recorded Initial.
TEST_F(PlatformTest, NumLabPublishesItsPropertiesWithTheirInitialValues) {
  const TClassInfo* cls = FindClassInfo("TNumLab");
  ASSERT_NE(cls, nullptr);
  TForm owner(nullptr);
  auto* lab = new TNumLab(&owner);
  EXPECT_EQ(ClassInfoOf(lab), cls);
  std::vector<std::string> names;
  for (const TPropInfo* p : cls->Properties()) {
    names.push_back(p->Name);
    if (p->Kind == pkClass) continue;
    if (p->Kind == pkEnumeration || p->Kind == pkSet) {
      EXPECT_NE(p->Enum(), nullptr) << p->Name;
    }
    EXPECT_EQ(Show(p->Get(lab)), Show(p->Initial)) << p->Name;
  }
  const std::vector<std::string> expected = {
      "Tag", "Left", "Top", "Width", "Height", "Align", "Anchors", "ParentFont", "Font", "Cursor",
      "Enabled", "Hint", "ParentShowHint", "ShowHint", "PopupMenu", "StyleElements", "Visible",
      "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "Alignment",
      "ColorLabBakG", "ColorLabText", "ColorOutBakG", "ColorOutText", "ColorScheme", "Comma",
      "DisplayType", "DTFormat", "Empty", "ForcePlusSign", "FrameStyle", "LabelWidth", "LeftSpace",
      "LeftText", "LeftTextAlignment", "OverflowIndicator", "Precision", "RightText",
      "RightTextAlignment", "StateText", "Transparent", "Value", "OnBeforeDisplay"};
  // The comparison fixes both the set of published names and their order.
  EXPECT_EQ(names, expected);
}

TEST_F(PlatformTest, NumLabReadsAndWritesItsFormFile) {
  const std::string text =
      "object Form1: TForm\n"
      "  object NumLab1: TNumLab\n"
      "    Left = 8\n"
      "    Width = 200\n"
      "    LeftSpace = 60\n"
      "    ColorLabBakG = clWhite\n"
      "    DisplayType = dtEEng\n"
      "    FrameStyle = frmRidge\n"
      "    ColorScheme = colsSystem\n"
      "    LeftText = 'U'#13'x'\n"
      "    Precision = 3\n"
      "    Value = 1234.5\n"
      "    OnBeforeDisplay = AddUnit\n"
      "  end\n"
      "end\n";
  TEventHandlers handlers;
  // The name "AddUnit" in the form text is bound to this handler, which appends " V" to the
  // displayed text.
  handlers.Add<TBeforeDisplayEvent>("AddUnit", [](TObject*, std::string& s) { s += " V"; });
  TForm form(nullptr);
  ReadFormText(&form, text, handlers);
  auto* lab = dynamic_cast<TNumLab*>(form.FindComponent("NumLab1"));
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->LeftSpace(), 60);  // Width came first, so 60 is within it
  EXPECT_EQ(lab->ColorLabBakG(), clWhite);
  EXPECT_EQ(lab->FrameStyle(), frmRidge);
  EXPECT_EQ(lab->ColGrayLine(), clBtnShadow);
  // Quoted pieces and the character code #13 join into one string, giving a carriage return
  // between "U" and "x".
  EXPECT_EQ(lab->LeftText(), "U\rx");
  // 1234.5 with Precision 3 shows as 1.235E+003 in dtEEng, and then the handler read from the file
  // appends " V".
  EXPECT_EQ(lab->ValueText(), "1.235E+003 V");

  // Properties that changed appear in the written text.
  const std::string written = WriteFormText(&form);
  EXPECT_NE(written.find("DisplayType = dtEEng"), std::string::npos) << written;
  EXPECT_EQ(written.find("Height"), std::string::npos) << written;  // initial values stay out
  TForm again(nullptr);
  // Reading the written text and writing it again must give the same text, so one round trip is
  // stable.
  ReadFormText(&again, written, handlers);
  EXPECT_EQ(WriteFormText(&again), written);
  // A DisplayType name that reading does not accept, here dtNone, makes the whole read throw
  // EFormReadError.
  EXPECT_THROW(ReadFormText(&again, "object F: TForm\n object L: TNumLab\n  DisplayType = dtNone\n end\nend\n"),
               EFormReadError);
}
