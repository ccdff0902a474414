' A script can create the Application object under both of its names, and again after the last one has gone.

Sub Main
    Dim application, other
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set other = CreateObject("ZentyrDesignRunTime.Application")
    Check Not application Is other, "each call makes a new object"
    CheckEqual application.GetVersion(), &H900, "the version"
    CheckEqual other.CanClose(), True, "nothing is printing"

    Set application = Nothing
    Set other = Nothing
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    CheckEqual application.CanClose(), True, "a later Application"

    On Error Resume Next
    application.NoSuchMember
    CheckError 438, "", "an unknown member"
End Sub
