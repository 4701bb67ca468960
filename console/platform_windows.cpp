// The console library on Windows. Standard input and output that are a console go through the
// console's UTF-16 interface (ReadConsoleW, WriteConsoleW), which keeps every character whatever
// the console's code pages, and are turned into the UTF-8 the rest of the library speaks;
// redirected ones are read and written as bytes. Text that reaches the program with CR LF line
// ends reads as one line break, and lines are written with LF alone, which a console shows as a
// line break too. The key wait reads the console's key events.
//
// For its run the program switches the console to UTF-8 for input and output and puts the code
// pages back as it ends: after its last output, whether that could be written or not
// (restore_terminal, called at exit), and when Ctrl-C, Ctrl-Break or closing the window ends it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#include "platform.hpp"

namespace console::platform {
namespace {

// The code pages and input mode to put back. Written before the control handler is installed or
// before `key_wait_active` is set, so the handler, which runs on a thread of its own, reads them
// complete.
UINT saved_input_code_page = 0;
UINT saved_output_code_page = 0;
DWORD saved_input_mode = 0;
std::atomic<bool> key_wait_active = false;
std::atomic<bool> code_pages_switched = false;

void restore_console()
{
    if (key_wait_active.exchange(false)) {
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), saved_input_mode);
    }
    if (code_pages_switched.exchange(false)) {
        SetConsoleCP(saved_input_code_page);
        SetConsoleOutputCP(saved_output_code_page);
    }
}

// Ctrl-C, Ctrl-Break, a closed window, logoff and shutdown: put the console back, then let the
// default handler end the program.
BOOL WINAPI on_console_event(DWORD /*event*/)
{
    restore_console();
    return FALSE;
}

bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// Called first by everything that touches the console, so it runs once: at the latest for the
// output flushed at exit.
void start_session()
{
    static const bool started = [] {
        const bool console = is_console(GetStdHandle(STD_INPUT_HANDLE)) ||
                             is_console(GetStdHandle(STD_OUTPUT_HANDLE)) ||
                             is_console(GetStdHandle(STD_ERROR_HANDLE));
        if (!console) {
            return true;
        }
        saved_input_code_page = GetConsoleCP();
        saved_output_code_page = GetConsoleOutputCP();
        SetConsoleCtrlHandler(on_console_event, TRUE);
        code_pages_switched = true;
        SetConsoleCP(CP_UTF8);
        SetConsoleOutputCP(CP_UTF8);
        return true;
    }();
    static_cast<void>(started);
}

// The error of the last failed read or write, for last_error().
DWORD failure = ERROR_SUCCESS;

// Input read but not yet handed out, CR LF already made LF. A CR at the end of what arrived is
// held back until the next read shows whether LF follows it.
constexpr std::size_t wide_chunk = 8192;
char staged[3 * wide_chunk + 4];
std::size_t staged_next = 0;
std::size_t staged_end = 0;
bool held_cr = false;
bool input_ended = false;
// The first half of a surrogate pair whose second half has not been read yet.
wchar_t held_surrogate = 0;
// Whether the console's next read starts a line: one longer than a read comes in pieces.
bool console_line_start = true;

bool is_high_surrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// Reads typed lines from the console as UTF-8. Ctrl-Z at the start of a line ends the input, as
// Windows consoles do. Returns the count of bytes, 0 at the end, -1 when the read failed.
std::ptrdiff_t read_console(HANDLE input, char* out, std::size_t size)
{
    wchar_t wide[wide_chunk + 1];
    DWORD count = 0;
    if (held_surrogate != 0) {
        wide[count++] = held_surrogate;
        held_surrogate = 0;
    }
    const DWORD room = static_cast<DWORD>(std::min(wide_chunk, size / 3) - count);
    for (;;) {
        DWORD got = 0;
        if (ReadConsoleW(input, wide + count, room, &got, nullptr) == 0) {
            failure = GetLastError();
            return -1;
        }
        // A read broken off by Ctrl-C returns nothing while the control handler ends the program.
        if (got > 0 || GetLastError() != ERROR_OPERATION_ABORTED) {
            count += got;
            break;
        }
    }
    if (count == 0 || (console_line_start && wide[0] == 0x1A)) {
        return 0;
    }
    console_line_start = wide[count - 1] == L'\n';
    if (is_high_surrogate(wide[count - 1]) && count > 1) {
        held_surrogate = wide[--count];
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), out,
                                          static_cast<int>(size), nullptr, nullptr);
    return bytes > 0 ? bytes : 0;
}

// Reads redirected input. Returns the count of bytes, 0 at the end (of a file, or of a pipe whose
// writer has closed it), -1 when the read failed.
std::ptrdiff_t read_bytes(HANDLE input, char* out, std::size_t size)
{
    DWORD got = 0;
    if (ReadFile(input, out, static_cast<DWORD>(size), &got, nullptr) == 0) {
        failure = GetLastError();
        return failure == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    return got;
}

// Reads the next piece of input into `staged`. Returns 1, 0 at the end, -1 when the read failed.
int refill()
{
    std::size_t length = 0;
    if (held_cr) {
        staged[length++] = '\r';
        held_cr = false;
    }
    std::ptrdiff_t got = 0;
    if (!input_ended) {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        char* const to = staged + length;
        const std::size_t room = sizeof staged - length;
        got = is_console(input) ? read_console(input, to, room) : read_bytes(input, to, room);
        if (got < 0) {
            held_cr = length > 0;  // a CR held back stays so
            return -1;
        }
        input_ended = got == 0;
    }
    length += static_cast<std::size_t>(got);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (staged[i] == '\r' && i + 1 < length && staged[i + 1] == '\n') {
            continue;
        }
        staged[kept++] = staged[i];
    }
    if (!input_ended && kept > 0 && staged[kept - 1] == '\r') {
        held_cr = true;
        --kept;
    }
    staged_next = 0;
    staged_end = kept;
    return kept > 0 || !input_ended ? 1 : 0;
}

bool write_console(HANDLE output, const char* data, std::size_t size)
{
    wchar_t wide[4096];
    while (size > 0) {
        // A piece of at most as many bytes as `wide` has room for, not cut inside a character.
        std::size_t piece = std::min(size, std::size(wide));
        for (std::size_t back = 0; back < 3 && piece < size && piece > 1 &&
                                   (static_cast<unsigned char>(data[piece]) & 0xC0) == 0x80;
             ++back) {
            --piece;
        }
        const int count = MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(piece), wide,
                                              static_cast<int>(std::size(wide)));
        for (int done = 0; done < count;) {
            DWORD written = 0;
            if (WriteConsoleW(output, wide + done, static_cast<DWORD>(count - done), &written, nullptr) ==
                0) {
                failure = GetLastError();
                return false;
            }
            done += static_cast<int>(written);
        }
        data += piece;
        size -= piece;
    }
    return true;
}

bool write_bytes(HANDLE output, const char* data, std::size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
        if (WriteFile(output, data, piece, &written, nullptr) == 0) {
            failure = GetLastError();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool write_to(DWORD which, const char* data, std::size_t size)
{
    start_session();
    const HANDLE output = GetStdHandle(which);
    return is_console(output) ? write_console(output, data, size) : write_bytes(output, data, size);
}

}  // namespace

std::ptrdiff_t read_input(char* buffer, std::size_t size)
{
    start_session();
    while (staged_next == staged_end) {
        if (const int got = refill(); got <= 0) {
            return got;
        }
    }
    const std::size_t count = std::min(size, staged_end - staged_next);
    std::memcpy(buffer, staged + staged_next, count);
    staged_next += count;
    return static_cast<std::ptrdiff_t>(count);
}

bool write_output(const char* data, std::size_t size)
{
    return write_to(STD_OUTPUT_HANDLE, data, size);
}

void write_error(const char* data, std::size_t size)
{
    const DWORD saved = failure;
    write_to(STD_ERROR_HANDLE, data, size);
    failure = saved;
}

// The texts are those of the C library for the same errors, so that a diagnostic reads the same
// on every system.
const char* last_error()
{
    switch (failure) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "Broken pipe";
    case ERROR_INVALID_HANDLE:
        return "Bad file descriptor";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    default:
        break;
    }
    static char text[256];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        failure, 0, text, sizeof text, nullptr);
    std::size_t end = length;
    while (end > 0 &&
           (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == '.' || text[end - 1] == ' ')) {
        --end;
    }
    if (end == 0) {
        return "unknown error";
    }
    text[end] = '\0';
    return text;
}

const char* program_name()
{
    static char name[3 * MAX_PATH + 1];
    if (name[0] != '\0') {
        return name;
    }
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    path[length] = L'\0';
    const wchar_t* start = path;
    for (const wchar_t* c = path; *c != L'\0'; ++c) {
        if (*c == L'\\' || *c == L'/') {
            start = c + 1;
        }
    }
    std::size_t count = std::wcslen(start);
    if (count > 4 && _wcsicmp(start + count - 4, L".exe") == 0) {
        count -= 4;
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, start, static_cast<int>(count), name,
                                          static_cast<int>(sizeof name - 1), nullptr, nullptr);
    name[bytes > 0 ? bytes : 0] = '\0';
    return name;
}

bool is_terminal(stream which)
{
    start_session();
    const DWORD handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    return is_console(GetStdHandle(handles[static_cast<int>(which)]));
}

bool typed_ahead()
{
    return false;
}

void restore_terminal()
{
    restore_console();
}

void discard_typeahead()
{
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    staged_next = staged_end;
    held_cr = false;
    held_surrogate = 0;
}

namespace {

// Whether a key event is the press of a key that the key wait takes: not the release of a key
// (the Enter that ended the last line leaves one) and not a lone Shift, Ctrl, Alt or lock key.
// A character typed with Alt and the number pad arrives as Alt's release, carrying it.
bool is_key_press(const KEY_EVENT_RECORD& key)
{
    if (!key.bKeyDown) {
        return key.wVirtualKeyCode == VK_MENU && key.uChar.UnicodeChar != 0;
    }
    switch (key.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return false;
    default:
        return true;
    }
}

}  // namespace

void read_key()
{
    start_session();
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode) == 0) {
        return;
    }
    saved_input_mode = mode;
    key_wait_active = true;
    // Without line input and echo a key is read as it is pressed and not shown; without processed
    // input Ctrl-C is a key like any other. Ctrl-Break still ends the program.
    SetConsoleMode(
        input, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT));
    for (;;) {
        INPUT_RECORD record;
        DWORD got = 0;
        if (ReadConsoleInputW(input, &record, 1, &got) == 0) {
            break;
        }
        if (got != 1 || record.EventType != KEY_EVENT || !is_key_press(record.Event.KeyEvent)) {
            continue;
        }
        // A character beyond 16 bits comes as two presses, one for each of its surrogates, perhaps
        // with the first one's release between them; the second follows at once.
        if (is_high_surrogate(record.Event.KeyEvent.uChar.UnicodeChar)) {
            INPUT_RECORD next;
            while (WaitForSingleObject(input, 50) == WAIT_OBJECT_0 &&
                   PeekConsoleInputW(input, &next, 1, &got) != 0 && got == 1 && next.EventType == KEY_EVENT) {
                const KEY_EVENT_RECORD& key = next.Event.KeyEvent;
                const bool low =
                    key.bKeyDown && key.uChar.UnicodeChar >= 0xDC00 && key.uChar.UnicodeChar <= 0xDFFF;
                if (!low && key.bKeyDown) {
                    break;  // another key: it stays for the program
                }
                ReadConsoleInputW(input, &next, 1, &got);
                if (low) {
                    break;
                }
            }
        }
        break;
    }
    if (key_wait_active.exchange(false)) {
        SetConsoleMode(input, saved_input_mode);
    }
}

}  // namespace console::platform
