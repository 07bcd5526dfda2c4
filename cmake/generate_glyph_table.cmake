# Turns a code page text file (lines "XX UUUU": byte, then code point, both hex; "#" starts a
# comment) into a C++ array of 256 code points.
# Usage: cmake -DINPUT=file.txt -DOUTPUT=file.cpp -DNAMESPACE=ns -DSYMBOL=name -P this-file
file(STRINGS "${INPUT}" lines)
set(entries "")
set(expected 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9A-F][0-9A-F]) ([0-9A-F]+)$")
    message(FATAL_ERROR "${INPUT}: malformed line '${line}'")
  endif()
  math(EXPR byte "0x${CMAKE_MATCH_1}")
  if(NOT byte EQUAL expected)
    message(FATAL_ERROR "${INPUT}: byte ${CMAKE_MATCH_1} out of order (expected ${expected})")
  endif()
  string(APPEND entries "    0x${CMAKE_MATCH_2},\n")
  math(EXPR expected "${expected} + 1")
endforeach()
if(NOT expected EQUAL 256)
  message(FATAL_ERROR "${INPUT}: ${expected} bytes listed, 256 expected")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} by cmake/generate_glyph_table.cmake; do not edit.\n"
  "namespace ${NAMESPACE} {\n"
  "extern const char32_t ${SYMBOL}[256];\n"
  "const char32_t ${SYMBOL}[256] = {\n${entries}};\n"
  "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
