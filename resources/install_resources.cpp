// The installer's dialog templates, numbered 11 (Installation), 16 (insert disk), 19 (File Copy
// Error) and 400 (progress), and the program's description for the layer.
#include <w16/w16.h>
#include <w16/resources.h>

#include "install.h"

using namespace w16rc;

// The installer's four dialogs are laid out here and joined with its icons and strings, which are
// defined in other source files, into kInstallProgram. The dialogs are identified by DLG_ numbers,
// not by names as the calendar's are. Controls that the program reads, fills or reacts to are
// reached through their ids, so the texts and places can change without touching code.
extern const W16IconTemplate kInstallIcon, kDiskIcon;
// The array's size is not known from this declaration, so sizeof cannot be used on it here and the
// count comes as a separate object.
extern const W16StringEntry kInstallStrings[];
extern const size_t kInstallStringCount;

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// "#1000" is the Windows way to write the integer resource id 1000 as a name. ES_UPPERCASE turns
// the directory into capitals as it is typed.
const W16DialogTemplate kInstallDialog = {
    DLG_INSTALL,
    kDialogStyle,
    45, 41, 240, 103,
    "Installation",
    "Helv",
    8,
    {
        LText("Installing Veltamo:", -1, 39, 3, 102, 10),
        Icon("#1000", 13, 10, 11, 18, 20),
        LText("Install will copy Veltamo into the following directory, which it will create on "
              "your hard disk.",
              103, 39, 16, 200, 16),
        LText("If you want to install Veltamo in a different directory and/or drive, type the "
              "name of the directory.",
              104, 38, 35, 192, 16),
        LText("Click Continue to begin the installation.", 105, 42, 55, 162, 8),
        LText("Copy to:", 107, 42, 69, 30, 8),
        EditText(IDC_DESTDIR, 76, 67, 152, 12, ES_UPPERCASE),
        DefPushButton("Continue", IDOK, 57, 83, 42, 12),
        PushButton("Cancel", IDCANCEL, 147, 83, 42, 12),
    }};

const W16DialogTemplate kDiskDialog = {
    DLG_DISK,
    kDialogStyle,
    11, 18, 182, 76,
    "dialog.caption",
    "Helv",
    8,
    {
        LText("Install needs the following disk", 110, 37, 1, 143, 12),
        LText("", IDC_DISKLABEL, 37, 10, 135, 8),
        Icon("Disk", 105, 5, 1, 18, 21),
        EditText(IDC_DISKDIR, 5, 36, 167, 12),
        DefPushButton("OK", IDOK, 98, 54, 35, 14),
        PushButton("Cancel", IDCANCEL, 137, 54, 35, 14),
    }};

// The buttons have ids of their own, so each answer can be told from Esc, which arrives as
// IDCANCEL.
const W16DialogTemplate kCopyErrorDialog = {
    DLG_COPYERROR,
    kDialogStyle,
    11, 18, 160, 60,
    "File Copy Error",
    "Helv",
    8,
    {
        CText("", IDC_ERRORTEXT, 1, 5, 158, 36),
        DefPushButton("&Retry", IDC_ERROR_RETRY, 22, 43, 36, 14),
        PushButton("&Ignore", IDC_ERROR_IGNORE, 62, 43, 36, 14),
        PushButton("&Exit", IDC_ERROR_EXIT, 100, 43, 36, 14),
    }};

// "stext" and "PRO" are not standard window classes; they must be registered before this dialog is
// created, or its controls cannot be made.
const W16DialogTemplate kProgressDialog = {
    DLG_PROGRESS,
    kDialogStyle,
    52, 30, 196, 105,
    "dialog.caption",
    "Helv",
    8,
    {
        Control("Text", IDC_PROLINE1, "stext", kVisibleChild, 3, 4, 189, 10),
        Control("Text", IDC_PROLINE2, "stext", kVisibleChild, 3, 16, 190, 10),
        Control("Text", IDC_PROLINE3, "stext", kVisibleChild, 3, 28, 190, 10),
        Control("Text", IDC_PROLINE4, "stext", kVisibleChild, 3, 40, 190, 10),
        LText("Press F3 to exit Install.", -1, 4, 53, 177, 9),
        Control("Text", IDC_PROBAR, "PRO", kVisibleChild, 5, 65, 180, 15),
        PushButton("Cancel", IDCANCEL, 75, 86, 41, 14),
    }};

// The first list is empty because the installer has no menu.
const W16ResourceTable kInstallResources = {
    {}, {&kInstallDialog, &kDiskDialog, &kCopyErrorDialog, &kProgressDialog},
    {&kInstallIcon, &kDiskIcon}};

}  // namespace

const W16Program kInstallProgram = {"INSTALL", kInstallStrings, kInstallStringCount,
                                    &kInstallResources};
