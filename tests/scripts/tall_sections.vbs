' Sections and objects taller than a page, as a new report has them: its details, report header and page header are
' kept together. Each export ends, and each section goes on over as many pages as its height needs: 20,000 twips on
' letter paper take 13,920 and then 6,080, under the page header.

Const pdfFormat = 31  ' ztEFTPortableDocFormat
Const toDisk = 1      ' ztEDTDiskFile
Const anyValue = 14   ' ztGCAnyValue

Function Folder()
    Folder = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName(".")
End Function

' Five orders, one a detail, with their customer at the top of the details.
Function NewReport()
    Set NewReport = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    NewReport.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    NewReport.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
End Function

' Exports the report to a PDF named after the shape, and checks the number of pages it has.
Sub CheckPages(report, shape, pages)
    Dim options, file
    file = Folder() & "\" & shape & ".pdf"
    Set options = report.ExportOptions
    options.FormatType = pdfFormat
    options.DestinationType = toDisk
    options.DiskFileName = file
    report.Export False
    Check CreateObject("Scripting.FileSystemObject").FileExists(file), shape & ": the PDF is written"
    CheckEqual report.PrintingStatus.NumberOfPages, pages, shape & ": its pages"
End Sub

Sub Main
    Dim report, details, header, text, i
    ' Page 1 holds the empty report and page headers: the details, kept together, do not fit under them. Then each
    ' order takes two pages.
    Set report = NewReport()
    report.Areas("D").Sections(1).AddBoxObject 2000, 0, 9000, 20000
    CheckEqual report.Areas("D").Sections(1).Height, 20000, "the details grow to hold the box"
    CheckPages report, "box", 11

    Set report = NewReport()
    report.Areas("D").Sections(1).AddLineObject 2000, 0, 2000, 20000
    CheckPages report, "line", 11

    ' A field near the bottom is printed once, on the second page of its order.
    Set report = NewReport()
    Set details = report.Areas("D").Sections(1)
    details.Height = 20000
    details.AddFieldObject "{Orders.Region}", 0, 19000
    CheckPages report, "keep", 11

    ' A group header of 20,000 twips for each of the three regions, the orders of a region under the rest of it.
    Set report = NewReport()
    report.AddGroup 0, report.Database.Tables(1).Fields.GetItemByName("Region"), anyValue, 0
    Set header = report.Areas("GH1").Sections(1)
    header.Height = 20000
    header.AddBoxObject 100, 0, 9000, 19500
    CheckPages report, "group", 7

    ' A text that grows over four pages, for each order.
    Set report = NewReport()
    For i = 1 To 300
        text = text & "Line " & i & " of a long text that grows. "
    Next
    With report.Areas("D").Sections(1).AddTextObject(text, 2000, 0)
        .Width = 4000
        .CanGrow = True
    End With
    CheckPages report, "text", 21
End Sub
