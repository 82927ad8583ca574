// Numeric input: TNumIO, a numeric field on the platform's edit control, and the numeric text rules
// that the numeric fields share (orv_numio_text.h).
#pragma once

#include <string>
#include <string_view>

#include "numeric/orv_numio_text.h"
#include "vcl/stdctrls.h"

namespace orv {

// A numeric input field on the single-line edit. The user edits the text freely; after every change
// the field checks the whole text against its input format and range and, when the check fails,
// puts back the last accepted text (caret one position left, a beep when Beep is set). The program
// reads and writes the number through Value. Nothing here raises an exception.
//
// The check of one change (Change):
//
//   text                                         result
//   set by the field itself (SetEditText)        not checked
//   itFixPoint, no separator, an earlier text    the earlier text, caret before its separator
//   itFixPoint, a second separator               the earlier text, caret after its separator
//   itFixPoint, more decimals than the setting   cut after the last decimal allowed, then checked
//   whole text read (ConvertNumString), value    accepted; itFixPoint writes it again with exactly
//     within RangeLow..RangeHigh or 0            FixPointDecPlaces decimals; OnChange
//   anything else                                refused: the last accepted text, caret one left
//
// The separator of itFixPoint is that of DecPlaceSep: "." (sepPoint), "," (sepComma, or sepSystem
// when the runtime's separator is ","), the first of either (sepEither). Texts that the field writes
// itself (Value, the itFixPoint rewrite) use "," in comma mode, "." otherwise, so the user can edit
// them. A field without an earlier text (new, or just emptied by a change of format or range) takes
// an itFixPoint number typed without separator ("5" becomes "5.00").
//
// While the field is designed or loaded from a form file the text is not checked; Loaded checks what
// was loaded once every property is in place.
class TNumIO : public vcl::TCustomEdit {
 public:
  explicit TNumIO(vcl::TComponent* AOwner);
  ~TNumIO() override;

  TInFormat InputFormat() const { return FInFormat; }
  void SetInputFormat(TInFormat Value);
  // Decimals of itFixPoint, 1 to 8 (clamped); the text is not checked again.
  int FixPointDecPlaces() const { return FFixPDecPl; }
  void SetFixPointDecPlaces(int Value);
  // The accepted range. A low end at or above the high end becomes the high end and the old high
  // end the low end (and the other way round). A NaN is ignored. While a form file is read both
  // ends are kept as read and put in order once in Loaded.
  double RangeLow() const { return FMinimum; }
  void SetRangeLow(double Value);
  double RangeHigh() const { return FMaximum; }
  void SetRangeHigh(double Value);
  TDecPSep DecPlaceSep() const { return FDecPSep; }
  void SetDecPlaceSep(TDecPSep Value);
  bool Beep() const { return FBeep; }
  void SetBeep(bool Value) { FBeep = Value; }

  // The text read as a number (a "," read as "."), 0 when it cannot be read.
  double Value() const;
  // Writes Value in the input format, unchecked: itFloat 8 decimals, itFixPoint FixPointDecPlaces
  // decimals, itInt none (clamped to 32 bits); itHex, itOct, itBin the low bits as eight digits; itExp and itDynamic
  // scientific in 12 characters (an exponent of three digits widens it by one). An infinity is
  // written as ±uc_MaxDouble; a NaN leaves the text alone. A written text that the field can read
  // becomes the text a refused change returns to.
  void SetValue(double Value);

  // Sets the text without checking it.
  void SetEditText(const std::string& Text);
  // The check and conversion of Text in this field's format and separator mode (the free routine).
  bool ConvertNumString(std::string_view Text, double& Value) const;

  void Assign(vcl::TPersistent* Source) override;

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void Change() override;
  void Loaded() override;

 private:
  enum TCheckKind { ckUser, ckQuiet };
  bool Loading() const;
  // Checks the current text (the table above); true when it was accepted. ckQuiet neither beeps
  // nor moves the caret.
  bool CheckText(TCheckKind Kind);
  // Clears the last accepted text and runs Change: the current text has to pass again.
  void Recheck();
  // The separator characters of itFixPoint and the one the field writes.
  std::string_view Separators() const;
  char WrittenSeparator() const;
  std::string WithSeparator(std::string Text) const;

  TInFormat FInFormat = itDynamic;
  int FFixPDecPl = 2;
  std::string FOldText;
  bool FInternalChg = false;
  bool FBeep = false;
  double FMinimum = 0;
  double FMaximum = 0;
  TDecPSep FDecPSep = sepSystem;
};

}  // namespace orv
