# The product's one version number is the project's VERSION (top-level CMakeLists.txt). Hosts
# see it in the factory's class info and in moduleinfo.json; the packages and
# `scorchwire-render --version` carry it too. Code takes it from the generated header.
configure_file("${CMAKE_CURRENT_LIST_DIR}/ScorchwireVersion.h.in"
               "${PROJECT_BINARY_DIR}/generated/ScorchwireVersion.h" @ONLY)
include_directories("${PROJECT_BINARY_DIR}/generated")
# For builds that take single files of the project (the fuzz targets).
add_library(scorchwire_version INTERFACE)
target_include_directories(scorchwire_version INTERFACE "${PROJECT_BINARY_DIR}/generated")
