object Form4: TForm4
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Имя игрока'
  ClientHeight = 83
  ClientWidth = 355
  Color = clGreen
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial Cyr'
  Font.Style = []
  Position = poScreenCenter
  OnActivate = FormActivate
  object Label1: TLabel
    Left = 8
    Top = 8
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clYellow
    Font.Height = -16
    Font.Name = 'Arial Cyr'
    Font.Style = [fsBold]
    Caption = 'Введите Ваше имя'
  end
  object Edit1: TEdit
    Left = 8
    Top = 32
    Width = 249
    Height = 40
    Color = clLime
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -32
    Font.Name = 'Crystal'
    Font.Style = []
    CharCase = ecUpperCase
    MaxLength = 255
    Text = ''
    OnChange = Edit1Change
    OnKeyDown = Edit1KeyDown
  end
  object OrvCoolBtn1: TOrvCoolBtn
    Left = 272
    Top = 32
    Width = 72
    Height = 40
    Enabled = False
    Caption = 'ОК'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -16
    Font.Name = 'Arial Cyr'
    Font.Style = []
    Glyph = 'glyph_ok.bmp'
    NumGlyphs = 2
    Alignment = taCenter
    AlignmentVert = tvaCenter
    WordWarp = True
    BorderStyle = bsNone
    Layout = blGlyphLeft
    Color = clLime
    OnClick = OrvCoolBtn1Click
    BorderVisible = True
    BorderActiveVisible = True
    DownNumGlyphs = 2
  end
end
