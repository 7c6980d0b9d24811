// What the program entry settles before a program of the layer starts: the options every
// program answers, and whether it has a screen and fonts to show anything with.
#pragma once

namespace w16::entry {

// --help and --version are answered on standard output (exit code 0); any other argument that
// starts with "-" is refused on standard error (exit code 2). -1: the program is to start, and
// the arguments that are no options are its command line.
int AnswerOptions(int argc, char** argv);

// False, after one line on standard error, when the program would wait on a headless screen
// with nothing to show: no display, no headless backend asked for, no picture to write and no
// script to play. Tells the host whether it may fall back to the headless screen when the
// display does not open.
bool ScreenToShowOn();

// False, after one line on standard error, when the host has no face for the system font: every
// text would be blank.
bool FontsToShowWith();

}  // namespace w16::entry
