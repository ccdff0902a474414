' A script exports a report to Excel from the report's options: the workbook is written where the options say; a
' report that a version of one worksheet cannot hold, and a file that cannot be made, fail with their reasons and leave
' no file behind.

Const excel40 = 20     ' ztEFTExcel40
Const excel97 = 36     ' ztEFTExcel97
Const toDisk = 1       ' ztEDTDiskFile

Sub ExportTo(report, format, name)
    Dim options
    Set options = report.ExportOptions
    options.FormatType = format
    options.DestinationType = toDisk
    options.DiskFileName = name
    report.Export False
End Sub

Sub Main
    Dim fso, report, big, answer
    Set fso = CreateObject("Scripting.FileSystemObject")
    Set report = NewOrdersReport()
    ExportTo report, excel97, fso.GetAbsolutePathName("orders.xls")
    Check fso.FileExists("orders.xls"), "the workbook is written"
    Check fso.GetFile("orders.xls").Size >= 4608, "as a compound file of at least a header and 4,096 bytes"

    ' One row more than a worksheet of 4.0 holds.
    answer = SqliteLines("big.db", "CREATE TABLE numbers AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 " & _
                                   "FROM n WHERE i < 16385) SELECT i AS id FROM n; SELECT count(*) FROM numbers;")
    CheckEqual answer, "16385|", "the table of numbers"
    Set big = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    big.Database.Tables.Add fso.GetAbsolutePathName("big.db"), "numbers"
    big.Areas("D").Sections(1).AddFieldObject "{numbers.id}", 0, 0
    On Error Resume Next
    ExportTo big, excel40, fso.GetAbsolutePathName("big.xls")
    Dim number, description
    number = Err.Number
    description = Err.Description
    Err.Clear
    On Error GoTo 0
    Check number <> 0, "a version of one worksheet refuses the row past its limit"
    Check InStr(description, "16384") > 0, "and says why: " & description
    Check Not fso.FileExists("big.xls"), "leaving no part of the workbook"

    ' A folder that does not exist. (Wine's GetAbsolutePathName drops the name after a folder that is not there.)
    On Error Resume Next
    ExportTo report, excel97, fso.GetAbsolutePathName(".") & "\nowhere\orders.xls"
    number = Err.Number
    description = Err.Description
    Err.Clear
    On Error GoTo 0
    Check number <> 0, "a file that cannot be made fails the export"
    Check description <> "", "with a reason"
    Check Not fso.FolderExists("nowhere") And Not fso.FileExists("nowhere"), "and makes nothing"
End Sub
