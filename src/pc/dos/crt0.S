# Start-up code of a .COM built with g++ -m16. DOS enters at CS:0100h with
# CS = DS = ES = SS = the PSP's segment; nothing else is relied on. gcc's
# code is 32-bit code with operand-size prefixes: it calls with 4-byte
# return addresses, addresses the stack through ESP and wants DF = 0 and
# ES = DS.

        .code16
        .section .text.start, "ax", @progbits
        .globl  _start
_start:
        cld
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        # The whole 64 KiB segment must be ours: PSP:0002h holds the first
        # paragraph past the memory DOS gave the program.
        movw    0x0002, %bx
        subw    %ax, %bx
        cmpw    $0x1000, %bx
        jae     1f
        movw    $no_memory, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21
1:      cli
        movw    %ax, %ss
        movl    $__stack_top, %esp      # clears ESP's upper half as well
        sti
        movw    $0xA000, %ax            # FS reaches the video window
        movw    %ax, %fs

        # x87: rounding to nearest, all exceptions masked, and precision
        # control at 53 bits, so that the arithmetic rounds like doubles.
        fninit
        fldcw   control_word

        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorw    %ax, %ax
        rep stosb

        movw    $__init_array_start, %si
2:      cmpw    $__init_array_end, %si
        jae     3f
        calll   *(%si)
        addw    $4, %si
        jmp     2b

3:      calll   dos_main
        movl    %eax, %ebx              # callee-saved, unlike EAX

        movw    $__fini_array_end, %si
4:      cmpw    $__fini_array_start, %si
        jbe     5f
        subw    $4, %si
        calll   *(%si)
        jmp     4b

5:      movb    %bl, %al
        movb    $0x4C, %ah
        int     $0x21

control_word:
        .word   0x027F
no_memory:
        .ascii  "Not enough memory: a 64 KiB segment is needed.\r\n$"

        .section .note.GNU-stack, "", @progbits
