# Builds the distribution disks: folders DISK1, DISK2, ... under OUT, each holding at most
# DISK_SIZE bytes, with the setup description APPSETUP.INF and the installer on DISK1.
#
#   cmake -DVELTAMO=<calendar executable> -DINSTALL=<installer executable> -DHELP=<VELTAMO.HLP>
#         -DOUT=<folder> [-DDISK_SIZE=1457664] [-DDISK_DATE="1993-03-15 12:00:00"]
#         [-DALLOCATION_UNIT=32768] -P mkdisks.cmake
#
# The minimum space of the description counts what the files take on the destination drive:
# each file rounded up to ALLOCATION_UNIT, by default the largest cluster a drive reports
# (64 sectors of 512 bytes), so that a drive that passes the check holds the files whatever its
# clusters.
#
# The executables go onto the disks under DOS names (VELTAMO.EXE, INSTALL.EXE); they stay host
# programs, which WinExec starts. Files are laid onto the disks in the order below: a file goes
# onto the current disk when it fits there, else onto the next one; a file larger than a whole
# disk gets a disk of its own, as the copy engine copies whole files only. The installer stays
# on disk 1 with the description. Every file gets the date DISK_DATE, which
# the installation keeps.
#
# The disks section of APPSETUP.INF names each disk by a folder relative to the directory Install
# starts in: "1=.\DISK1". Started as DISK1/INSTALL.EXE from the folder that holds the disks, it
# finds every disk there. Started inside DISK1, disk 1 is that folder (a relative disk directory
# that the start directory already names is the start directory), and for the other disks it
# asks with the insert-disk dialog, as it would ask for a floppy: type the disk's folder there.
cmake_minimum_required(VERSION 3.25)
foreach(var VELTAMO INSTALL HELP OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "mkdisks: -D${var}=... is needed")
  endif()
endforeach()
if(NOT DEFINED DISK_SIZE)
  set(DISK_SIZE 1457664)
endif()
if(NOT DEFINED DISK_DATE)
  set(DISK_DATE "1993-03-15 12:00:00")
endif()
if(NOT DEFINED ALLOCATION_UNIT)
  set(ALLOCATION_UNIT 32768)
endif()

# name;source;description shown after "Copying"
set(files
  "INSTALL.EXE|${INSTALL}|the setup program"
  "VELTAMO.EXE|${VELTAMO}|the calendar"
  "VELTAMO.HLP|${HELP}|the calendar's help")

file(REMOVE_RECURSE ${OUT})
set(disk 1)
set(used 4096)  # room kept on disk 1 for APPSETUP.INF
set(total 0)
set(entries "")
set(disk_count 1)
foreach(entry ${files})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(GET parts 2 what)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "mkdisks: ${source} does not exist")
  endif()
  file(SIZE ${source} size)
  math(EXPR total "${total} + (${size} + ${ALLOCATION_UNIT} - 1) / ${ALLOCATION_UNIT} * ${ALLOCATION_UNIT}")
  math(EXPR after "${used} + ${size}")
  # The installer stays on disk 1 beside the description, whatever its size.
  if(after GREATER DISK_SIZE AND NOT name STREQUAL "INSTALL.EXE")
    math(EXPR disk "${disk} + 1")
    set(used 0)
  endif()
  math(EXPR used "${used} + ${size}")
  file(MAKE_DIRECTORY ${OUT}/DISK${disk})
  file(COPY_FILE ${source} ${OUT}/DISK${disk}/${name})
  list(APPEND entries "${disk}:${name},\"${what}\"")
  set(disk_count ${disk})
endforeach()

set(inf "; The setup description of the Veltamo distribution disks.\r\n")
string(APPEND inf "[data]\r\ndefdir=C:\\VELTAMO\r\n")
string(APPEND inf "[needed.space]\r\nminspace=${total}\r\n")
string(APPEND inf "[dialog]\r\ncaption=\"Veltamo Setup\"\r\n")
string(APPEND inf "[disks]\r\n")
foreach(d RANGE 1 ${disk_count})
  string(APPEND inf "${d}=.\\DISK${d},\"Veltamo Disk ${d}\"\r\n")
endforeach()
string(APPEND inf "[app.copy.appstuff]\r\n#veltamo.files,0:\r\n")
string(APPEND inf "[veltamo.files]\r\n")
foreach(e ${entries})
  string(APPEND inf "${e}\r\n")
endforeach()
string(APPEND inf "[progman.groups]\r\nVeltamo,1\r\n")
string(APPEND inf "[Veltamo]\r\n\"Veltamo Calendar\",VELTAMO.EXE\r\n")
file(WRITE ${OUT}/DISK1/APPSETUP.INF "${inf}")

file(GLOB_RECURSE written ${OUT}/*)
execute_process(COMMAND touch -d "${DISK_DATE}" ${written} RESULT_VARIABLE touched)
if(NOT touched EQUAL 0)
  message(FATAL_ERROR "mkdisks: could not date the files")
endif()
message(STATUS "mkdisks: ${disk_count} disk(s) in ${OUT}")
