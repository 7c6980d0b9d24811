// The calendar's resources: the menu veltamoMenu, the About box, the Items dialog, the print
// cancel dialog AbortDlg and the program icon VELTAMO, and the program's description for the layer.
#include <w16/w16.h>
#include <w16/resources.h>

#include "veltamo.h"

using namespace w16rc;

namespace {

// Constant tables describe the calendar's menu, dialogs and icon, and the two objects at the end
// join them into the description of the program. The tables hold no behaviour: a choice reaches
// the program as the id given here. In the menu, an entry with MF_POPUP has id 0 and lists its
// children. Month ids run on from IDM_MONTH_FIRST, so March is the first plus 2, while a year's id
// is the year itself, which means no other command may use 1990 to 2009. The letter after an
// ampersand picks the entry from the keyboard, and the desktop test relies on F and then E for
// Exit.
const W16MenuTemplate kMenu = {
    "veltamoMenu",
    {
        {"&File",
         0,
         MF_POPUP,
         {
             {"&Print", 0, MF_POPUP, {{"&Month", IDM_PRINTMONTH}, {"&Items", IDM_PRINTITEMS}}},
             {"Printer &Setup", IDM_PRINTSETUP},
             {"&Exit", IDM_EXIT},
         }},
        {"&Options", 0, MF_POPUP, {{"&Startup Minimized", IDM_STARTUPMIN}}},
        {"&Go To",
         0,
         MF_POPUP,
         {
             {"&Month",
              0,
              MF_POPUP,
              {{"January", IDM_MONTH_FIRST},
               {"February", IDM_MONTH_FIRST + 1},
               {"March", IDM_MONTH_FIRST + 2},
               {"April", IDM_MONTH_FIRST + 3},
               {"May", IDM_MONTH_FIRST + 4},
               {"June", IDM_MONTH_FIRST + 5},
               {"July", IDM_MONTH_FIRST + 6},
               {"August", IDM_MONTH_FIRST + 7},
               {"September", IDM_MONTH_FIRST + 8},
               {"October", IDM_MONTH_FIRST + 9},
               {"November", IDM_MONTH_FIRST + 10},
               {"December", IDM_MONTH_FIRST + 11}}},
             {"&Year",
              0,
              MF_POPUP,
              {{"1990", 1990}, {"1991", 1991}, {"1992", 1992}, {"1993", 1993}, {"1994", 1994},
               {"1995", 1995}, {"1996", 1996}, {"1997", 1997}, {"1998", 1998}, {"1999", 1999},
               {"2000", 2000}, {"2001", 2001}, {"2002", 2002}, {"2003", 2003}, {"2004", 2004},
               {"2005", 2005}, {"2006", 2006}, {"2007", 2007}, {"2008", 2008}, {"2009", 2009}}},
         }},
        {"&Help",
         0,
         MF_POPUP,
         {
             {"Using Veltamo...", IDM_HELP},
             {nullptr, 0, MF_SEPARATOR},
             {"&About Veltamo...", IDM_ABOUT},
         }},
    }};

// Places and sizes are in dialog units, a quarter of the font's average character width across and
// an eighth of its height down, so the box grows with its font. Both texts start at 0 and are 144
// wide like the box itself, which centres them in it. They share the id -1 because nothing needs
// to address them.
const W16DialogTemplate kAboutBox = {
    "AboutBox",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    22, 17, 144, 75,
    "About Veltamo",
    nullptr,
    0,
    {
        CText("Veltamo Calendar", -1, 0, 5, 144, 8),
        CText("Version 2.0", -1, 0, 34, 144, 8),
        DefPushButton("OK", IDOK, 53, 59, 32, 14, WS_GROUP),
    }};

// The order of the controls is the Tab order, and the text field, as the first control that takes
// input, has the focus when the dialog opens. Enter presses Add, the default button, while IDOK
// belongs to Close. Each row of check boxes counts up from its first id: Sunday is 0 and Saturday
// 6, "Last" is week 4, March is month 2. WS_GROUP on the first box of a set ends the set before it
// for the arrow keys. The desktop test works out where to click Close from its place here, so
// moving the button means changing the test too.
const W16DialogTemplate kItems = {
    "Items",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    58, 16, 257, 218,
    "Items",
    "Helv",
    8,
    {
        LText("Items for:", IDC_ITEMSLABEL, 14, 10, 34, 8),
        LText("Monday, November 25, 1992", IDC_DATELINE, 47, 10, 127, 8),
        LText("New Item:", IDC_NEWITEMLABEL, 3, 33, 35, 8),
        EditText(IDC_ITEMTEXT, 2, 44, 248, 12, ES_AUTOHSCROLL),
        DefPushButton("Add", IDC_ADD, 217, 58, 33, 12),
        AutoCheckBox("Repeating Item", IDC_REPEATING, 9, 59, 64, 10),
        AutoCheckBox("On this day of the month", IDC_DAYOFMONTH, 27, 72, 93, 10),
        AutoCheckBox("Sun", IDC_WEEKDAY_FIRST + 0, 27, 85, 26, 10, WS_GROUP),
        AutoCheckBox("Mon", IDC_WEEKDAY_FIRST + 1, 55, 85, 26, 10),
        AutoCheckBox("Tue", IDC_WEEKDAY_FIRST + 2, 83, 85, 26, 10),
        AutoCheckBox("Wed", IDC_WEEKDAY_FIRST + 3, 109, 85, 26, 10),
        AutoCheckBox("Thu", IDC_WEEKDAY_FIRST + 4, 137, 85, 26, 10),
        AutoCheckBox("Fri", IDC_WEEKDAY_FIRST + 5, 165, 85, 23, 10),
        AutoCheckBox("Sat", IDC_WEEKDAY_FIRST + 6, 189, 85, 26, 10),
        AutoCheckBox("1st", IDC_WEEK_FIRST + 0, 27, 99, 22, 13, WS_GROUP),
        AutoCheckBox("2nd", IDC_WEEK_FIRST + 1, 55, 99, 24, 13),
        AutoCheckBox("3rd", IDC_WEEK_FIRST + 2, 83, 99, 22, 13),
        AutoCheckBox("4th", IDC_WEEK_FIRST + 3, 109, 99, 22, 13),
        AutoCheckBox("Last", IDC_WEEK_FIRST + 4, 137, 99, 28, 13),
        AutoCheckBox("Jan", IDC_MONTH_FIRST + 0, 27, 114, 27, 13, WS_GROUP),
        AutoCheckBox("Feb", IDC_MONTH_FIRST + 1, 55, 114, 27, 13),
        AutoCheckBox("Mar", IDC_MONTH_FIRST + 2, 83, 114, 24, 13),
        AutoCheckBox("Apr", IDC_MONTH_FIRST + 3, 109, 114, 27, 13),
        AutoCheckBox("May", IDC_MONTH_FIRST + 4, 137, 114, 27, 13),
        AutoCheckBox("Jun", IDC_MONTH_FIRST + 5, 165, 114, 27, 13),
        AutoCheckBox("Jul", IDC_MONTH_FIRST + 6, 27, 124, 27, 13),
        AutoCheckBox("Aug", IDC_MONTH_FIRST + 7, 55, 124, 27, 13),
        AutoCheckBox("Sep", IDC_MONTH_FIRST + 8, 83, 124, 25, 13),
        AutoCheckBox("Oct", IDC_MONTH_FIRST + 9, 109, 124, 27, 13),
        AutoCheckBox("Nov", IDC_MONTH_FIRST + 10, 137, 124, 27, 13),
        AutoCheckBox("Dec", IDC_MONTH_FIRST + 11, 165, 124, 27, 13),
        ListBox(IDC_ITEMLIST, 4, 148, 248, 40, LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_GROUP),
        PushButton("Edit", IDC_EDIT, 185, 193, 32, 12),
        PushButton("Delete", IDC_DELETE, 220, 193, 32, 12),
        PushButton("&Close", IDOK, 202, 6, 48, 17),
        LText("Items:", IDC_LISTLABEL, 4, 138, 20, 8),
    }};

// The three texts read as one sentence, 10 units apart, and only the middle one has an id of its
// own, so that its text can be set while printing. Cancel uses IDCANCEL, which the dialog manager
// also sends for Esc and for closing from the system menu, so one case handles all three.
const W16DialogTemplate kAbortDlg = {
    "AbortDlg",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    20, 20, 90, 64,
    "Veltamo Printing",
    nullptr,
    0,
    {
        DefPushButton("Cancel", IDCANCEL, 29, 44, 32, 14),
        CText("Sending", -1, 0, 8, 90, 8),
        CText("text", IDC_ABORTLINE, 0, 18, 90, 8),
        CText("to print spooler.", -1, 0, 28, 90, 8),
    }};

// The picture is drawn as text, 32 rows of 32 characters with one character to a pixel, so an edit
// must keep both counts. Under the band at the top stand five rows of seven blocks, like the page
// of a month, and the middle block of the third row is marked differently.
constexpr W16IconTemplate kIcon = {
    "VELTAMO",
    {{16,
      {
        "................................",
        "........78.....78.....78........",
        "........78.....78.....78........",
        "..0000007800000780000078000000..",
        "..09999978999997899999789999908.",
        "..09999978999997899999789999908.",
        "..09999999999999999999999999908.",
        "..09999999999999999999999999908.",
        "..09999999999999999999999999908.",
        "..09999999999999999999999999908.",
        "..00000000000000000000000000008.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFF11F44F44F44F44F44F11FFF08.",
        "..0FFF11F44F44F44F44F44F11FFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFF11F44F44F44F44F44F11FFF08.",
        "..0FFF11F44F44F44F44F44F11FFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFF11F44F44F99F44F44F11FFF08.",
        "..0FFF11F44F44F99F44F44F11FFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFF11F44F44F44F44F44F11FFF08.",
        "..0FFF11F44F44F44F44F44F11FFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFF11F44F44F44F44F44F11FFF08.",
        "..0FFF11F44F44F44F44F44F11FFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..00000000000000000000000000008.",
        "...8888888888888888888888888888.",
        "................................"

      }}}};
// This is the same object that the resource table below points to, so one edit changes both uses.
W16_FILE_ICON(kIcon);  // Program Manager shows it beside the item

}  // namespace

// The lists hold menus, dialogs and icons, in that order. They store pointers, so the templates
// must live as long as the table does, and a new template belongs to the program only once it is
// listed here.
const W16ResourceTable kVeltamoResources = {{&kMenu}, {&kAboutBox, &kItems, &kAbortDlg}, {&kIcon}};
// The null pointer and the 0 stand where the installer passes its string table and count: the
// calendar has no string table.
const W16Program kVeltamoProgram = {"VELTAMO", nullptr, 0, &kVeltamoResources};
