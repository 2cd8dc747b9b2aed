# The header widl generated, as clients compile it: its import of
# automation_base.h taken from the header's own folder ("automation_base.h",
# which the package ships beside it) rather than from the include path.
# Usage: cmake -DINPUT=widl.h -DOUTPUT=Corvane.h -P finish_header.cmake
file(READ ${INPUT} header)
set(import "#include <automation_base.h>")
string(FIND "${header}" "${import}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${INPUT} does not hold '${import}'")
endif()
string(REPLACE "${import}" "#include \"automation_base.h\"" header "${header}")
file(WRITE ${OUTPUT} "${header}")
