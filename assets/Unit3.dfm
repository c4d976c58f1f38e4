object Form3: TForm3
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Картинки'
  ClientHeight = 240
  ClientWidth = 640
  Color = clBtnFace
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 95
    Height = 167
    AutoSize = True
    Picture = 'piece1.bmp'
  end
  object Image2: TImage
    Left = 100
    Top = 0
    Width = 63
    Height = 123
    AutoSize = True
    Picture = 'piece2.bmp'
  end
  object Image3: TImage
    Left = 168
    Top = 0
    Width = 95
    Height = 189
    AutoSize = True
    Picture = 'piece3.bmp'
  end
  object Image4: TImage
    Left = 268
    Top = 0
    Width = 77
    Height = 78
    AutoSize = True
    Picture = 'piece4.bmp'
  end
  object Image5: TImage
    Left = 350
    Top = 0
    Width = 81
    Height = 239
    AutoSize = True
    Picture = 'piece5.bmp'
  end
  object Image6: TImage
    Left = 436
    Top = 0
    Width = 200
    Height = 200
    Picture = 'emblem.bmp'
  end
end
