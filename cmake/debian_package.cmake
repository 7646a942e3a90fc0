# `make deb`: a Debian package of everything cmake/install.cmake installs,
# under /usr, built by CPack. The dependencies come from the shared libraries
# the executables link (dpkg-shlibdeps), so the package asks for exactly the
# libpng, libchafa and C++ runtime it was built against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Sloping-V suite developers <slopingvee@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design a terminated sloping-V wire antenna over real ground")
# The extended description, under the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Console programs for the terminal: veemodel computes the input resistance
and the elevation and azimuth patterns of three leg lengths and shows them
as polar plots and XY charts drawn in the terminal itself (sixels, the
kitty or iTerm2 image protocol, or Unicode blocks); apexopt and rinfreq
chart the optimum apex angle and the input resistance; grafix7 draws any
chart file of the suite; veecheck checks a design against the NEC-2 solver
nec2c; bandopt searches every design of a grid for the best V for the
user's bands and yard. Every program can be scripted through a pipe.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories in the package are 0755 and files keep the modes the install
# rules give them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
