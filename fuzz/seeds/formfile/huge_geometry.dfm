object F: TForm
  ClientWidth = 640
  ClientHeight = 480
  object P: TPanel
    Left = 2147483000
    Top = -2147483000
    Width = 2000
    Height = 2147483647
    BevelWidth = 1000000000
    BorderWidth = 2147483647
    BevelInner = bvLowered
    Caption = 'edge'
    object Q: TPanel
      Align = alClient
      BevelWidth = 2147483647
    end
  end
  object A: TPanel
    Align = alTop
    Height = 2147483647
  end
  object B: TPanel
    Align = alLeft
    Width = 2147483647
  end
  object C: TLabel
    Left = -2147483648
    Width = 2147483647
    Caption = 'far'
  end
end
