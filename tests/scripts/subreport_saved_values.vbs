' A subreport shown from the records that its report saved shows the values that it showed when they were read: its
' title and the date of its data, which its saved data keeps beside no field of its own.

Function ExportedText(report, name)
    report.ExportOptions.FormatType = 5
    report.ExportOptions.DestinationType = 1
    report.ExportOptions.DiskFileName = name
    report.Export False
    ExportedText = CreateObject("Scripting.FileSystemObject").OpenTextFile(name).ReadAll()
End Function

Sub Main
    Dim report, inner, details, before, after
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    report.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
    report.RecordSelectionFormula = "{Orders.Id} <= 2"
    Set inner = report.Areas("D").Sections(1).AddSubreportObject("Regions", 2400, 0)
    inner.Width = 6000
    Set inner = inner.OpenSubreport()
    inner.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    inner.RecordSelectionFormula = "{Orders.Id} = 1"
    Set details = inner.Areas("D").Sections(1)
    details.AddSpecialVarFieldObject(10, 0, 0).Width = 2000
    details.AddSpecialVarFieldObject(4, 2200, 0).Width = 2000
    before = ExportedText(report, "read.csv")
    Check InStr(before, "Regions,") > 0, "the subreport's title and data date, read: " & before
    report.Save "saved.rpt"

    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport("saved.rpt")
    CheckEqual report.HasSavedData, True, "saved with its records"
    after = ExportedText(report, "reopened.csv")
    CheckEqual after, before, "the saved records show what the read ones showed"
End Sub
