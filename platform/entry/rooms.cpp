// The bootstrap table of the layer: before main(), the rooms above USER register themselves
// with it — the standard controls as USER's control classes, the session as USER's link to the
// other programs, the printer drivers as a start-up step. USER never names them, so the layer
// has one direction; this file is linked whole into every program of the layer.
#include "controls/scrollbar_control.h"
#include "controls/standard_classes.h"
#include "drivers/printer_drivers.h"
#include "session/session.h"
#include "user/room_hooks.h"
#include "user/session_link.h"

namespace {

const w16::user::ScrollBarControl scrollBarControl = {
    w16::controls::ScrollBarSetRange, w16::controls::ScrollBarGetRange, w16::controls::ScrollBarSetPos,
    w16::controls::ScrollBarGetPos};

struct Rooms {
  Rooms() {
    w16::user::SetControlClassRegistrar(w16::controls::RegisterStandardClasses);
    w16::user::SetScrollBarControl(&scrollBarControl);
    w16::user::SetSessionLink(&w16::session::Link());
    w16::user::AddStartHook(w16::drivers::SetUpPrinters);
  }
};
const Rooms rooms;

}  // namespace
