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

# AddressSanitizer and UndefinedBehaviorSanitizer on every target, the
# stand-in driver libraries and the test programs included. Undefined
# behaviour ends the program as a memory error does, so no report scrolls by
# unnoticed. The fuzz build adds libFuzzer's coverage to the same.
if(QUILLON_SANITIZE OR QUILLON_FUZZ)
  target_compile_options(quillon_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    $<$<BOOL:${QUILLON_FUZZ}>:-fsanitize=fuzzer-no-link>
    # GCC's flow analysis sees the sanitizers' checks as uses of unset
    # values inside the standard library; the plain build keeps the warning.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(quillon_options INTERFACE -fsanitize=address,undefined)
  # The runtime's settings for ctest; the tests' own child programs inherit
  # them. A test may preload a library of its own ahead of the runtime.
  set(QUILLON_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
# A driver library refuses undefined symbols, so a missing one shows at link
# time. Clang leaves the sanitizer runtime to the program that loads the
# library, so there the check would refuse every sanitized library.
set(QUILLON_MODULE_LINK_CHECK -Wl,--no-undefined)
if((QUILLON_SANITIZE OR QUILLON_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(QUILLON_MODULE_LINK_CHECK)
endif()

if(WIN32)
  set(QUILLON_HOST_SUFFIX Win)
else()
  set(QUILLON_HOST_SUFFIX Posix)
endif()
