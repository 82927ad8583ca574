object F: TForm
  Caption = 'a'#13#10'b''c' +
    'd'#233
  Color = clRed
  Font.Style = [fsBold, fsItalic]
  Font.Height = -$0C
  Tag = -42
end
