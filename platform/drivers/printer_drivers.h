// The printer drivers built into the layer, as modules LoadLibrary finds by file name: PDF.DRV
// (PDF files in a folder), CUPS.DRV (a CUPS queue) and RECORD.DRV (pages kept in the drawing
// log only, for tests). Each exports ENABLE, which GDI calls to make its device, and DEVICEMODE,
// its setup dialog.
#pragma once
#include <w16/w16.h>

namespace w16::drivers {

extern const W16BuiltinModule kPdfDriver;
extern const W16BuiltinModule kCupsDriver;
extern const W16BuiltinModule kRecordDriver;

// Registers the drivers and, when WIN.INI names no printer at all, makes the PDF driver the
// default printer ([windows] Device=PDF Printer,PDF,FILE:). An empty Device entry is kept:
// someone chose to have no printer.
void SetUpPrinters();

}  // namespace w16::drivers
