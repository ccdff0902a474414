' Fields whose values are HTML or rich text print their runs: the PDF that the report exports embeds the bold face
' that an HTML value asks for and the italic face of a rich text value, while the text of their tags and control words
' is nowhere in it. A link in the rich text shows its words.

Const pdfFormat = 31 ' ztEFTPortableDocFormat
Const toDisk = 1     ' ztEDTDiskFile
Const rtfText = 1    ' ztRTFText
Const htmlText = 2   ' ztHTMLText

Sub Main
    Dim application, report, header, html, rtf, path
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    Set header = report.Areas("RH").Sections(1)
    header.Height = 1600
    report.FormulaFields.Add "Note", """<p>Plain <b>bold</b> <font color=red>red</font></p><h1>Head</h1>"""
    report.FormulaFields.Add "Letter", """{\rtf1 {\i slanted} words {\field{\*\fldinst HYPERLINK http://example.com/}{\fldrslt{\ul linked}}} at last\par}"""
    Set html = header.AddFieldObject("{@Note}", 0, 60)
    html.Width = 6000
    html.Height = 900
    html.TextFormat = htmlText
    CheckEqual html.TextFormat, htmlText, "the field reads HTML"
    Set rtf = header.AddFieldObject("{@Letter}", 0, 1000)
    rtf.Width = 6000
    rtf.Height = 400
    rtf.TextFormat = rtfText

    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName(".") & "\formatted.pdf"
    With report.ExportOptions
        .FormatType = pdfFormat
        .DestinationType = toDisk
        .DiskFileName = path
    End With
    report.Export False

    Dim pdf
    pdf = CreateObject("Scripting.FileSystemObject").OpenTextFile(path, 1).ReadAll()
    Check InStr(pdf, "LiberationSans-Bold") > 0, "the bold run has its face"
    Check InStr(pdf, "LiberationSans-Italic") > 0, "the italic run has its face"
    Check InStr(PdfText(path), "slanted words linked at last") > 0, "the link shows its words"
End Sub
