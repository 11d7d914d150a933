# Runs when `cmake --install` runs, as the user who runs it, with the variables that
# packaging/CMakeLists.txt sets. So a user install lands in the home of whoever installs, not of
# whoever configured the build. file(INSTALL) adds DESTDIR by itself; the other steps add it here.
cmake_policy(VERSION 3.22)

if(SCORCHWIRE_SYSTEM_INSTALL)
  set(_vst3 "${CMAKE_INSTALL_PREFIX}/lib/vst3")
  set(_lv2 "${CMAKE_INSTALL_PREFIX}/lib/lv2")
  set(_bin "${CMAKE_INSTALL_PREFIX}/bin")
  set(_man "${CMAKE_INSTALL_PREFIX}/share/man/man1")
else()
  set(_home "$ENV{HOME}")
  if(NOT _home MATCHES "^/")
    message(FATAL_ERROR "A user install needs HOME set to the installing user's home folder")
  endif()
  set(_vst3 "${_home}/.vst3")
  set(_lv2 "${_home}/.lv2")
  set(_bin "${_home}/.local/bin")
  # man finds pages in ../share/man beside each folder of PATH.
  set(_man "${_home}/.local/share/man/man1")
endif()

get_filename_component(_bundle_name "${SCORCHWIRE_BUNDLE}" NAME)
get_filename_component(_lv2_bundle_name "${SCORCHWIRE_LV2_BUNDLE}" NAME)
set(_module "Contents/x86_64-linux/Scorchwire.so")
set(_lv2_module "Scorchwire.so")
if(NOT EXISTS "${SCORCHWIRE_BUNDLE}/${_module}" OR NOT EXISTS "${SCORCHWIRE_RENDER_TOOL}"
   OR NOT EXISTS "${SCORCHWIRE_LV2_BUNDLE}/manifest.ttl")
  message(FATAL_ERROR "Nothing to install yet: build first (cmake --build <build folder>)")
endif()

# Removed before copying: no stale file survives, and a host that has the old module loaded keeps
# its mapped copy instead of seeing the file change under it.
file(REMOVE_RECURSE "$ENV{DESTDIR}${_vst3}/${_bundle_name}")
file(INSTALL DESTINATION "${_vst3}" TYPE DIRECTORY FILES "${SCORCHWIRE_BUNDLE}" USE_SOURCE_PERMISSIONS)
file(REMOVE_RECURSE "$ENV{DESTDIR}${_lv2}/${_lv2_bundle_name}")
file(INSTALL DESTINATION "${_lv2}" TYPE DIRECTORY FILES "${SCORCHWIRE_LV2_BUNDLE}" USE_SOURCE_PERMISSIONS)
file(REMOVE "$ENV{DESTDIR}${_bin}/scorchwire-render")
file(INSTALL DESTINATION "${_bin}" TYPE PROGRAM FILES "${SCORCHWIRE_RENDER_TOOL}")
file(INSTALL DESTINATION "${_man}" TYPE FILE FILES "${SCORCHWIRE_MAN_PAGE}")

# Debug information stays in the build folder; the symbol table stays, so that a crash report
# from a host still names the plug-in's functions.
foreach(_binary "${_vst3}/${_bundle_name}/${_module}" "${_lv2}/${_lv2_bundle_name}/${_lv2_module}"
                "${_bin}/scorchwire-render")
  execute_process(COMMAND "${SCORCHWIRE_STRIP}" --strip-debug "$ENV{DESTDIR}${_binary}"
                  RESULT_VARIABLE _stripped)
  if(NOT _stripped EQUAL 0)
    message(FATAL_ERROR "Could not strip the debug information from ${_binary}")
  endif()
endforeach()

message(STATUS "Scorchwire installed: ${_vst3}/${_bundle_name}, ${_lv2}/${_lv2_bundle_name}, ${_bin}/scorchwire-render")
string(REPLACE ":" ";" _path "$ENV{PATH}")
if(NOT _bin IN_LIST _path)
  message(STATUS "${_bin} is not on PATH: run scorchwire-render as ${_bin}/scorchwire-render")
endif()
