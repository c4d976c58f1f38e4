object Form2: TForm2
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Доска почёта'
  ClientHeight = 388
  ClientWidth = 541
  Color = clBlack
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial Cyr'
  Font.Style = []
  KeyPreview = True
  Position = poScreenCenter
  OnKeyDown = FormKeyDown
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 541
    Height = 121
    Align = alTop
    Picture = 'banner.bmp'
  end
  object Image2: TImage
    Left = 0
    Top = 121
    Width = 541
    Height = 267
    Align = alClient
    Center = True
    Picture = 'emblem.bmp'
  end
  object OrvCoolBtn1: TOrvCoolBtn
    Left = 16
    Top = 8
    Width = 120
    Height = 40
    Caption = 'Закрыть'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -16
    Font.Name = 'Arial Cyr'
    Font.Style = []
    Glyph = 'glyph_exit.bmp'
    NumGlyphs = 2
    Alignment = taCenter
    AlignmentVert = tvaCenter
    WordWarp = True
    BorderStyle = bsNone
    Layout = blGlyphLeft
    Color = clBtnFace
    Transparent = True
    ParentBackGround = Image1
    OnClick = OrvCoolBtn1Click
    BorderVisible = True
    BorderActiveVisible = True
    DownNumGlyphs = 2
  end
  object PB: TPaintBox
    Left = 16
    Top = 128
    Width = 513
    Height = 257
    OnClick = PBClick
    OnPaint = PBPaint
  end
  object OrvCoolBtn2: TOrvCoolBtn
    Left = 144
    Top = 8
    Width = 120
    Height = 40
    Caption = 'Очистить'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -16
    Font.Name = 'Arial Cyr'
    Font.Style = []
    Glyph = 'glyph_clear.bmp'
    NumGlyphs = 2
    Alignment = taCenter
    AlignmentVert = tvaCenter
    WordWarp = True
    BorderStyle = bsNone
    Layout = blGlyphLeft
    Color = clBtnFace
    Transparent = True
    ParentBackGround = Image1
    OnClick = OrvCoolBtn2Click
    BorderVisible = True
    BorderActiveVisible = True
    DownNumGlyphs = 2
  end
end
