# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all), on every
# build of ours and not only the package's: stack protector and stack clash protection, control
# flow protection, fortified C library calls where the build optimises, format checks,
# position-independent executables, and a read-only GOT resolved at start (relro, BIND_NOW).
# Paths of the source and build trees are written as "." into the programs, the files moc makes
# include their headers by include paths rather than by a path from the build tree to the source
# tree, and resources carry no file times: two checkouts of one commit build the same programs.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

target_compile_options(zentri_options INTERFACE
    -fstack-protector-strong -fstack-clash-protection -fcf-protection
    -Wformat -Werror=format-security
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
# The C library checks its calls only when the compiler optimises (and warns otherwise).
target_compile_definitions(zentri_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
target_link_options(zentri_options INTERFACE LINKER:-z,relro LINKER:-z,now)
