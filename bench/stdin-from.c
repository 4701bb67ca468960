/* stdin-from FILE PROGRAM [ARGUMENT...]: runs PROGRAM with FILE as its standard input.
 *
 * hyperfine times a command without a shell only with the standard input it gives (Debian 12's has
 * no --input), and through a shell it must take the shell's start-up back out, which it cannot do
 * to within a tenth of a millisecond. This opens the file and execs the program, and is built
 * without the C library, so that it adds a few hundredths of a millisecond to each run, the same to
 * every program, its peer and the floor. */

#if defined(__x86_64__)
enum { sys_openat = 257, sys_dup3 = 292, sys_close = 3, sys_execve = 59, sys_exit_group = 231 };

static long system_call(long number, long a, long b, long c, long d)
{
    long result = 0;
    register long r10 __asm__("r10") = d;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10)
                     : "rcx", "r11", "memory");
    return result;
}

__asm__(".globl _start\n"
        "_start:\n"
        "    mov %rsp, %rdi\n"
        "    and $-16, %rsp\n"
        "    call stdin_from\n");
#elif defined(__aarch64__)
enum { sys_openat = 56, sys_dup3 = 24, sys_close = 57, sys_execve = 221, sys_exit_group = 94 };

static long system_call(long number, long a, long b, long c, long d)
{
    register long x8 __asm__("x8") = number;
    register long x0 __asm__("x0") = a;
    register long x1 __asm__("x1") = b;
    register long x2 __asm__("x2") = c;
    register long x3 __asm__("x3") = d;
    __asm__ volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3) : "memory");
    return x0;
}

__asm__(".globl _start\n"
        "_start:\n"
        "    mov x0, sp\n"
        "    bl stdin_from\n");
#else
#error "stdin-from is written for x86-64 and 64-bit ARM Linux"
#endif

enum { at_fdcwd = -100, read_only = 0 };

/* The entry point: the stack holds argc, the arguments, a null, the environment. */
__attribute__((noreturn, used)) void stdin_from(long* stack)
{
    const long count = stack[0];
    char** const arguments = (char**)(stack + 1);
    char** const environment = arguments + count + 1;
    long status = 2; /* usage */
    if (count >= 3) {
        status = 127; /* the file or the program could not be had */
        const long file = system_call(sys_openat, at_fdcwd, (long)arguments[1], read_only, 0);
        if (file >= 0 && system_call(sys_dup3, file, 0, 0, 0) == 0) {
            system_call(sys_close, file, 0, 0, 0);
            system_call(sys_execve, (long)arguments[2], (long)(arguments + 2), (long)environment, 0);
        }
    }
    system_call(sys_exit_group, status, 0, 0, 0);
    for (;;) {
    }
}
