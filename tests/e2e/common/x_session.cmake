# The X server helpers that every end-to-end test folder links: included by each folder that
# needs them, defined once, so the order in which the folders are read does not matter.
# Xlib only to ask a window to close as a window manager would, which xdotool cannot do.
if(NOT TARGET e2e_x_session)
  pkg_check_modules(X11 IMPORTED_TARGET GLOBAL x11)
  if(X11_FOUND)
    add_library(e2e_x_session STATIC ${CMAKE_CURRENT_LIST_DIR}/x_session.cpp)
    target_include_directories(e2e_x_session PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(e2e_x_session PUBLIC PkgConfig::X11)
  endif()
endif()
