# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all), on every
# build of ours and not only the package's: stack protector, stack clash and control flow
# protection where the target has them, fortified C library calls where the build optimises,
# format checks, position-independent executables, and a read-only GOT resolved at start (relro,
# BIND_NOW).
# Paths of the source and build trees are written as "." into the programs, the files moc makes
# include their headers by include paths rather than by a path from the build tree to the source
# tree, and resources carry no file times: two checkouts of one commit build the same programs.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

include(CheckCXXCompilerFlag)
target_compile_options(zentri_options INTERFACE
    -fstack-protector-strong -Wformat -Werror=format-security
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
# Stack clash protection and control flow protection exist on some targets only (x86, not Arm's
# control flow flag): each is taken where the compiler accepts it for this target.
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "ZENTRI_HAS${flag}" accepted)
    check_cxx_compiler_flag(${flag} ${accepted})
    if(${accepted})
        target_compile_options(zentri_options INTERFACE ${flag})
    endif()
endforeach()
# The C library checks its calls only when the compiler optimises (and warns otherwise). The
# sanitizers check the same calls themselves and better, and flags from outside that set the
# level already keep theirs.
if(NOT ZENTRI_SANITIZE AND NOT ZENTRI_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    target_compile_definitions(zentri_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
target_link_options(zentri_options INTERFACE LINKER:-z,relro LINKER:-z,now)
