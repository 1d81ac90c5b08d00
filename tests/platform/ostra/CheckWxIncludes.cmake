# Fails when a wx header (or a framework header that brings it along) is included outside the
# framework's own sources: studio, engine, tools and tests see the toolkit only through Ostra,
# and Ostra's public headers never include it.
set(offenders)
set(patterns)
foreach(area platform engine studio tools tests bench samples)
  foreach(ext h hpp cpp cc)
    list(APPEND patterns ${ROOT}/${area}/*.${ext})
  endforeach()
endforeach()
file(GLOB_RECURSE sources ${patterns})
foreach(src ${sources})
  file(RELATIVE_PATH rel ${ROOT} ${src})
  # Inside the framework only its implementation files and internal headers may include wx.
  if(rel MATCHES "^platform/ostra/" AND (rel MATCHES "\\.cpp$" OR rel MATCHES "^platform/ostra/internal/"))
    continue()
  endif()
  # The framework's internal headers bring wx along.
  file(STRINGS ${src} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](wx/|ostra/internal/)")
  if(hits)
    list(APPEND offenders ${rel})
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "wx headers included outside the framework: ${offenders}")
endif()
message(STATUS "No wx header is included outside the framework.")
