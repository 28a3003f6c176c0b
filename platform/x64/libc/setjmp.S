// setjmp and longjmp for the UEFI calling convention, in which xmm6 to xmm15 are preserved too.
        .text

        .globl  setjmp
setjmp:
        .set    slot, 0
        .irp    register, rbx, rbp, rsi, rdi, r12, r13, r14, r15
        mov     %\register, slot(%rcx)
        .set    slot, slot + 8
        .endr
        lea     8(%rsp), %rax
        mov     %rax, 64(%rcx)
        mov     (%rsp), %rax
        mov     %rax, 72(%rcx)
        .irp    number, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        movdqu  %xmm\number, 80 + (\number - 6) * 16(%rcx)
        .endr
        xor     %eax, %eax
        ret

        .globl  longjmp
longjmp:
        .set    slot, 0
        .irp    register, rbx, rbp, rsi, rdi, r12, r13, r14, r15
        mov     slot(%rcx), %\register
        .set    slot, slot + 8
        .endr
        .irp    number, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        movdqu  80 + (\number - 6) * 16(%rcx), %xmm\number
        .endr
        mov     64(%rcx), %rsp
        mov     %edx, %eax
        cmp     $1, %eax                // A value of 0 has to arrive as 1.
        adc     $0, %eax
        jmp     *72(%rcx)
