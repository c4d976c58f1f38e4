object Form1: TForm1
  Left = 0
  Top = 0
  Caption = 'Брумзики'
  ClientHeight = 256
  ClientWidth = 812
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial Cyr'
  Font.Style = []
  KeyPreview = True
  OnActivate = FormActivate
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  OnResize = FormResize
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 812
    Height = 121
    Align = alTop
    BevelOuter = bvNone
    Color = clBlack
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial Cyr'
    Font.Style = []
    object Image1: TImage
      Left = 0
      Top = 0
      Width = 541
      Height = 121
      Align = alLeft
      Picture = 'banner.bmp'
    end
    object OrvCoolBtn1: TOrvCoolBtn
      Left = 12
      Top = 12
      Width = 133
      Height = 32
      Caption = 'Новая игра'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -16
      Font.Name = 'Arial Cyr'
      Font.Style = []
      Glyph = 'glyph_newgame.bmp'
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
    object OrvCoolBtn2: TOrvCoolBtn
      Left = 328
      Top = 52
      Width = 112
      Height = 32
      Caption = 'Выход'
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
      OnClick = OrvCoolBtn2Click
      BorderVisible = True
      BorderActiveVisible = True
      DownNumGlyphs = 2
    end
    object Label1: TLabel
      Left = 568
      Top = 92
      Width = 181
      Height = 16
      Caption = '© 2026 Команда Брумзиков'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = $0024DCFD
      Font.Height = -13
      Font.Name = 'Arial Cyr'
      Font.Style = [fsBold, fsItalic]
      Transparent = True
    end
    object Label2: TLabel
      Left = 612
      Top = 8
      Width = 45
      Height = 13
      Alignment = taRightJustify
      AutoSize = False
      Caption = '0'
      Font.Charset = RUSSIAN_CHARSET
      Font.Color = clLime
      Font.Height = -11
      Font.Name = 'Crystal'
      Font.Style = [fsBold]
      Transparent = True
    end
    object Label3: TLabel
      Left = 582
      Top = 8
      Width = 26
      Height = 14
      Alignment = taRightJustify
      Caption = 'Счёт'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -11
      Font.Name = 'Arial Cyr'
      Font.Style = []
    end
    object Label4: TLabel
      Left = 564
      Top = 24
      Width = 44
      Height = 14
      Alignment = taRightJustify
      Caption = 'Процент'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -11
      Font.Name = 'Arial Cyr'
      Font.Style = []
    end
    object Label5: TLabel
      Left = 612
      Top = 24
      Width = 45
      Height = 13
      Alignment = taRightJustify
      AutoSize = False
      Caption = '0%'
      Font.Charset = RUSSIAN_CHARSET
      Font.Color = clLime
      Font.Height = -11
      Font.Name = 'Crystal'
      Font.Style = [fsBold]
      Transparent = True
    end
    object Label6: TLabel
      Left = 671
      Top = 8
      Width = 33
      Height = 14
      Alignment = taRightJustify
      Caption = 'Время'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -11
      Font.Name = 'Arial Cyr'
      Font.Style = []
    end
    object Label7: TLabel
      Left = 712
      Top = 8
      Width = 81
      Height = 33
      AutoSize = False
      Caption = '00:00'
      Font.Charset = SHIFTJIS_CHARSET
      Font.Color = clLime
      Font.Height = -32
      Font.Name = 'Crystal'
      Font.Style = [fsBold]
      Transparent = True
    end
    object OrvCoolBtn3: TOrvCoolBtn
      Left = 148
      Top = 12
      Width = 149
      Height = 32
      Caption = 'Доска почёта'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -16
      Font.Name = 'Arial Cyr'
      Font.Style = []
      Glyph = 'glyph_halloffame.bmp'
      NumGlyphs = 2
      Alignment = taCenter
      AlignmentVert = tvaCenter
      WordWarp = True
      BorderStyle = bsNone
      Layout = blGlyphLeft
      Color = clBtnFace
      Transparent = True
      ParentBackGround = Image1
      OnClick = OrvCoolBtn3Click
      BorderVisible = True
      BorderActiveVisible = True
      DownNumGlyphs = 2
    end
    object Label8: TLabel
      Left = 578
      Top = 48
      Width = 30
      Height = 14
      Alignment = taRightJustify
      Caption = 'Игрок'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -11
      Font.Name = 'Arial Cyr'
      Font.Style = []
    end
    object Label9: TLabel
      Left = 616
      Top = 48
      Width = 177
      Height = 33
      AutoSize = False
      Font.Charset = SHIFTJIS_CHARSET
      Font.Color = $000080FF
      Font.Height = -32
      Font.Name = 'Crystal'
      Font.Style = [fsBold]
      Transparent = True
    end
    object OrvCoolBtn4: TOrvCoolBtn
      Left = 300
      Top = 12
      Width = 141
      Height = 32
      Caption = 'Новый игрок'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -16
      Font.Name = 'Arial Cyr'
      Font.Style = []
      Glyph = 'glyph_newplayer.bmp'
      NumGlyphs = 2
      Alignment = taCenter
      AlignmentVert = tvaCenter
      WordWarp = True
      BorderStyle = bsNone
      Layout = blGlyphLeft
      Color = clBtnFace
      Transparent = True
      ParentBackGround = Image1
      OnClick = OrvCoolBtn4Click
      BorderVisible = True
      BorderActiveVisible = True
      DownNumGlyphs = 2
    end
  end
  object PB: TPaintBox
    Left = 0
    Top = 121
    Width = 812
    Height = 130
    OnDblClick = PBDblClick
    OnMouseDown = PBMouseDown
    OnPaint = PBPaint
  end
  object GoDownTimer: TTimer
    Enabled = False
    Interval = 5
    OnTimer = GoDownTimerTimer
  end
  object Time: TTimer
    Enabled = False
    OnTimer = TimeTimer
  end
  object Timer1: TTimer
    Enabled = False
    OnTimer = Timer1Timer
  end
  object SelTimer: TTimer
    Enabled = False
    Interval = 500
    OnTimer = SelTimerTimer
  end
end
