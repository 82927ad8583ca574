object F: TForm
  object T: TTimer
    OnTimer = PickerChange
  end
  object L: TLabel
    OnClick = MenuClick
  end
end
