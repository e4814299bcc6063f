# One place for the language level, warnings and Qt strictness; every target
# of the project links quillon_options.
add_library(quillon_options INTERFACE)
target_compile_features(quillon_options INTERFACE cxx_std_17)
target_compile_options(quillon_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wnon-virtual-dtor -Wold-style-cast>
  $<$<BOOL:${QUILLON_WERROR}>:-Werror>)
target_compile_definitions(quillon_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING)
if(WIN32)
  set(QUILLON_HOST_SUFFIX Win)
else()
  set(QUILLON_HOST_SUFFIX Posix)
endif()
