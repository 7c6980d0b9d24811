// The installer's string table: every text the user sees, the names of the description's
// sections and keys, and the DOS error texts at 20000 + the code.
#include <w16/w16.h>

#include "install.h"

// Pairs each string id with its text in one constant table and gives the number of pairs beside
// it, so that code in other files can walk the table without knowing its size. Some texts are
// formats: their %s and %d must agree in number and type with the arguments of the code that fills
// them in.
extern const W16StringEntry kInstallStrings[];
// In C++ a const at namespace scope is local to its file unless it was first declared extern;
// without these two declarations the table and its count could not be linked from elsewhere.
extern const size_t kInstallStringCount;

// The initialiser sets the array's size, so a new entry needs no other change here. Neighbouring
// literals are joined with nothing between them, which is why a split text keeps a space before
// its closing quote. A DOS code is added to the base: code 5 finds the text for access denied,
// while a code such as 6 has no entry of its own.
const W16StringEntry kInstallStrings[] = {
    {IDS_COPYING, "Copying %s"},
    {IDS_COPYINGFILES, "Install is copying files..."},
    {IDS_DISKS, "disks"},
    {IDS_APPSTUFF, "app.copy.appstuff"},
    {IDS_PMGROUPS, "progman.groups"},
    {IDS_LOWSPACE,
     "Insufficient disk space; exit Install and delete one or more files to increase available "
     "disk space.\n"},
    {IDS_NOINF,
     "Cannot find the APPSETUP.INF file necessary to run Install; check to ensure that the file "
     "is on the default path."},
    {IDS_NOMEMORY,
     "Insufficient memory to run Install; close one or more Windows applications to increase "
     "available memory and try again."},
    {IDS_BUILDINGPM, "Building Program Manager Groups..."},
    {IDS_NOTCOMPLETE,
     "Application installation is not yet complete.\nAre you sure you want to exit Install ?"},
    {IDS_INSTALLERROR, "Install Error"},
    {IDS_MINSPACE, "needed.space.minspace"},
    {IDS_NOSPACE, "Insufficent disk space on\nspecified destination drive."},
    {IDS_INFNAME, "appsetup.inf"},
    {IDS_DEFDIR, "data.defdir"},
    {IDS_COMPLETE, "Application installation complete."},
    {IDS_NOFILES, "The setup description lists no files to copy; nothing was installed."},
    {IDS_STOPPED,
     "Installation stopped: %d file(s) were copied; the others were not installed."},
    {IDS_INCOMPLETE, "Application installation is incomplete: %d file(s) could not be copied."},
    {IDS_PMREFUSED, "The files are installed, but Program Manager refused a command:\n%s"},
    {IDS_PMNOMENU, "Program Manager could not put the items into the desktop's menu."},
    {IDS_NOTINFOLDER, "%s is not in %s; insert the disk that holds it, or type its folder."},
    {IDS_NOFOLDER, "There is no folder %s; type the folder of the disk."},
    {IDS_DOSERROR, "DOS Error #%d"},
    {IDS_DOSERROR + 2, "File not found; unable to copy file"},
    {IDS_DOSERROR + 3, "Path not found; unable to copy file"},
    {IDS_DOSERROR + 4, "Too many open files"},
    {IDS_DOSERROR + 5, "Access denied; unable to copy file"},
    {IDS_DOSERROR + 8, "Insufficient memory"},
    {IDS_DOSERROR + 15, "Disk drive invalid"},
    {IDS_DOSERROR + 29, "Write error; unable to copy file"},
    {IDS_DOSERROR + 32, "Network error; unable to copy file"},
};
// Bytes of the whole table divided by bytes of one entry. It has to follow the definition, because
// the extern declaration leaves the array's size open.
const size_t kInstallStringCount = sizeof kInstallStrings / sizeof kInstallStrings[0];
