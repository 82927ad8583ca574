object F: TForm
  OnCreate = Click
  object L: TLabel
    Cursor = crHandPoint
    FocusControl = E
    Anchors = []
  end
  object E: TEdit
    PasswordChar = #8226
    Color = -16777201
    OnKeyDown = KeyDown
  end
  object T: TTimer
    Interval = 50
    OnTimer = Tick
  end
end
