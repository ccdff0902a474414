' Pictures in a report: read from files of each kind as static OLE objects, and taken from a database's BLOB column
' for each record; both kinds are exported to a PDF, and a damaged picture file is refused with its reason.

Const oleObjectKind = 6      ' ztOleObject
Const blobFieldKind = 9      ' ztBlobFieldObject
Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const toDisk = 1             ' ztEDTDiskFile
Const permissionDenied = 70 ' E_ACCESSDENIED, as a script sees it

Function Folder()
    Folder = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName(".")
End Function

Sub Main
    Dim application, report, header, details, picture, photo, kinds, i, files
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\photos.db", "Photos"

    ' A logo of each kind of file across the top of every page.
    Set header = report.Areas("PH").Sections(1)
    files = Array("colour.png", "colour.jpg", "colour.tif", "colour.bmp")
    For i = 0 To UBound(files)
        Set picture = header.AddPictureObject(SourceFolder() & "\tests\fixtures\pictures\" & files(i), 1500 * i, 0)
        CheckEqual picture.Kind, oleObjectKind, files(i) & " is an OLE object"
        Check picture.Width > 0 And picture.Height > 0, files(i) & " has its natural size"
        picture.XScaling = 6
        picture.YScaling = 6
        CheckEqual picture.XScaling, 6, files(i) & " is drawn six times its size"
        CheckEqual picture.GetLinkSource(), "", "a static picture has no link"
    Next

    On Error Resume Next
    Dim damaged
    Set damaged = CreateObject("Scripting.FileSystemObject").CreateTextFile(Folder() & "\damaged.png", True)
    damaged.Write Chr(137) & "PNG" & vbCrLf & "not a picture"
    damaged.Close
    header.AddPictureObject Folder() & "\damaged.png", 0, 0
    CheckError &H80040000 + 512 + 14849, "Unrecognized bitmap format.", "a damaged picture file"
    header.AddPictureObject Folder() & "\missing.png", 0, 0
    Check Err.Number <> 0, "a missing picture file is refused"
    Err.Clear
    Dim shown
    Set shown = header.ReportObjects(1).FormattedPicture
    CheckError permissionDenied, "", "the formatted picture outside the Format event"
    On Error GoTo 0

    ' Each record's picture beside its name.
    Set details = report.Areas("D").Sections(1)
    details.AddFieldObject "{Photos.Name}", 0, 0
    Set photo = details.AddBlobFieldObject("{Photos.Picture}", 2000, 0)
    CheckEqual photo.Kind, blobFieldKind, "a database picture"
    CheckEqual photo.Field.Name, "{Photos.Picture}", "the field it shows"
    photo.Width = 2880
    photo.Height = 2880

    report.Save Folder() & "\pictures.rpt"
    Dim options
    Set options = report.ExportOptions
    options.FormatType = pdfFormat
    options.DestinationType = toDisk
    options.DiskFileName = Folder() & "\pictures.pdf"
    report.Export False
    Check CreateObject("Scripting.FileSystemObject").FileExists(Folder() & "\pictures.pdf"), "the PDF is written"

    ' The saved report opens with its pictures.
    Dim reopened
    Set reopened = application.OpenReport(Folder() & "\pictures.rpt")
    CheckEqual reopened.Areas("PH").Sections(1).ReportObjects.Count, 4, "the four pictures are read back"
    CheckEqual reopened.Areas("PH").Sections(1).ReportObjects(1).XScaling, 6, "with their scale"
    CheckEqual reopened.Areas("D").Sections(1).ReportObjects(2).Kind, blobFieldKind, "and the database picture"
End Sub
