# orv-gallery's answers to bad command lines and hostile form files: each failure is one line on
# stderr and a non-zero exit code, never an abort. Run by CTest with GALLERY (the program) and WORK
# (a scratch folder).
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/empty_client.dfm "object F: TForm\n  ClientWidth = 0\n  ClientHeight = 0\nend\n")
file(WRITE ${WORK}/wide.dfm "object F: TForm\n  ClientWidth = 100000\n  ClientHeight = 20\nend\n")
file(WRITE ${WORK}/small.dfm "object F: TForm\n  ClientWidth = 40\n  ClientHeight = 20\nend\n")
file(WRITE ${WORK}/wrong_sender.dfm "object F: TForm\n  object T: TTimer\n    OnTimer = PickerChange\n  end\nend\n")

set(usage "usage: orv-gallery")  # the whole line holds brackets, which CMake lists do not split inside
# name | expected exit code | text expected in the output (stderr, or stdout on success) | arguments
# separated by ^
set(cases
  "seconds nan|2|${usage}|${WORK}/small.dfm^--headless^--seconds^nan"
  "seconds huge|2|${usage}|${WORK}/small.dfm^--headless^--seconds^1e300"
  "seconds past the limit|2|${usage}|${WORK}/small.dfm^--headless^--seconds^3000000"
  "seconds negative|2|${usage}|${WORK}/small.dfm^--headless^--seconds^-1"
  "seconds not a number|2|${usage}|${WORK}/small.dfm^--headless^--seconds^5s"
  "endless file|1|is larger than a form file may be|/dev/zero^--headless"
  "folder as form|1|is a folder, not a form file|${WORK}^--headless"
  "folder as picture|1|orv-gallery: Cannot write the file|${WORK}/small.dfm^--headless^--png^${WORK}"
  "empty client area|1|the form's client area is empty (0x0)|${WORK}/empty_client.dfm^--headless^--png^${WORK}/e.png"
  "handler of another class|1|takes a TDateTimePicker, not a TTimer|${WORK}/wrong_sender.dfm^--headless^--png^${WORK}/w.png"
  "the real picture size|0|(8192x20, headless)|${WORK}/wide.dfm^--headless^--seconds^0^--png^${WORK}/wide.png"
)
set(failures 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" fields "${c}")
  list(GET fields 0 name)
  list(GET fields 1 code)
  list(GET fields 2 text)
  list(GET fields 3 argtext)
  string(REPLACE "^" ";" args "${argtext}")
  execute_process(COMMAND ${GALLERY} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  set(shown "${err}")
  if(code EQUAL 0)
    set(shown "${out}")
  endif()
  string(FIND "${shown}" "${text}" at)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines nlines)
  if(NOT rc STREQUAL code OR at EQUAL -1 OR (NOT code EQUAL 0 AND NOT nlines EQUAL 1))
    message(SEND_ERROR "${name}: exit ${rc} (want ${code}), stderr:\n${err}stdout:\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} command-line case(s) failed")
endif()
