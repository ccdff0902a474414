' A report exported through ODBC into a table of the tests' SQLite data source: the first export makes the table, and
' a second one into the same name is refused, saying so, since an export never writes into a table that exists.

Const odbcFormat = 23 ' ztEFTODBC
Const toDisk = 1      ' ztEDTDiskFile

Sub Main
    Dim application, report, header, table, dsn
    dsn = CreateObject("WScript.Shell").Environment("PROCESS")("ZENTYR_SQLITE_DSN")
    Check dsn <> "", "scripts/test names the data source"
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    Set header = report.Areas("D").Sections(1)
    report.FormulaFields.Add "Note", """it's; DROP TABLE x"""
    header.AddFieldObject "{@Note}", 0, 60
    table = "notes_" & CStr(Int(Timer * 1000))
    With report.ExportOptions
        .FormatType = odbcFormat
        .DestinationType = toDisk
        .ODBCDataSourceName = dsn
        .ODBCExportTableName = table
    End With
    report.Export False

    On Error Resume Next
    report.Export False
    Check Err.Number <> 0, "a second export into the table is refused"
    Check InStr(Err.Description, "exists already") > 0, "and says why: " & Err.Description
    On Error GoTo 0
End Sub
