object F: TForm
  object M: TMemo
    Lines.Strings = (
      'one'
      'two' + 'too'
      '')
  end
  object C: TComboBox
    Style = csDropDownList
    Items.Strings = ('x' 'y')
    ItemIndex = 1
  end
  object G: TStringGrid
    ColCount = 3
    FixedRows = 0
    Options = [goEditing, goRowSelect]
    OnDrawCell = DrawCell
  end
end
