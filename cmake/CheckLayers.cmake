# cmake -DROOT=<source tree> -P CheckLayers.cmake
# Checks which folder may include which. Each row of the table names the sources it governs (a
# regular expression over paths relative to ROOT), the includes those sources may not have (a
# regular expression over the included name) and why. A violation stops the build.
set(engine_headers "(FormLayout|Image|MorvathStudio|TemplateGeneration|VozeVuzeduva)/|IGenericNotify\\.h")
set(studio_headers "(Shared|Project|Layout|Shell|Frame|Views|Dialogs)/|CommandIds\\.h")
set(other_platform "(ostra|vorlex|ado)/")
set(engine_platform "(ostra|vorlex)/")
set(wx_headers "wx/|ostra/internal/")

# sources                                           | may not include                         | because
set(rules
  "^platform/"                                      "^(${engine_headers}|${studio_headers})"  "the platform never includes the engine or the studio"
  "^engine/"                                        "^(${engine_platform}|${studio_headers}|${wx_headers})" "the engine includes only its own headers, teppaobj and the data-access layer"
  "^studio/(Shared|Project|Layout)/"                "^(ostra/|${wx_headers})"                  "window-free studio folders never include the UI framework"
  "^studio/(Shared|Project)/"                       "^Layout/"                                 "Shared and Project stand below the page layouts: the project reaches them through interfaces it owns"
  "^studio/(Shell|Views|Dialogs)/"                  "^Frame/"                                  "the main frame stands above the panes and dialogs: they reach it through Shell/IStudioShell.h"
  "^studio/Shell/"                                  "^(Views|Dialogs)/"                        "the shell's interfaces stand below the panes and dialogs that use them"
  "^studio/Dialogs/"                                "^Views/"                                  "dialogs never include the panes, which open them: they ask the shell for a pane through Shell/IStudioPanes.h"
  "^(studio|engine|tools|tests|bench|samples)/"     "^(${wx_headers})"                         "wx stays inside the UI framework"
  "^platform/ostra/[^/]+\\.h$"                      "^(${wx_headers})"                         "the framework's public headers never include wx"
  "^platform/(teppaobj|vorlex|ado)/"                "^(${wx_headers})"                         "wx stays inside the UI framework"
)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()
set(patterns)
foreach(area platform engine studio tools tests bench samples)
  foreach(ext h hpp cpp cc)
    list(APPEND patterns ${ROOT}/${area}/*.${ext})
  endforeach()
endforeach()
file(GLOB_RECURSE sources ${patterns})
list(LENGTH rules rule_fields)
math(EXPR last_rule "${rule_fields} / 3 - 1")
set(violations)
foreach(src ${sources})
  file(RELATIVE_PATH rel ${ROOT} ${src})
  set(includes)
  foreach(i RANGE ${last_rule})
    math(EXPR at "${i} * 3")
    list(GET rules ${at} from)
    if(NOT rel MATCHES "${from}")
      continue()
    endif()
    if(NOT includes)
      file(STRINGS ${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      set(includes)
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" name "${line}")
        list(APPEND includes ${name})
      endforeach()
      if(NOT includes)
        break()
      endif()
    endif()
    math(EXPR at "${i} * 3 + 1")
    list(GET rules ${at} forbidden)
    math(EXPR at "${i} * 3 + 2")
    list(GET rules ${at} reason)
    foreach(name ${includes})
      if(name MATCHES "${forbidden}")
        list(APPEND violations "${rel} includes ${name}: ${reason}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
