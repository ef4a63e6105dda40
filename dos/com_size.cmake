# Tells how much of the 64 KiB segment a .COM uses: its file size, and the
# end of its BSS from the link map. Run with -DCOM=file -DMAP=file.
file(SIZE ${COM} file_bytes)
file(STRINGS ${MAP} end_line REGEX "^ +0x[0-9a-f]+ +_end = \\.")
string(REGEX MATCH "0x[0-9a-f]+" end_address "${end_line}")
math(EXPR end_offset "${end_address}" OUTPUT_FORMAT DECIMAL)
math(EXPR memory_bytes "${end_offset} - 256")
math(EXPR room "65532 - 4096 - 256")
cmake_path(GET COM FILENAME name)
message(STATUS "${name}: ${file_bytes} bytes; ${memory_bytes} of ${room} bytes in memory with its BSS, below a 4 KiB stack")
