# SPDX-License-Identifier: MIT
# The Debian package, orvandel_VERSION_amd64.deb (scripts/package). CPack makes
# it from the install rules, so it holds exactly what `cmake --install`
# installs, and dpkg-shlibdeps computes its dependencies from every installed
# ELF file, the modules loaded on demand included.

# Debian wants the changelog and the man page compressed, without a time stamp.
foreach(doc packaging/changelog docs/orvandel.1)
  get_filename_component(name ${doc} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${doc} > ${CMAKE_BINARY_DIR}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${doc} VERBATIM)
  list(APPEND ORV_COMPRESSED_DOCS ${CMAKE_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(orv_compressed_docs ALL DEPENDS ${ORV_COMPRESSED_DOCS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvandel developers <maintainers@orvandel.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orvandel.org/)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "screen capture utility with editing, text recognition and recording
Orvandel captures the desktop, the active window, a fixed region, an area
dragged over a frozen copy of the screen or the window under the mouse, on
X11 and on Wayland (through the compositor's screen copy or the desktop
portal). Captures go to picture files, the printer, the clipboard or a
catalog folder, and can be annotated, edited with pixel effects and resized.
.
Every capture and conversion is also available on the command line, which
also recognises text in pictures, records the screen as a video or an
animated GIF and builds AVI slideshows.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Optional at run time: text recognition needs language data (English here;
# other tesseract-ocr-* packages add languages), Help Contents opens the manual
# through xdg-open, and a Wayland desktop gives screenshots and hotkeys through
# the portal. Recording sound needs a PulseAudio server (PipeWire's serves too).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tesseract-ocr-eng, xdg-utils, xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio | pipewire-pulse, tesseract-ocr-all")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
