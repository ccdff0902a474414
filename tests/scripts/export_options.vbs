' A script chooses an export through the report's ExportOptions: two objects of one report share the record, the
' setters refuse what the tables do not know, the passwords can be set and not read, and the printing status of a
' report that never ran says so.

Const invalidArgument = 5  ' E_INVALIDARG
Const notImplemented = 445 ' E_NOTIMPL, as a script sees it
Const noSuchProperty = 438

Sub Main
    Dim application, report, options, other
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    Set options = report.ExportOptions
    Set other = report.ExportOptions

    CheckEqual options.FormatType, 0, "no format at first"
    CheckEqual options.FormatDllName, "", "no format module at first"
    CheckEqual options.ExcelConstantColumnWidth, 720, "the default column width"
    CheckEqual options.ExcelAreaType, 4, "the details are the default area"
    CheckEqual options.PDFFirstPageNumber, 1, "the default first page"
    Check options.XMLAllowMultipleFiles, "several XML files by default"

    options.FormatType = 31
    options.DestinationType = 1
    options.DiskFileName = "C:\out\q1.pdf"
    CheckEqual other.FormatDllName, "UXFPDF.DLL", "one record behind both objects"
    CheckEqual other.DestinationDllName, "UXDDISK.DLL", "the disk destination's module"
    CheckEqual other.DiskFileName, "C:\out\q1.pdf", "the file of the other object"
    options.ExcelFirstPageNumber = 70000
    CheckEqual options.ExcelFirstPageNumber, 4464, "a spreadsheet's page number keeps its low 16 bits"
    options.ExcelLastPageNumber = -1
    CheckEqual options.ExcelLastPageNumber, 65535, "and reads back without a sign"
    options.ExcelTabHasColumnHeadings = False
    CheckEqual options.ExchangeTabHasColumnHeadings, False, "two names of one setting"

    On Error Resume Next
    options.FormatType = 41
    CheckError invalidArgument, "", "a format past the table"
    options.FormatType = 12
    CheckError notImplemented, "", "a spreadsheet format that is not offered"
    CheckEqual options.FormatType, 12, "which is stored all the same"
    options.ExcelAreaType = 6
    CheckError invalidArgument, "", "no area has kind 6"
    options.ExcelAreaGroupNumber = 1
    CheckError &H80047909, "Invalid group number.", "a group the report does not have"
    options.MailPassword = "secret"
    Dim password
    password = options.MailPassword
    CheckError noSuchProperty, "", "a password cannot be read back"
    CheckEqual password, "", "and nothing came of trying"
    On Error GoTo 0

    other.Reset
    CheckEqual options.FormatType, 0, "a reset reaches every object"
    CheckEqual options.DiskFileName, "", "a reset empties the texts"

    Dim status
    Set status = report.PrintingStatus
    CheckEqual status.Progress, 1, "a report that never ran"
    CheckEqual status.NumberOfRecordRead, 0, "no records read"
    Check status.Parent Is report, "the status's report"
    Check report.NeedUpdatePages, "a report never paged needs its pages"
End Sub
