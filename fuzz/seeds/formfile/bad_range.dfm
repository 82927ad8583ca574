object F: TForm
  object P: TPanel
    object G: TGroupBox
      object B: TButton
        OnClick = Click
      end
    end
  end
  object E: TEdit
    MaxLength = 3000000000
  end
end
