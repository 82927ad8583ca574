// The gallery: every component of the library on one form, one page per family.
//
// FamilyPages is a TPageControl with one TTabSheet per family; the order of the sheets below is the
// order of the tabs. The pages, their sheet names and where each sits in the file:
//
//   tab caption              sheet name        holds
//   'Standard controls'      TabStandard       the platform's controls (edits, grids, buttons ...)
//   'Numeric'                TabNumeric        TNumLab, TNumIO, TNumIO2
//   'Report list'            TabReportList     TReportListView
//   'Table editor'           TabTableEditor    the numeric table editor
//   'Indicators'             TabIndicators     progress bars, seven-segment and dot-matrix
//                                              displays, and the meters (they share the page
//                                              unless it gets crowded; then 'Meters' / TabMeters
//                                              follows it)
//   'Buttons and selectors'  TabButtons        on/off and repeating buttons, colour and mark
//                                              selectors
//   'Calendar and folders'   TabCalendar       the month calendar, the folder tree
//   'Labels, fills and       TabLabels         rotated labels, gradient fills, thumbnails
//    images'
//
// A family without its sheet yet adds it: a block
//
//     object TabIndicators: TTabSheet
//       Caption = 'Indicators'
//       object ...Group: TGroupBox ... end
//     end
//
// inside FamilyPages, placed after the sheet of the family before it in the table above. Its
// components sit in group boxes on a grid: columns at Left = 6 and Left = 378, each 368 wide, the
// first row at Top = 6 and each next one 8 pixels below the one above; the page is 746 x 514. A
// family that needs more height raises the form's ClientHeight (every page grows with it). Live
// behaviour goes in handlers in main.cpp, bound here by name (OnTimer = GalleryTick ...).
// orv-gallery writes one picture per page, gallery-<caption in lower case, spaces as hyphens>.png.
object GalleryForm: TForm
  BorderStyle = bsSingle
  Caption = 'orv gallery'
  ClientWidth = 760
  ClientHeight = 616
  Position = poScreenCenter
  OnCreate = GalleryCreate

  // -------------------------------------------------------------------------------------------
  // The heading and the status line
  object Heading: TPanel
    Height = 48
    Align = alTop
    BevelOuter = bvNone
    Color = $00703818
    ParentFont = False
    Font.Color = clWhite
    Font.Height = -19
    Font.Style = [fsBold]
    Alignment = taLeftJustify
    BorderWidth = 10
    Caption = 'orv gallery'
    object HeadingNote: TLabel
      Left = 136
      Top = 20
      Width = 600
      Height = 16
      AutoSize = False
      Transparent = True
      ParentFont = False
      Font.Color = $00F0D8C0
      Font.Height = -13
      Font.Style = []
      Caption = 'Visual components on a VCL-like platform, read from a form file'
    end
  end
  object StatusLine: TPanel
    Height = 24
    Align = alBottom
    BevelOuter = bvLowered
    Alignment = taLeftJustify
    BorderWidth = 2
    Caption = 'Click, type and tab around: every control here is live.'
  end

  // The clock that drives every live part of the gallery (handlers in main.cpp).
  object GalleryTimer: TTimer
    Interval = 100
    OnTimer = GalleryTick
  end

  // The tree's popup menu and the colour dialog of the standard controls' page.
  object TreeMenu: TPopupMenu
    object ExpandAllItem: TMenuItem
      Caption = '&Expand all'
      OnClick = ExpandAllClick
    end
    object CollapseAllItem: TMenuItem
      Caption = '&Collapse all'
      OnClick = CollapseAllClick
    end
    object MenuLine: TMenuItem
      Caption = '-'
    end
    object ShowItem: TMenuItem
      Caption = '&Show'
      object LinesItem: TMenuItem
        Caption = '&Lines'
        Checked = True
        OnClick = LinesClick
      end
      object ButtonsItem: TMenuItem
        Caption = '&Buttons'
        Checked = True
        OnClick = ButtonsClick
      end
    end
  end
  object ColourDialog: TColorDialog
    Color = clTeal
  end

  // -------------------------------------------------------------------------------------------
  // One page per family, in this order: the first page is the one gallery.png shows.
  object FamilyPages: TPageControl
    Align = alClient
    ActivePage = TabStandard
    OnChange = PagesChange

    object TabStandard: TTabSheet
      Caption = 'Standard controls'
      // Standard controls: edits, a combo box, a memo and push buttons
      object StandardGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 368
        Height = 214
        Caption = 'Standard controls'
        object NameLabel: TLabel
          Left = 12
          Top = 26
          Width = 60
          Caption = '&Name:'
          FocusControl = NameEdit
        end
        object NameEdit: TEdit
          Left = 84
          Top = 22
          Width = 272
          Text = 'Ada Lovelace'
        end
        object PasswordLabel: TLabel
          Left = 12
          Top = 54
          Width = 60
          Caption = '&Password:'
          FocusControl = PasswordEdit
        end
        object PasswordEdit: TEdit
          Left = 84
          Top = 50
          Width = 272
          PasswordChar = #8226
          Text = 'analytical engine'
        end
        object ColourLabel: TLabel
          Left = 12
          Top = 82
          Width = 60
          Caption = '&Colour:'
          FocusControl = ColourCombo
        end
        object ColourCombo: TComboBox
          Left = 84
          Top = 78
          Width = 130
          Style = csDropDownList
          Items.Strings = (
            'Red'
            'Green'
            'Blue'
            'Amber')
          ItemIndex = 2
        end
        object SizeCombo: TComboBox
          Left = 226
          Top = 78
          Width = 130
          Items.Strings = (
            'Small'
            'Medium'
            'Large')
          Text = 'Medium'
        end
        object NotesLabel: TLabel
          Left = 12
          Top = 110
          Width = 60
          Caption = 'N&otes:'
          FocusControl = NotesMemo
        end
        object NotesMemo: TMemo
          Left = 84
          Top = 106
          Width = 272
          Height = 64
          ScrollBars = ssVertical
          Lines.Strings = (
            'The engine weaves algebraic patterns'
            'just as the Jacquard loom weaves flowers'
            'and leaves.')
        end
        object OkButton: TButton
          Left = 200
          Top = 178
          Caption = 'OK'
          Default = True
          OnClick = OkClick
        end
        object CancelButton: TButton
          Left = 281
          Top = 178
          Caption = 'Cancel'
          Cancel = True
          OnClick = CancelClick
        end
      end
      // Grids: a string grid (filled by the program) and a draw grid that paints colour swatches
      object GridGroup: TGroupBox
        Left = 378
        Top = 6
        Width = 368
        Height = 214
        Caption = 'Grids'
        object PlanetGrid: TStringGrid
          Left = 12
          Top = 22
          Width = 344
          Height = 118
          ColCount = 4
          RowCount = 9
          DefaultColWidth = 80
          DefaultRowHeight = 18
          Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goRowSelect]
          ScrollBars = ssVertical
        end
        object SwatchGrid: TDrawGrid
          Left = 12
          Top = 148
          Width = 344
          Height = 56
          ColCount = 8
          RowCount = 2
          FixedCols = 0
          FixedRows = 0
          DefaultColWidth = 42
          DefaultRowHeight = 26
          ScrollBars = ssNone
          Options = [goVertLine, goHorzLine]
          OnDrawCell = SwatchDrawCell
        end
      end
      // Buttons: speed buttons that stay down, alone and in groups, and a counting push button
      object ButtonGroup: TGroupBox
        Left = 6
        Top = 228
        Width = 368
        Height = 146
        Caption = 'Buttons'
        object BoldButton: TSpeedButton
          Left = 12
          Top = 24
          Width = 28
          GroupIndex = 1
          AllowAllUp = True
          Down = True
          Caption = 'B'
          ParentFont = False
          Font.Style = [fsBold]
        end
        object ItalicButton: TSpeedButton
          Left = 40
          Top = 24
          Width = 28
          GroupIndex = 2
          AllowAllUp = True
          Caption = 'I'
          ParentFont = False
          Font.Style = [fsItalic]
        end
        object UnderlineButton: TSpeedButton
          Left = 68
          Top = 24
          Width = 28
          GroupIndex = 3
          AllowAllUp = True
          Down = True
          Caption = 'U'
          ParentFont = False
          Font.Style = [fsUnderline]
        end
        object LeftButton: TSpeedButton
          Left = 112
          Top = 24
          Width = 56
          GroupIndex = 4
          Down = True
          Caption = 'Left'
        end
        object CentreButton: TSpeedButton
          Left = 168
          Top = 24
          Width = 56
          GroupIndex = 4
          Caption = 'Centre'
        end
        object RightButton: TSpeedButton
          Left = 224
          Top = 24
          Width = 56
          GroupIndex = 4
          Caption = 'Right'
        end
        object FlatButton: TSpeedButton
          Left = 296
          Top = 24
          Width = 60
          Flat = True
          Caption = 'Flat'
        end
        object CountButton: TButton
          Left = 12
          Top = 64
          Width = 110
          Caption = 'Click me'
          OnClick = CountClick
        end
        object CountLabel: TLabel
          Left = 134
          Top = 69
          Width = 220
          Caption = 'Not clicked yet'
        end
        object DisabledButton: TButton
          Left = 12
          Top = 100
          Width = 110
          Caption = 'Disabled'
          Enabled = False
        end
        object DisabledNote: TLabel
          Left = 134
          Top = 105
          Width = 220
          Caption = 'Disabled controls draw engraved text'
          Enabled = False
        end
      end
      // Panels and timers: the bevel styles, and a clock that a TTimer moves
      object PanelGroup: TGroupBox
        Left = 378
        Top = 228
        Width = 368
        Height = 146
        Caption = 'Panels and timers'
        object RaisedPanel: TPanel
          Left = 12
          Top = 24
          Width = 108
          Height = 44
          Caption = 'Raised'
        end
        object LoweredPanel: TPanel
          Left = 130
          Top = 24
          Width = 108
          Height = 44
          BevelOuter = bvLowered
          Caption = 'Lowered'
        end
        object FramedPanel: TPanel
          Left = 248
          Top = 24
          Width = 108
          Height = 44
          BevelInner = bvLowered
          BorderWidth = 2
          Caption = 'Framed'
        end
        object ClockPanel: TPanel
          Left = 12
          Top = 80
          Width = 344
          Height = 54
          BevelOuter = bvLowered
          Color = $00202020
          ParentFont = False
          Font.Color = $0040E0FF
          Font.Height = -24
          Font.Name = 'Courier New'
          Font.Style = [fsBold]
          Caption = '00:00.0'
        end
      end
      // Common controls: a tree view with a popup menu (right click), date-time pickers and the
      // colour dialog
      object CommonGroup: TGroupBox
        Left = 6
        Top = 382
        Width = 368
        Height = 126
        Caption = 'Tree, date picker, menu and colour dialog'
        object FamilyTree: TTreeView
          Left = 12
          Top = 22
          Width = 180
          Height = 94
          HideSelection = False
          PopupMenu = TreeMenu
          OnChange = TreeChange
          OnExpanding = TreeExpanding
        end
        object DatePicker: TDateTimePicker
          Left = 204
          Top = 22
          Width = 152
          Format = 'ddd, d MMM yyyy'
          DateTime = 45638
          OnChange = PickerChange
        end
        object TimePicker: TDateTimePicker
          Left = 204
          Top = 50
          Width = 152
          Kind = dtkTime
          Format = 'HH:mm:ss'
          DateTime = 45638.5
          OnChange = PickerChange
        end
        object ColourButton: TButton
          Left = 204
          Top = 86
          Width = 152
          Caption = 'C&olour...'
          OnClick = ColourClick
        end
      end
    end

    object TabNumeric: TTabSheet
      Caption = 'Numeric'
      // Numeric labels: display types, frame styles, a transparent one over a coloured backdrop and a
      // disabled one
      object NumLabGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 368
        Height = 126
        Caption = 'Numeric labels'
        object NumLabFixP: TNumLab
          Left = 12
          Top = 22
          Width = 170
          LeftText = 'Uin'
          RightText = 'mV'
          Value = 3.14159
        end
        object NumLabEng: TNumLab
          Left = 186
          Top = 22
          Width = 170
          LeftText = 'R'
          RightText = 'Ohm'
          DisplayType = dtEEng
          FrameStyle = frmRidge
          Value = 47000
        end
        object NumLabAngle: TNumLab
          Left = 12
          Top = 54
          Width = 170
          LeftText = 'Lat'
          DisplayType = dtDegMinSec
          FrameStyle = frmGroove
          Precision = 1
          Value = 48.20825
        end
        object NumLabHex: TNumLab
          Left = 186
          Top = 54
          Width = 170
          LeftText = 'Reg'
          RightText = 'hex'
          DisplayType = dtHex
          FrameStyle = frmSingle
          Alignment = taRightJustify
          ColorLabBakG = clWhite
          ColorLabText = clNavy
          Value = 48879
        end
        object NumLabBackdrop: TPanel
          Left = 12
          Top = 86
          Width = 170
          Height = 30
          BevelOuter = bvNone
          Color = $00C0E0FF
          Caption = ''
          object NumLabTransparent: TNumLab
            Left = 0
            Top = 1
            Width = 170
            LeftText = 'Gain'
            RightText = 'dB'
            FrameStyle = frmRaised
            Transparent = True
            ForcePlusSign = True
            Comma = True
            Precision = 1
            Value = 6.02
          end
        end
        object NumLabDisabled: TNumLab
          Left = 186
          Top = 87
          Width = 170
          LeftText = 'Date'
          LabelWidth = 90
          DisplayType = dtDateTime
          Enabled = False
          Value = 45638
        end
      end
      // Numeric edit fields: one TNumIO per input format; a refused key puts the last text back
      object NumIOGroup: TGroupBox
        Left = 378
        Top = 6
        Width = 368
        Height = 144
        Caption = 'Numeric edit fields (TNumIO)'
        object NumIOExpLabel: TLabel
          Left = 12
          Top = 28
          Width = 64
          Caption = 'itExp'
          FocusControl = NumIOExp
        end
        object NumIOExp: TNumIO
          Left = 80
          Top = 24
          Width = 100
          InputFormat = itExp
          RangeLow = -1000000
          RangeHigh = 1000000
          Beep = True
          Text = '1.5E3'
        end
        object NumIOFloatLabel: TLabel
          Left = 12
          Top = 56
          Width = 64
          Caption = 'itFloat'
          FocusControl = NumIOFloat
        end
        object NumIOFloat: TNumIO
          Left = 80
          Top = 52
          Width = 100
          InputFormat = itFloat
          RangeLow = -1000000
          RangeHigh = 1000000
          Beep = True
          Text = '3.14159'
        end
        object NumIOFixPointLabel: TLabel
          Left = 12
          Top = 84
          Width = 64
          Caption = 'itFixPoint'
          FocusControl = NumIOFixPoint
        end
        object NumIOFixPoint: TNumIO
          Left = 80
          Top = 80
          Width = 100
          InputFormat = itFixPoint
          RangeLow = -1000000
          RangeHigh = 1000000
          Beep = True
          Text = '12.50'
        end
        object NumIOIntLabel: TLabel
          Left = 12
          Top = 112
          Width = 64
          Caption = 'itInt'
          FocusControl = NumIOInt
        end
        object NumIOInt: TNumIO
          Left = 80
          Top = 108
          Width = 100
          InputFormat = itInt
          RangeLow = -1000000
          RangeHigh = 1000000
          Beep = True
          Text = '-42'
        end
        object NumIOHexLabel: TLabel
          Left = 192
          Top = 28
          Width = 64
          Caption = 'itHex'
          FocusControl = NumIOHex
        end
        object NumIOHex: TNumIO
          Left = 260
          Top = 24
          Width = 100
          InputFormat = itHex
          RangeLow = -1000000
          RangeHigh = 1000000
          Beep = True
          Text = 'FF'
        end
        object NumIOOctLabel: TLabel
          Left = 192
          Top = 56
          Width = 64
          Caption = 'itOct'
          FocusControl = NumIOOct
        end
        object NumIOOct: TNumIO
          Left = 260
          Top = 52
          Width = 100
          InputFormat = itOct
          RangeLow = -1000000
          RangeHigh = 1000000
          Beep = True
          Text = '777'
        end
        object NumIOBinLabel: TLabel
          Left = 192
          Top = 84
          Width = 64
          Caption = 'itBin'
          FocusControl = NumIOBin
        end
        object NumIOBin: TNumIO
          Left = 260
          Top = 80
          Width = 100
          InputFormat = itBin
          RangeLow = -1000000
          RangeHigh = 1000000
          Beep = True
          Text = '1011'
        end
        object NumIODynamicLabel: TLabel
          Left = 192
          Top = 112
          Width = 64
          Caption = 'itDynamic'
          FocusControl = NumIODynamic
        end
        object NumIODynamic: TNumIO
          Left = 260
          Top = 108
          Width = 100
          InputFormat = itDynamic
          RangeLow = -1000000
          RangeHigh = 1000000
          Beep = True
          Text = '$1F'
        end
      end
      // Drawn numeric fields: one per input format, one with spin buttons over a range, one with a
      // gauge; each change is mirrored into the label below them
      object NumIO2Group: TGroupBox
        Left = 6
        Top = 158
        Width = 740
        Height = 172
        Caption = 'Drawn numeric fields'
        object NumIO2Exp: TNumIO2
          Left = 12
          Top = 22
          Width = 230
          LeftSpace = 70
          TextBoxWidth = 130
          LeftText = 'itExp'
          InputFormat = itExp
          SignificantDigits = 4
          RangeLow = -1000000
          RangeHigh = 1000000
          Value = 1234.5
          OnChange = NumIO2Change
        end
        object NumIO2Float: TNumIO2
          Left = 12
          Top = 56
          Width = 230
          LeftSpace = 70
          TextBoxWidth = 130
          LeftText = 'itFloat'
          Value = 12.5
          Beep = True
          OnChange = NumIO2Change
        end
        object NumIO2FixPoint: TNumIO2
          Left = 12
          Top = 90
          Width = 230
          LeftSpace = 70
          TextBoxWidth = 130
          LeftText = 'itFixPoint'
          InputFormat = itFixPoint
          FixPointDecPlaces = 3
          Value = 3.142
          Alignment = taRightJustify
          OnChange = NumIO2Change
        end
        object NumIO2Int: TNumIO2
          Left = 12
          Top = 124
          Width = 230
          LeftSpace = 70
          TextBoxWidth = 130
          LeftText = 'itInt'
          InputFormat = itInt
          RangeLow = -100000
          RangeHigh = 100000
          Value = 2000
          OnChange = NumIO2Change
        end
        object NumIO2Hex: TNumIO2
          Left = 252
          Top = 22
          Width = 230
          LeftSpace = 70
          TextBoxWidth = 130
          LeftText = 'itHex'
          InputFormat = itHex
          Value = 255
          OnChange = NumIO2Change
        end
        object NumIO2Oct: TNumIO2
          Left = 252
          Top = 56
          Width = 230
          LeftSpace = 70
          TextBoxWidth = 130
          LeftText = 'itOct'
          InputFormat = itOct
          Value = 64
          OnChange = NumIO2Change
        end
        object NumIO2Bin: TNumIO2
          Left = 252
          Top = 90
          Width = 230
          LeftSpace = 70
          TextBoxWidth = 130
          LeftText = 'itBin'
          InputFormat = itBin
          Value = 5
          Alignment = taRightJustify
          OnChange = NumIO2Change
        end
        object NumIO2Dynamic: TNumIO2
          Left = 252
          Top = 124
          Width = 230
          LeftSpace = 70
          TextBoxWidth = 130
          LeftText = 'itDynamic'
          InputFormat = itDynamic
          Text = '$1F'
          OnChange = NumIO2Change
        end
        object NumIO2Spin: TNumIO2
          Left = 492
          Top = 22
          Width = 236
          LeftSpace = 50
          TextBoxWidth = 90
          LeftText = 'Steps'
          RightText = '0..10'
          ButVisible = True
          ButIncrem = 0.5
          FixPointDecPlaces = 1
          RangeHigh = 10
          Value = 7.5
          OnChange = NumIO2Change
        end
        object NumIO2Gauge: TNumIO2
          Left = 492
          Top = 56
          Width = 236
          Height = 44
          LeftSpace = 50
          TextBoxWidth = 90
          LeftText = 'Level'
          RightText = '%'
          RangeHigh = 100
          Value = 60
          GaugeVisible = True
          GaugeLeftMargin = 50
          GaugeWidth = 92
          GaugeHeight = 10
          OnChange = NumIO2Change
          OnGaugeChange = NumIO2GaugeChange
        end
        object NumIO2Mirror: TNumLab
          Left = 492
          Top = 122
          Width = 236
          LeftSpace = 50
          LabelWidth = 90
          LeftText = 'Last'
          RightText = 'changed'
        end
      end
    end

    object TabReportList: TTabSheet
      Caption = 'Report list'
      // Report list: a table with check, radio and password columns, shading, a bold highlighted row,
      // a column sorted downward with its arrow and a two-line common header (columns and cells are
      // filled in main.cpp); and an empty list showing its two-line message
      object ReportGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 368
        Height = 346
        Caption = 'Report list'
        // Typing in the filter edit filters the list live in the syntax the combo box names
        // (ReportFilterChange); Export writes C:\gallery\parts.xml and parts.csv, Import reads the
        // XML document back into this list and the CSV file into the empty list beside it.
        object ReportFilterEdit: TEdit
          Left = 12
          Top = 22
          Width = 220
          OnChange = ReportFilterChange
        end
        object ReportFilterMode: TComboBox
          Left = 240
          Top = 22
          Width = 116
          Style = csDropDownList
          Items.Strings = (
            'Simple'
            'Boolean'
            'Grep')
          ItemIndex = 0
          OnChange = ReportFilterChange
        end
        object ReportList: TReportListView
          Left = 12
          Top = 52
          Width = 344
          Height = 252
          NrOfRows = 8
          CommonHeader = 'Parts inventory'#10'spring stock count'
          CommonHeaderVisible = True
          CommonHeaderHeight = 32
          HighLightRow = 3
          HighLightBold = True
        end
        object ReportExportButton: TButton
          Left = 12
          Top = 312
          Caption = 'Export'
          OnClick = ReportExportClick
        end
        object ReportImportButton: TButton
          Left = 93
          Top = 312
          Caption = 'Import'
          OnClick = ReportImportClick
        end
        object ReportFilterNote: TLabel
          Left = 176
          Top = 316
          Width = 180
          AutoSize = False
          Caption = '8 of 8 rows shown'
        end
      end
      object EmptyReportGroup: TGroupBox
        Left = 378
        Top = 6
        Width = 368
        Height = 156
        Caption = 'Empty report list'
        object EmptyReportList: TReportListView
          Left = 12
          Top = 22
          Width = 344
          Height = 124
          NrOfColumns = 3
          NrOfRows = 0
          ColorEmptyMsg = clGray
          EmptyMessage = 'No events recorded|Add a row to begin the log'
        end
      end
    end

    object TabTableEditor: TTabSheet
      Caption = 'Table editor'
      // Numeric table editor: 6 x 20 measured values with column and row names and attributes,
      // several precisions, a nominal column, marked cells and a cell that holds no number (the
      // values are filled in main.cpp); the line below reports the selection as it moves. Copy puts
      // the selected block on the clipboard; Paste numbers writes the numbers of whatever text the
      // clipboard holds from the selected cell on (TableEditorCopyClick, TableEditorPasteClick)
      object TableEditorGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 740
        Height = 376
        Caption = 'Numeric table editor'
        object TableEditor: TNTabEd
          Left = 12
          Top = 22
          Width = 716
          Height = 318
          NrOfColumns = 6
          NrOfRows = 20
          DefaultColWidth = 96
          DefaultRowHeight = 20
          DrawingStyle = gdsGradient
          NumWidth = 6
          Comment = 'Spring test bench, run 14'
          OnSelectionChanged = TableEditorSelection
        end
        object TableEditorCopyButton: TButton
          Left = 12
          Top = 344
          Caption = 'Copy'
          OnClick = TableEditorCopyClick
        end
        object TableEditorPasteButton: TButton
          Left = 93
          Top = 344
          Width = 100
          Caption = 'Paste numbers'
          OnClick = TableEditorPasteClick
        end
        object TableEditorNote: TLabel
          Left = 204
          Top = 348
          Width = 524
          AutoSize = False
          Caption = 'Cell 1:1'
        end
      end
    end

    object TabIndicators: TTabSheet
      Caption = 'Indicators'
      // Indicators: seven-segment displays, progress bars and dot-matrix labels (the right half is kept
      // for the meters)
      object IndicatorGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 368
        Height = 304
        Caption = 'Indicators'
        // The gallery's clock in seven segments and a counter that changes colour every ten counts
        // (GalleryTick), progress bars in each colour mapping across and upright, the first one
        // stepping by itself (ProgBarStep keeps it in range), and dot-matrix labels: a message
        // scrolling in the built-in font and one in a font derived from Liberation Sans ("Arial").
        object SegClock: TSevenSeg
          Left = 12
          Top = 24
          Width = 176
          Height = 60
          NumDigits = 6
          Margin = 6
          Caption = '00:00.0'
        end
        object SegCounter: TSevenSeg
          Left = 196
          Top = 24
          Width = 160
          Height = 60
          NumDigits = 5
          Margin = 6
          ColorText = $0000C0FF
          ColorBackGnd = $00201810
          FrameStyle = frmRaised
          Caption = '0'
        end
        object BarCover: TProgBar
          Left = 12
          Top = 94
          Width = 258
          Height = 26
          Value = 0
          ShowColorGradient = True
          ColorMapMode = cgmCover
          AutoInc = True
          StartInterval = 100
          RepeatInterval = 50
          TextPosX = 129
          TextPosY = 13
          OnAutoInc = ProgBarStep
        end
        object BarStretch: TProgBar
          Left = 12
          Top = 124
          Width = 258
          Height = 26
          Value = 62
          ShowColorGradient = True
          ColorMin = clLime
          ColorMax = clRed
          TextPosX = 129
          TextPosY = 13
          TextDecPlaces = 1
        end
        object BarMove: TProgBar
          Left = 12
          Top = 154
          Width = 258
          Height = 26
          Value = 45
          ShowColorGradient = True
          ColorMapMode = cgmMove
          ColorMin = clNavy
          ColorMax = clAqua
          GridDist = 8
          ColorGrid = clGray
          TextVisible = False
        end
        object BarUpCover: TProgBar
          Left = 278
          Top = 94
          Width = 24
          Height = 86
          Direction = growUpward
          Value = 80
          ShowColorGradient = True
          ColorMapMode = cgmCover
          TextVisible = False
        end
        object BarUpStretch: TProgBar
          Left = 305
          Top = 94
          Width = 24
          Height = 86
          Direction = growUpward
          Value = 55
          ShowColorGradient = True
          ColorMin = clLime
          ColorMax = clRed
          TextAngle = 90
          TextPosX = 12
          TextPosY = 43
          ParentFont = False
          Font.Height = -9
        end
        object BarUpMove: TProgBar
          Left = 332
          Top = 94
          Width = 24
          Height = 86
          Direction = growUpward
          Value = 30
          ShowColorGradient = True
          ColorMapMode = cgmMove
          ColorMin = clNavy
          ColorMax = clAqua
          TextVisible = False
        end
        object DotMessage: TRasterLab
          Left = 12
          Top = 190
          Width = 344
          Height = 41
          DotSize = 2
          ScrollMode = rdsmLeft
          ScrollInterval = 40
          Text = 'orv indicators: seven segments, progress bars and a dot-matrix label scrolling along'
        end
        object DotDerived: TRasterLab
          Left = 12
          Top = 238
          Width = 344
          Height = 56
          DotSize = 2
          CharBlockMode = rdbmRaster
          ColorDotOn = $0000C0FF
          ColorDotOff = $00303030
          Font.Name = 'Arial'
          Font.Size = 9
          AutoHeight = True
          AutoCenter = True
          Text = 'Liberation Sans'
        end
      end
    end

    object TabMeters: TTabSheet
      Caption = 'Meters'
      // Analog meters in each dial shape: a 90-degree speedometer the gallery's clock drives
      // (GalleryTick), a logarithmic 300-degree dial whose value under the mouse pointer shows in a
      // numeric label (MeterMouseMove), a half-circle thermometer with two needles, shadows and
      // coloured bands, a 270-degree dial and a full circle of minutes whose last label is dropped
      // so that 0 and 60 do not print over each other (FullCircleLabel).
      object MeterSpeedGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 368
        Height = 250
        Caption = '90 degrees, driven by the clock'
        object MeterSpeed: TMeter
          Left = 12
          Top = 22
          Width = 344
          Height = 216
          MeterMaxValue = 160
          MeterDecPlaces = 0
          MeterNrTicks = 5
          ThresholdLow = 20
          ThresholdHigh = 130
          Caption = 'km/h'
          FontCaption.Height = -15
          FontCaption.Style = [fsBold]
          ColorBakG = $00F0F8FF
          NeedleLayout.ColorBody = clRed
          NeedleLayout.HeadSize = 16
          NeedleLayout.HeadMidLeng = 12
          NeedleLayout.Thickness = 3
          NeedleLayout.ShadowDx = -3
          NeedleLayout.ShadowDy = -3
          NeedleLayout.ShadowColor = $00C8C8C8
        end
      end
      object MeterLogGroup: TGroupBox
        Left = 378
        Top = 6
        Width = 368
        Height = 250
        Caption = '300 degrees, logarithmic: move the mouse over it'
        object MeterLog: TMeter
          Left = 12
          Top = 22
          Width = 230
          Height = 216
          MeterLayout = mlCirc300
          MeterMinValue = 1
          MeterMaxValue = 10000
          Logarithmic = True
          ThresholdLow = 1
          ThresholdHigh = 10000
          MeterDecPlaces = 0
          Value = 440
          Caption = 'Hz'
          ColorBakG = $00E8FFFF
          ColorScale = clMaroon
          FrameStyle = frmRidge
          LimWatchLowOn = False
          LimWatchHighOn = False
          AnchorSize = 14
          NeedleLayout.ColorBody = clNavy
          NeedleLayout.HeadAngle = 40
          OnMouseMoveInMeter = MeterMouseMove
        end
        object MeterReadingLabel: TLabel
          Left = 252
          Top = 96
          Width = 104
          Height = 16
          AutoSize = False
          Caption = 'Under the pointer:'
        end
        object MeterReading: TNumLab
          Left = 250
          Top = 116
          Width = 108
          Height = 28
          LeftSpace = 0
          LabelWidth = 104
          Precision = 1
          Empty = True
          RightTextAlignment = taRightJustify
        end
      end
      object MeterBandsGroup: TGroupBox
        Left = 6
        Top = 264
        Width = 368
        Height = 244
        Caption = '180 degrees, two needles over coloured bands'
        object MeterBands: TMeter
          Left = 12
          Top = 22
          Width = 344
          Height = 210
          MeterLayout = mlCirc180
          MeterMinValue = -20
          MeterMaxValue = 120
          MeterDecPlaces = 0
          MeterNrTicks = 7
          ThresholdLow = 10
          ThresholdHigh = 90
          ScaleBkVisible = True
          ScaleBkWidth = 14
          ColorSclBkNorm = $0060D0FF
          ColorSclBkLow = $00FFC080
          ColorSclBkHigh = $004040FF
          Caption = #176'C'
          FontCaption.Height = -15
          FrameStyle = frmSunken
          Value = 64
          ValueSec = 97
          NeedleLayout.ColorBody = clBlack
          NeedleLayout.Thickness = 4
          NeedleLayout.ShadowDx = 3
          NeedleLayout.ShadowDy = 3
          NeedleLayoutSec.Visible = True
          NeedleLayoutSec.ColorBody = clRed
          NeedleLayoutSec.ColorOutline = clMaroon
          NeedleLayoutSec.PercentNeedleLength = 80
          NeedleLayoutSec.HeadSize = 12
          NeedleLayoutSec.HeadMidLeng = 12
          NeedleLayoutSec.ShadowDx = 3
          NeedleLayoutSec.ShadowDy = 3
        end
      end
      object MeterRoundGroup: TGroupBox
        Left = 378
        Top = 264
        Width = 368
        Height = 244
        Caption = '270 and 360 degrees'
        object MeterGauge: TMeter
          Left = 12
          Top = 22
          Width = 170
          Height = 210
          MeterLayout = mlCirc270
          MeterMaxValue = 10
          MeterDecPlaces = 0
          MeterNrTicks = 5
          ThresholdHigh = 8
          Value = 6.5
          Caption = 'bar'
          ColorCover = $00606060
          ColorBakG = $00202020
          ColorScale = clWhite
          ParentFont = False
          Font.Color = clWhite
          FontCaption.Color = clYellow
          NeedleLayout.ColorBody = clYellow
          NeedleLayout.ColorOutline = clYellow
          LimWatchLowOn = False
          AnchorSize = 12
        end
        object MeterMinutes: TMeter
          Left = 186
          Top = 22
          Width = 170
          Height = 210
          MeterLayout = mlCirc360
          MeterMaxValue = 60
          MeterDecPlaces = 0
          MeterNrTicks = 6
          ThresholdHigh = 60
          Value = 37
          Caption = 'min'
          LimWatchLowOn = False
          LimWatchHighOn = False
          AnchorSize = 10
          NeedleLayout.ColorBody = clTeal
          NeedleLayout.HeadAngle = 50
          OnBeforeDrawScaleLabel = FullCircleLabel
        end
      end
    end

    object TabButtons: TTabSheet
      Caption = 'Buttons and selectors'
      // Buttons and selectors: on/off buttons of several glyph sets, three acting as radio buttons, a
      // disabled one and one that is on only while held; a repeating button counting into a numeric
      // label; a colour selector recolouring a panel; a mark selector whose choice is drawn beside it
      object ButtonsSelectorsGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 734
        Height = 236
        Caption = 'Buttons and selectors'
        object OnOffCheck: TOnOffBut
          Left = 12
          Top = 18
          Width = 56
          Height = 78
          ButtonStyle = oobsCheckbox
          AutoCenter = False
          LeftSpace = 20
          TopSpace = 36
          FrameStyle = frmNone
          BottomText = 'Check'
          OnClick = OnOffClick
        end
        object OnOffSlide: TOnOffBut
          Left = 70
          Top = 18
          Width = 56
          Height = 78
          ButtonStyle = oobsSlideLR
          AutoCenter = False
          LeftSpace = 13
          TopSpace = 34
          FrameStyle = frmNone
          BottomText = 'Slide'
          OnClick = OnOffClick
        end
        object OnOffLed: TOnOffBut
          Left = 128
          Top = 18
          Width = 56
          Height = 78
          ButtonStyle = oobsLedRedGreen
          AutoCenter = False
          LeftSpace = 21
          TopSpace = 38
          FrameStyle = frmNone
          BottomText = 'LED'
          OnClick = OnOffClick
        end
        object OnOffBulb: TOnOffBut
          Left = 186
          Top = 18
          Width = 56
          Height = 78
          ButtonStyle = oobsBulb
          AutoCenter = False
          LeftSpace = 8
          TopSpace = 3
          FrameStyle = frmNone
          BottomText = 'Bulb'
          OnClick = OnOffClick
        end
        object OnOffSmiley: TOnOffBut
          Left = 244
          Top = 18
          Width = 56
          Height = 78
          ButtonStyle = oobsSmileyYellow
          AutoCenter = False
          LeftSpace = 19
          TopSpace = 34
          FrameStyle = frmNone
          BottomText = 'Mood'
          OnClick = OnOffClick
        end
        object OnOffWalk: TOnOffBut
          Left = 302
          Top = 18
          Width = 56
          Height = 78
          ButtonStyle = oobsTrafficLPed
          AutoCenter = False
          LeftSpace = 12
          TopSpace = 21
          FrameStyle = frmNone
          BottomText = 'Walk'
          OnClick = OnOffClick
        end
        object OnOffRadioLow: TOnOffBut
          Left = 12
          Top = 104
          Width = 110
          Height = 24
          ButtonStyle = oobsRadioBut
          AutoCenter = False
          LeftSpace = 2
          TopSpace = 4
          GroupIndex = 1
          AllowAllOff = False
          MouseAction = oomaPlain
          FrameStyle = frmNone
          RightText = 'Low'
          OnClick = OnOffClick
        end
        object OnOffRadioMedium: TOnOffBut
          Left = 12
          Top = 128
          Width = 110
          Height = 24
          OnOff = False
          ButtonStyle = oobsRadioBut
          AutoCenter = False
          LeftSpace = 2
          TopSpace = 4
          GroupIndex = 1
          AllowAllOff = False
          MouseAction = oomaPlain
          FrameStyle = frmNone
          RightText = 'Medium'
          OnClick = OnOffClick
        end
        object OnOffRadioHigh: TOnOffBut
          Left = 12
          Top = 152
          Width = 110
          Height = 24
          OnOff = False
          ButtonStyle = oobsRadioBut
          AutoCenter = False
          LeftSpace = 2
          TopSpace = 4
          GroupIndex = 1
          AllowAllOff = False
          MouseAction = oomaPlain
          FrameStyle = frmNone
          RightText = 'High'
          OnClick = OnOffClick
        end
        object OnOffDisabled: TOnOffBut
          Left = 130
          Top = 104
          Width = 110
          Height = 32
          AutoCenter = False
          LeftSpace = 2
          TopSpace = 6
          RightText = 'Disabled'
          Enabled = False
        end
        object OnOffHold: TOnOffBut
          Left = 130
          Top = 140
          Width = 110
          Height = 34
          OnOff = False
          ButtonStyle = oobsButLamp
          AutoCenter = False
          LeftSpace = 2
          TopSpace = 4
          Mode = oobmSpeedBut
          FrameStyle = frmNone
          RightText = 'Hold'
          OnClick = OnOffClick
        end
        object RepeatButton: TRepSpeedButton
          Left = 250
          Top = 104
          Width = 110
          Height = 28
          Caption = 'Hold to count'
          OnClick = RepeatStep
          OnRepeatClick = RepeatStep
        end
        object RepeatCount: TNumLab
          Left = 250
          Top = 140
          Width = 110
          Height = 28
          LeftSpace = 0
          LabelWidth = 54
          DisplayType = dtInt
          RightText = 'steps'
        end
        object ColourSelector: TColSel
          Left = 384
          Top = 20
          Width = 170
          SelColor = clTeal
          OnChange = ColourChange
        end
        object ColourPanel: TPanel
          Left = 562
          Top = 20
          Width = 164
          Height = 23
          BevelOuter = bvLowered
          Caption = 'Recoloured'
        end
        object MarkSelector: TMarkSel
          Left = 384
          Top = 50
          Selected = 26
          OnMarkClick = MarkPicked
        end
        object MarkPreview: TSpeedButton
          Left = 630
          Top = 50
          Width = 64
          Height = 64
          Flat = True
        end
        object MarkLabel: TLabel
          Left = 630
          Top = 120
          Width = 100
          Height = 16
          AutoSize = False
          Caption = 'No mark chosen'
        end
      end
    end

    object TabCalendar: TTabSheet
      Caption = 'Calendar and folders'
      // Calendar and folders: a mini calendar with its holidays marked and a combo box choosing its
      // language; a folder tree over C:\gallery (made by the program at start) with buttons that
      // create and remove a subfolder of the selected folder
      object CalendarGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 744
        Height = 238
        Caption = 'Calendar and folders'
        object GalleryCal: TMiniCal
          Left = 12
          Top = 22
          Width = 300
          Height = 180
          ShowHint = True
          OnChange = CalChange
        end
        object CalLanguageLabel: TLabel
          Left = 12
          Top = 212
          Width = 70
          Caption = '&Language:'
          FocusControl = CalLanguageCombo
        end
        object CalLanguageCombo: TComboBox
          Left = 84
          Top = 208
          Width = 130
          Style = csDropDownList
          Items.Strings = (
            'English'
            'Deutsch'
            'Fran'#231'ais'
            'Espa'#241'ol')
          ItemIndex = 0
          OnChange = CalLanguageChange
        end
        object GalleryFolders: TFolderTree
          Left = 332
          Top = 22
          Width = 270
          Height = 206
          OnDirChanged = FolderChanged
        end
        object NewFolderButton: TButton
          Left = 614
          Top = 22
          Width = 118
          Caption = '&New folder'
          OnClick = NewFolderClick
        end
        object RemoveFolderButton: TButton
          Left = 614
          Top = 54
          Width = 118
          Caption = '&Remove folder'
          OnClick = RemoveFolderClick
        end
      end
    end

    // Labels, fills and images: rotated labels (one turning on the clock), gradient fills in each
    // direction, and a thumbnail viewer over pictures the gallery draws and writes at start
    // (GalleryCreate); handlers in main.cpp
    object TabLabels: TTabSheet
      Caption = 'Labels, fills and images'
      object RotLabGroup: TGroupBox
        Left = 6
        Top = 6
        Width = 368
        Height = 250
        Caption = 'Rotated labels'
        object RotLab0: TRotLab
          Left = 12
          Top = 22
          Width = 82
          Height = 112
          Caption = 'Level 0'#176
        end
        object RotLab45: TRotLab
          Left = 98
          Top = 22
          Width = 82
          Height = 112
          Caption = 'Rising 45'#176
          TextAngle = 45
          FrameStyle = frmRaised
        end
        object RotLab90: TRotLab
          Left = 184
          Top = 22
          Width = 82
          Height = 112
          Caption = 'Upward 90'#176
          TextAngle = 90
          FrameStyle = frmGroove
        end
        object RotLab270: TRotLab
          Left = 270
          Top = 22
          Width = 82
          Height = 112
          Caption = 'Down 270'#176
          TextAngle = 270
          FrameStyle = frmRidge
          Transparent = False
          Color = $00F0E0D0
        end
        object RotLabTurning: TRotLab
          Left = 12
          Top = 140
          Width = 110
          Height = 100
          Caption = 'Turning'
          Font.Color = clNavy
          Font.Style = [fsBold]
          Transparent = False
          Color = clWhite
        end
        object RotLabLeft: TRotLab
          Left = 126
          Top = 140
          Width = 110
          Height = 100
          AutoCenter = False
          PosX = 14
          PosY = 86
          Alignment = taLeftJustify
          Caption = 'From a corner'
          TextAngle = 40
          FrameStyle = frmSingle
        end
        object RotLabDisabled: TRotLab
          Left = 240
          Top = 140
          Width = 112
          Height = 100
          Caption = 'Disabled'
          TextAngle = 330
          Enabled = False
          AntiAlias = False
          Font.Style = [fsBold]
        end
      end
      object GradGroup: TGroupBox
        Left = 6
        Top = 264
        Width = 368
        Height = 244
        Caption = 'Gradient fills'
        object GradHoriz: TGradFill
          Left = 12
          Top = 22
          Width = 82
          Height = 100
        end
        object GradVert: TGradFill
          Left = 98
          Top = 22
          Width = 82
          Height = 100
          FillType = gtVert
          ColorFirst = clNavy
          ColorLast = clAqua
          NrColors = 12
        end
        object GradMidHoriz: TGradFill
          Left = 184
          Top = 22
          Width = 82
          Height = 100
          FillType = gtMidBandHoriz
          ColorFirst = clGreen
          ColorLast = clWhite
          NrColors = 24
          FrameStyle = frmSunken
        end
        object GradMidVert: TGradFill
          Left = 270
          Top = 22
          Width = 82
          Height = 100
          FillType = gtMidBandVert
          ColorFirst = clPurple
          ColorLast = clYellow
          NrColors = 9
          FrameStyle = frmRaised
        end
        object GradGrid: TGradFill
          Left = 12
          Top = 130
          Width = 168
          Height = 102
          FillType = gtVert
          ColorFirst = clWhite
          ColorLast = clSkyBlue
          NrColors = 8
          GridMode = gmBoth
          GridColor = clSilver
          FrameStyle = frmSingle
        end
        object GradFlipped: TGradFill
          Left = 184
          Top = 130
          Width = 168
          Height = 102
          ColorFlipped = True
          ColorFirst = clYellow
          ColorLast = clMaroon
          NrColors = 255
          FrameStyle = frmGroove
        end
        object GradCaption: TRotLab
          Left = 184
          Top = 130
          Width = 168
          Height = 102
          Caption = 'Flipped, 255 bands'
          Font.Color = clWhite
          Font.Style = [fsBold]
          TextAngle = 15
          FrameStyle = frmNone
        end
      end
      object ThumbGroup: TGroupBox
        Left = 378
        Top = 6
        Width = 368
        Height = 502
        Caption = 'Thumbnails'
        object GalleryThumbs: TThumbnails
          Left = 12
          Top = 22
          Width = 344
          Height = 432
          SlideSize = 90
          SlideSelectMode = ssmMultiple
          FocusLinewidth = 2
          ColorMark = clLime
          OnImageRequest = ThumbRequest
          OnImageClick = ThumbClick
          OnImageDblClick = ThumbDblClick
        end
        object ThumbUpButton: TButton
          Left = 12
          Top = 462
          Width = 80
          Caption = '&Up'
          OnClick = ThumbScrollClick
        end
        object ThumbDownButton: TButton
          Left = 98
          Top = 462
          Width = 80
          Caption = '&Down'
          OnClick = ThumbScrollClick
        end
        object ThumbNote: TLabel
          Left = 186
          Top = 466
          Width = 170
          AutoSize = False
          Caption = 'Ctrl and Shift pick several'
        end
      end
    end
  end
end
