object SampleForm: TSampleForm
  Left = 0
  Top = 0
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = []
  OnKeyDown = FormKeyDown
  Caption = 'Образец'
  ClientHeight = 300
  ClientWidth = 420
  KeyPreview = True
  Position = poScreenCenter
  OnActivate = FormActivate
  OnCloseQuery = FormCloseQuery
  OnDestroy = FormDestroy
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 420
    Height = 64
    Align = alTop
    Color = clBlack
    BevelOuter = bvNone
    object Image1: TImage
      Left = 0
      Top = 0
      Width = 64
      Height = 64
      Color = clBtnFace
      AutoSize = True
      Picture = 'icon.bmp'
    end
    object Label1: TLabel
      Left = 108
      Top = 8
      Width = 93
      Height = 17
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -16
      Font.Name = 'Arial'
      Font.Style = [fsBold]
      Caption = 'Проба окон'
      Transparent = True
    end
    object ClockLabel: TLabel
      AutoSize = False
      Left = 300
      Top = 8
      Width = 110
      Height = 24
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clLime
      Font.Height = -20
      Font.Name = 'Arial'
      Font.Style = []
      Alignment = taRightJustify
      Caption = '0'
    end
    object DialogButton: TSpeedButton
      Left = 108
      Top = 32
      Width = 90
      Height = 26
      Color = clBtnFace
      OnClick = DialogButtonClick
      Caption = 'Диалог'
    end
  end
  object PB: TPaintBox
    Left = 10
    Top = 74
    Width = 250
    Height = 200
    OnClick = PBClick
    OnDblClick = PBDblClick
    OnMouseDown = PBMouseDown
    OnMouseUp = PBMouseUp
    OnPaint = PBPaint
  end
  object Edit1: TEdit
    Left = 270
    Top = 74
    Width = 140
    Height = 30
    Color = clLime
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -18
    Font.Name = 'Arial'
    Font.Style = []
    CharCase = ecUpperCase
  end
  object Timer1: TTimer
    OnTimer = Timer1Timer
  end
end
