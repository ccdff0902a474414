' A report exported as XML to a disk file: the document where the script named it, and with several files allowed the
' schema beside it; with them not allowed, the document alone.

Const xmlFormat = 37 ' ztEFTXML
Const toDisk = 1     ' ztEDTDiskFile

Sub Main
    Dim files, application, report, header, folder, several, path, xml, schemas, file
    Set files = CreateObject("Scripting.FileSystemObject")
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    For Each several In Array(True, False)
        Set report = application.NewReport()
        Set header = report.Areas("RH").Sections(1)
        report.FormulaFields.Add "Note", """a < b & c"""
        header.AddFieldObject "{@Note}", 0, 60
        folder = files.GetAbsolutePathName(".") & "\xml_export_" & CStr(several)
        If files.FolderExists(folder) Then files.DeleteFolder folder, True
        files.CreateFolder folder
        path = folder & "\note.xml"
        With report.ExportOptions
            .FormatType = xmlFormat
            .DestinationType = toDisk
            .DiskFileName = path
            .XMLAllowMultipleFiles = several
        End With
        report.Export False

        xml = files.OpenTextFile(path, 1).ReadAll()
        Check InStr(xml, "<ReportHeader>") > 0, "the header has its element"
        Check InStr(xml, ">a &lt; b &amp; c</Field>") > 0, "the text is escaped: " & xml
        schemas = 0
        For Each file In files.GetFolder(folder).Files
            If LCase(files.GetExtensionName(file.Name)) = "xsd" Then
                schemas = schemas + 1
                Check InStr(files.OpenTextFile(file.Path, 1).ReadAll(), "<xs:element name=""Report""") > 0, _
                    "the schema is the export's"
            End If
        Next
        CheckEqual files.GetFolder(folder).Files.Count, IIf(several, 2, 1), "the files written"
        CheckEqual schemas, IIf(several, 1, 0), "the schemas written"
        files.DeleteFolder folder, True
    Next
End Sub

Function IIf(condition, yes, no)
    If condition Then IIf = yes Else IIf = no
End Function
