/* Non-local jumps for the C libraries. The toolchain's own version needs Windows to unwind. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Ten integer registers with the stack pointer and the return address, then xmm6 to xmm15. */
typedef unsigned long long jmp_buf[30];

__attribute__((returns_twice)) int setjmp(jmp_buf state);
__attribute__((noreturn)) void longjmp(jmp_buf state, int value);

#ifdef __cplusplus
}
#endif
