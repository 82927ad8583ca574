object F: TForm
  object L: TLabel
    object B: TButton
    end
  end
end
