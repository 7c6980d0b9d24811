// The veltamo-ical executable; everything it does is in the library, which the tests link.
#include "ical.h"

int main(int argc, char** argv) { return ical::IcalMain(argc, argv); }
