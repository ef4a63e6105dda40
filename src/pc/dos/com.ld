/* A .COM program: one 64 KiB segment, loaded at offset 0100h after the
   PSP. Code, read-only data, constructor tables and data are stored in the
   file in that order; the zeroed BSS follows in memory only, and the stack
   has the top 4 KiB of the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

__stack_top = 0xFFFC;     /* below 10000h: gcc addresses the stack through ESP */
__stack_size = 0x1000;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text.unlikely .text.unlikely.*)
    *(.text.startup .text.startup.*)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .fini_array : {
    __fini_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.fini_array.*)))
    KEEP(*(.fini_array))
    __fini_array_end = .;
  }
  .data : { *(.data .data.*) }

  /* Sections the linker makes for dynamic linking; a .COM has none. */
  .got : { *(.got) *(.got.plt) *(.igot.plt) }
  .iplt : { *(.iplt) }
  .rel.dyn : { *(.rel.*) }
  ASSERT(SIZEOF(.got) + SIZEOF(.iplt) + SIZEOF(.rel.dyn) == 0,
         "position-dependent code only: compile with -fno-pic")

  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  _end = .;
  ASSERT(_end <= __stack_top - __stack_size,
         "code, data, bss and a 4 KiB stack do not fit the 64 KiB segment")

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) *(.debug*) }
}
