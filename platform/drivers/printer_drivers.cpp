// Registration of the built-in printer drivers and the default printer of a new WIN.INI.
#include "printer_drivers.h"

namespace w16::drivers {

void SetUpPrinters() {
  W16RegisterBuiltinModule(&kPdfDriver);
  W16RegisterBuiltinModule(&kCupsDriver);
  W16RegisterBuiltinModule(&kRecordDriver);
  // A missing entry reads back the default; an empty one reads back nothing.
  char probe[4];
  if (GetProfileString("windows", "Device", "?", probe, sizeof probe) == 1 && probe[0] == '?')
    WriteProfileString("windows", "Device", "PDF Printer,PDF,FILE:");
}

}  // namespace w16::drivers
