object Fuzz: TForm
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Брумзики'
  ClientHeight = 100
  ClientWidth = 200
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Height = -11
  Font.Name = 'Arial Cyr'
  Font.Style = [fsBold]
  KeyPreview = True
  OnCloseQuery = CloseQuery
  OnKeyDown = Key
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 40
    Align = alTop
    Color = $0024DCFD
    object Label1: TLabel
      Left = 8
      Top = 8
      Caption = 'Очки'
      OnClick = Notify
    end
    object Image1: TImage
      Left = 100
      Top = 4
      AutoSize = True
      Picture = 'p.bmp'
      OnMouseDown = Mouse
    end
  end
  object Edit1: TEdit
    Left = 8
    Top = 50
    Width = 120
    Height = 21
    CharCase = ecUpperCase
    MaxLength = 255
    OnChange = Notify
  end
  object PB: TPaintBox
    Left = 0
    Top = 80
    Width = 200
    Height = 20
    OnMouseMove = MouseMove
    OnPaint = Notify
  end
  object Timer1: TTimer
    Interval = 500
    OnTimer = Notify
  end
end
