// The ids of the HTML options dialog, read by its template (HtmlOptions.rc) and by its code.
#pragma once

#define htmlOptionsTemplate 100
#define htmlFileNameEdit 1001
#define htmlSeparatedPagesCheck 1002
#define htmlPageNavigatorCheck 1003
#define htmlOptionsMessageText 1004
