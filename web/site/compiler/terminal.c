/* Linked into every program compiled in the page. Standard output is flushed before standard
   input is read, as the C library of a Linux system does, so that a prompt is seen before the
   program waits; and termios reaches the page's terminal. */
#include <errno.h>
#include <stdio.h>
#include <termios.h>
#include <wasi/api.h>

__wasi_errno_t __real___wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t *iovs, size_t count,
                                     __wasi_size_t *read);

__wasi_errno_t __wrap___wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t *iovs, size_t count,
                                     __wasi_size_t *read)
{
    if (fd == 0)
        fflush(stdout);
    return __real___wasi_fd_read(fd, iovs, count, read);
}

/* The page's terminal: its local modes, and whether typed input is dropped. */
__attribute__((import_module("terminal"), import_name("mode"))) void terminal_mode(int lflag,
                                                                                    int flush);

static struct termios modes = {
    .c_iflag = ICRNL | IXON,
    .c_oflag = OPOST,
    .c_cflag = CS8,
    .c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN,
    .c_cc = {[VINTR] = 3, [VQUIT] = 28, [VERASE] = 127, [VKILL] = 21, [VEOF] = 4, [VMIN] = 1},
};

static int terminal(int fd)
{
    if (fd < 0 || fd > 2) {
        errno = fd < 0 ? EBADF : ENOTTY;
        return 0;
    }
    return 1;
}

int tcgetattr(int fd, struct termios *t)
{
    if (!terminal(fd))
        return -1;
    *t = modes;
    return 0;
}

int tcsetattr(int fd, int when, const struct termios *t)
{
    if (!terminal(fd))
        return -1;
    if (when != TCSANOW && when != TCSADRAIN && when != TCSAFLUSH) {
        errno = EINVAL;
        return -1;
    }
    modes = *t;
    terminal_mode((int)(t->c_lflag & (ISIG | ICANON | ECHO)), when == TCSAFLUSH);
    return 0;
}

int tcflush(int fd, int queue)
{
    if (!terminal(fd))
        return -1;
    if (queue == TCIFLUSH || queue == TCIOFLUSH)
        terminal_mode((int)(modes.c_lflag & (ISIG | ICANON | ECHO)), 1);
    return 0;
}
