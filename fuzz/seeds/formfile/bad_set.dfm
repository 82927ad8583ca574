object F: TForm
  Font.Style = [fsBold
