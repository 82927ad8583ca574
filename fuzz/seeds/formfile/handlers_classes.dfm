object F: TForm
  ClientWidth = 300
  ClientHeight = 200
  OnCreate = FormCreate
  object B: TButton
    Caption = 'Go'
    OnClick = ButtonClick
    OnKeyDown = KeyDown
  end
  object P: TDateTimePicker
    Left = 100
    OnChange = PickerChange
  end
  object E: TEdit
    Top = 40
    OnChange = EditChange
  end
  object G: TDrawGrid
    Top = 80
    OnDrawCell = DrawCell
  end
  object T: TTimer
    Interval = 100
    OnTimer = Tick
  end
  object M: TPopupMenu
    object I: TMenuItem
      Caption = 'Lines'
      OnClick = MenuClick
    end
  end
end
