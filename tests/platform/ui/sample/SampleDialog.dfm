object SampleDialog: TSampleDialog
  Left = 0
  Top = 0
  Color = clGreen
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial'
  Font.Style = []
  BorderStyle = bsDialog
  Caption = 'Диалог образца'
  ClientHeight = 90
  ClientWidth = 220
  Position = poScreenCenter
  OnActivate = FormActivate
  object Label1: TLabel
    Left = 12
    Top = 12
    Width = 138
    Height = 17
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clYellow
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = []
    Caption = 'Часы идут дальше'
    Transparent = True
  end
  object OkButton: TSpeedButton
    Left = 72
    Top = 50
    Width = 76
    Height = 28
    Color = clBtnFace
    OnClick = OkButtonClick
    Caption = 'ОК'
  end
end
