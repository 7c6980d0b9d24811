// The installer's own header: its constants, types and globals, and the functions of each of its
// files, listed under the file that holds them.
#pragma once
#include <w16/w16.h>

// ---- Limits of the texts the installer keeps -------------------------------------------------
#define MAX_SPEC 65  // a source specification, a resolved source path, a disk directory buffer
#define MAX_DIR 127  // a destination directory; also the room callers give for values and fields
#define MAX_FILENAME 12  // a DOS 8.3 file name
#define MAX_SECTION 43   // the section name of a #name specification
#define MAX_DESTDIR 64   // DestinationDir as typed in the Installation dialog

// ---- install_globals.cpp: the program-wide state ------------------------------------------------
// A SetupDescription is the first byte of the compacted text of a loaded description.
typedef const char* SetupDescription;
extern char DestinationDir[MAX_DESTDIR + 1];
extern char SourceDir[MAX_SPEC + 1];
extern SetupDescription InfCurrent;  // the first description loaded; lookups given none use it

// ---- inf_compact.cpp: the compaction of a description's bytes ----------------------------------
// Compaction is fed the file's bytes in pieces of any size, as InfLoad reads them.
struct InfCompactor {
  char* out;
  UINT length;
  bool quoting;
  bool inComment;
  bool afterLineFeed;
};
UINT InfCompactedSize(UINT inputLength);  // the room the compacted text of so many bytes can need
void InfCompactBegin(InfCompactor* c, char* out);
void InfCompactFeed(InfCompactor* c, const BYTE* bytes, UINT count);
UINT InfCompactEnd(InfCompactor* c);  // writes the end mark; the compacted text's length

// ---- setup_description.cpp: loading a description ----------------------------------------------
#define INF_MAX_FILE 0xFFFF  // longest description file: its length must fit in 16 bits
SetupDescription InfLoad(LPCSTR name);
SetupDescription InfLoadFile(HFILE file);  // the same from a file already open, read whole
void InfFree(SetupDescription description);  // when it is the current one, none is current
// The section index kept with a description InfLoad made; none for any other text, which the
// lookups scan.
const void* InfIndexOf(SetupDescription description);

// ---- inf_index.cpp: the section and key index InfLoad keeps with a description ------------------
UINT InfIndexSize(const char* text);  // the bytes the index of this compacted text takes
void InfBuildIndex(const char* text, void* index, UINT size);  // size from InfIndexSize, aligned
// The first line of the section named by the first n characters of name, as the plain scan of
// the text finds it: none for a missing section or an empty one.
LPCSTR InfIndexFind(const void* index, const char* text, LPCSTR name, int n);
// The first line of the section starting at line section (as InfIndexFind gives it) that holds
// the key of the first n characters of key, as the plain walk of the section finds it, or none.
LPCSTR InfIndexFindKey(const void* index, const char* text, LPCSTR section, LPCSTR key, int n);

// ---- inf_lookup.cpp: the lookups of the compacted text ------------------------------------------
// The blanks around keys and values (the index finds keys by the same rule).
inline bool InfIsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
BOOL InfCompareFolded(LPCSTR name, LPCSTR text, int n);
LPCSTR InfFindSection(SetupDescription description, LPCSTR name);
LPCSTR InfNextLine(LPCSTR line);
int InfCountLines(LPCSTR line);
// Values and fields are cut to the buffer's size (terminator included) and always terminated.
BOOL InfGetValue(SetupDescription description, LPCSTR section, LPCSTR key, LPSTR value, int size);
BOOL InfLookup(LPCSTR dottedName, LPSTR value, int size);
BOOL InfGetField(LPCSTR text, int n, LPSTR field, int size);

// ---- install_paths.cpp: DOS path texts and the disks of the description ------------------------
// AppendPathName leaves the path as it was and returns FALSE when the result would not fit in size.
BOOL AppendPathName(LPSTR path, int size, LPCSTR name);
LPCSTR FileNamePart(LPCSTR path);
void TrimToDirectory(LPSTR path);
BOOL PathContains(LPCSTR directory, LPCSTR relativeName);
// ResolveDiskPrefix gives the directory of a disk designator ("0" is DestinationDir); ResolvePath
// puts that directory in place of a specification's disk prefix. A result that does not fit in
// size empties the buffer and is refused (DISK_TOO_LONG, FALSE), never cut.
#define DISK_NONE (-1)
#define DISK_TOO_LONG 0
#define DISK_FOUND 1
int ResolveDiskPrefix(char designator, LPSTR directory, int size);
BOOL ResolvePath(LPCSTR spec, LPSTR path, int size);
// Whether path is folder or lies below it, once both are resolved as the kernel resolves them.
BOOL PathWithin(LPCSTR path, LPCSTR folder);
// A copy line writes only where its destination specification says: a "0:" destination within
// DestinationDir, any other within the Windows or the System folder; never above them (through
// "..") nor on another drive.
BOOL DestinationAllowed(LPCSTR destination, LPCSTR destinationDir);

// ---- copy_buffer.cpp: the one buffer every copy goes through -----------------------------------
#define COPY_BUFFER_SIZE 61440
struct CopyBufferState {
  HGLOBAL handle;
  BYTE* data;
  UINT size;  // what could be had: 61440 or the first success when halving
  int users;
};
extern CopyBufferState CopyBuffer;
BOOL AcquireCopyBuffer();  // FALSE when no memory at all could be had
void ReleaseCopyBuffer();

// ---- copy_engine.cpp: copying the entries of one copy line -------------------------------------
#define CB_ERROR 1
#define CB_PROGRESS 2
#define CB_DISK 3
#define CB_FILTER 4
#define CB_BEGIN 5
#define CB_END 6
#define CB_STOP 0   // CB_ERROR, CB_DISK: stop everything
#define CB_GO_ON 1  // CB_ERROR: next entry; CB_DISK: report the error
#define CB_RETRY \
  2  // CB_ERROR: the same entry again; CB_DISK: again in the directory now in the text
#define COPY_STOPPED_BEFORE 18  // the result when CB_PROGRESS 0 answers stop
#define COPY_STOPPED_AFTER 1    // the result when CB_PROGRESS 100 answers stop
// The text is writable only for CB_DISK: the engine's directory buffer of MAX_SPEC characters.
typedef WORD(CALLBACK* CopyCallback)(WORD kind, WORD value, LPSTR text);
WORD CopyEntries(LPCSTR source, LPCSTR destination, CopyCallback callback);
WORD CopyOneSpec(LPCSTR sourcePath, LPCSTR destinationDir);

// ---- The installer's resources: dialog templates, texts and the icon ---------------------------
#define DLG_INSTALL 11
#define DLG_DISK 16
#define DLG_COPYERROR 19
#define DLG_PROGRESS 400
#define IDI_INSTALL 1000
#define IDS_COPYING 317
#define IDS_COPYINGFILES 319
#define IDS_DISKS 329
#define IDS_APPSTUFF 332
#define IDS_PMGROUPS 354
#define IDS_LOWSPACE 359
#define IDS_NOINF 372
#define IDS_NOMEMORY 393
#define IDS_BUILDINGPM 431
#define IDS_NOTCOMPLETE 432
#define IDS_INSTALLERROR 433
#define IDS_MINSPACE 434
#define IDS_NOSPACE 435
#define IDS_INFNAME 436
#define IDS_DEFDIR 437
#define IDS_COMPLETE 438
#define IDS_NOFILES 439  // the endings that do not install everything: no copy list,
#define IDS_STOPPED 440  // a copy that stopped (%d files copied),
#define IDS_INCOMPLETE 441  // and one that went on past files it could not copy (%d of them)
#define IDS_PMREFUSED 442  // Program Manager refused a command (%s)
#define IDS_PMNOMENU 443   // its items could not be put into the desktop's menu
#define IDS_NOTINFOLDER 444  // why a disk folder confirmed with OK was asked for again
#define IDS_NOFOLDER 445
#define IDS_DOSERROR 20000  // + the DOS code, where the table has a text for it
#define IDC_DESTDIR 200     // the Installation dialog's directory field
#define IDC_DISKLABEL 12    // the insert-disk dialog's label and directory
#define IDC_DISKDIR 11
#define IDC_ERRORTEXT 4001  // the File Copy Error dialog's message
#define IDC_ERROR_EXIT 4
#define IDC_ERROR_RETRY 5
#define IDC_ERROR_IGNORE 6
#define IDC_PROLINE1 4001  // the progress dialog's four lines and its bar
#define IDC_PROLINE2 4002
#define IDC_PROLINE3 4003
#define IDC_PROLINE4 4004
#define IDC_PROBAR 401
#define IDM_EXITREQUEST 7  // WM_COMMAND to MainWindow: the user asks to leave
extern const W16Program kInstallProgram;  // module "INSTALL" with those resources

// ---- install_main.cpp: the main sequence, start-up and the hidden main window ------------------
#define SETUP_CAPTION "Setup Application"
extern HINSTANCE InstallInstance;
extern HWND MainWindow;
extern BOOL MonochromeScreen;
BOOL InstallInit(HINSTANCE instance, HINSTANCE prevInstance);
LRESULT CALLBACK APPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers a class unless this program has it already (a second instance in another process
// cannot use the first one's classes).
BOOL RegisterInstallClass(const WNDCLASS* wc);

// ---- install_dialog.cpp: the Installation dialog and the free-space check ----------------------
DWORD NeededSpace(LPCSTR value);  // the leading decimal digits, saturating at 0xFFFFFFFF
int DestinationDrive(LPCSTR directory);  // 1 = A .. 26 = Z; 0 when it names no drive
BOOL CheckFreeSpace();
BOOL CALLBACK WSINSTALLDLG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- window_ops.cpp: the small window operations every installer dialog uses -------------------
#define TEXT_SIZE 128  // a text of LoadText and ExpandWindowTexts, terminator included
LPSTR LoadText(UINT id, LPSTR buffer);  // buffer of TEXT_SIZE, or none for the shared one
void ExpandWindowTexts(HWND hwnd);
void CenterDialog(HWND dialog);
int RunDialog(int templateNumber, HWND owner, DLGPROC proc);
BOOL ConfirmExit(UINT textId);
void ShowInstallError(UINT textId);

// ---- progress_dialog.cpp: the modeless progress dialog and its text lines ----------------------
#define PRO_TEXT_SIZE 200  // a formatted progress line, terminator included
HWND ProOpen(HWND owner, int templateNumber);
void ProClose();
BOOL ProSetText(int id, LPCSTR format, ...);
BOOL ProSetRange(WORD range);
BOOL ProSetPos(WORD position);
BOOL ProAdvance(WORD by);
BOOL CALLBACK PRODLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK STEXTPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL RegisterTextLineClass();

// ---- progress_bar.cpp: the percentage bar ----------------------------------------------------
#define PRO_SETRANGE (WM_USER + 0)
#define PRO_SETPOS (WM_USER + 2)
#define PRO_ADVANCE (WM_USER + 4)
struct ProBarLayout {
  int split;    // the first column of the empty part
  int percent;  // 0..100
  char text[5];  // "%3d%%"
};
ProBarLayout ComputeProBar(WORD range, WORD position, int width);
LRESULT CALLBACK PROBARPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL RegisterProgressBarClass();  // also sets the colours from MonochromeScreen
extern COLORREF ProColourA, ProColourB;

// ---- copy_list.cpp: the copy of app.copy.appstuff with its progress and message pump ----------
// What the last CopyFileList did, for the message that ends the installation: whether the list
// had entries, how many were copied and how many the user passed over after an error.
struct CopyTally {
  BOOL listed;
  WORD copied;
  WORD failed;
};
extern CopyTally CopyCounts;
BOOL CopyFileList(LPCSTR section);
WORD CALLBACK InstallCopyCallback(WORD kind, WORD value, LPSTR text);
BOOL PumpMessages();

// ---- copy_dialogs.cpp: the insert-disk dialog and the File Copy Error dialog -------------------
#define ERROR_TEXT_SIZE 200
void CopyErrorText(WORD code, LPCSTR name, LPSTR message);  // ERROR_TEXT_SIZE, cut to fit
int ShowCopyError(WORD code, LPCSTR name);  // 0 Exit, 1 Ignore, 2 Retry
int PromptForDisk(char designator, LPSTR directory);  // 2 OK, 1 Cancel, 0 not run
// A relative disk folder that is not below SourceDir but beside it (Install run from inside DISK1
// with DISK2 its sibling): directory becomes that sibling, when it exists.
void ProposeSiblingDisk(char designator, LPSTR directory);
// Says why the folder confirmed with OK did not do: it does not exist, or the file is not there.
void TellFolderRefused(LPCSTR directory, LPCSTR fileName);
BOOL CALLBACK WSDISKDLG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK WSERRORDLG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- dde_client.cpp: the client side of a DDE conversation -------------------------------------
#define DDE_ACK_LIMIT_MS 60000  // an acknowledgement not come by then is taken as negative
extern HWND DdeClientWindow;
BOOL CreateDdeClient();  // registers "ddeClass" and creates the client window
HWND DdeConnect(LPCSTR application, LPCSTR topic);
HWND DdeInitiate(ATOM application, ATOM topic);
WORD DdeExecute(HWND server, LPCSTR command);
WORD DdeWaitAck(HWND server);
LRESULT CALLBACK DDEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- progman_client.cpp: the Program Manager groups of the description -----------------------
#define PM_GROUP_COMMAND_SIZE 128
#define PM_ITEM_COMMAND_SIZE 200
// What Program Manager made of the last BuildProgmanGroups, for the message that ends the
// installation: the first command it refused (or that could not be formed), and whether it could
// not put an item into the desktop's menu.
struct ProgmanTally {
  BOOL refused;
  char command[PM_ITEM_COMMAND_SIZE];
  BOOL noMenuEntry;
};
extern ProgmanTally ProgmanCounts;
// A field of a command as Program Manager reads it: quoted when it holds a separator of the
// command syntax or a quote (always when quoted is set), a quote inside doubled. FALSE when the
// result does not fit in size.
BOOL QuoteCommandField(LPCSTR text, BOOL quoted, LPSTR out, int size);
void WriteProgmanWindow();
BOOL ItemCommandLine(LPCSTR programFile, LPSTR commandLine, int size);
HWND PmStartGroup(LPCSTR name, BOOL replace);
void PmAddItem(LPCSTR commandLine, LPCSTR caption, LPCSTR iconFile, WORD iconIndex);
void PmFinish();
void BuildProgmanGroups(HWND owner);
