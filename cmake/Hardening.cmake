# The distribution's hardening, as dpkg-buildflags gives it with hardening=+all on Debian 12, for every
# optimised build, so that the package's program (cpack, from the RelWithDebInfo build) has it: fortified
# library calls, stack protector and clash protection, control-flow protection, a position-independent program
# and relocations read-only after loading, all bound at start. Fortifying needs the optimiser: a Debug build
# (the sanitized one) goes without any of it.
option(QUORVENT_HARDEN "Build optimised code with the distribution's hardening" ON)
if(QUORVENT_HARDEN AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection -fcf-protection
    -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
