# Links the start-up code with BSS of a given size, both just inside and
# just past the room below the stack, and expects only the first to link.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CXX} -m16 -c ${CRT0} -o ${WORK}/crt0.o RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot assemble ${CRT0}")
endif()

function(try_link bss_bytes result)
  file(WRITE ${WORK}/big.cpp
    "char big[${bss_bytes}];\nextern \"C\" int dos_main() { return big[0]; }\n")
  execute_process(COMMAND ${CXX} -m16 -ffreestanding -fno-pic -Os -c ${WORK}/big.cpp -o ${WORK}/big.o
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compile the test program")
  endif()
  execute_process(COMMAND ${LD} ${LINK_FLAGS} -T ${LINKER_SCRIPT} ${WORK}/crt0.o ${WORK}/big.o
                          -o ${WORK}/big.elf
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${failed} PARENT_SCOPE)
  set(link_output "${out}" PARENT_SCOPE)
endfunction()

# The room runs from 0100h to the stack's bottom at FFFCh - 1000h: 61,180
# bytes, of which the start-up code and dos_main take a few hundred.
try_link(60000 failed)
if(failed)
  message(FATAL_ERROR "60,000 bytes of BSS should fit: ${link_output}")
endif()
try_link(61200 failed)
if(NOT failed)
  message(FATAL_ERROR "61,200 bytes of BSS leave less than 4 KiB of stack, yet it linked")
endif()
if(NOT link_output MATCHES "4 KiB stack")
  message(FATAL_ERROR "the link failed, but not on the segment check: ${link_output}")
endif()
