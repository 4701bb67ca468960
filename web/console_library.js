// The console library's imports in a web page: each program instance is given the page's terminal
// as Module.terminal (web/site/terminal.js) and its name as Module.programName. A read and the key
// wait suspend the program until the terminal calls back.
mergeInto(LibraryManager.library, {
    // When main returns after the program has waited, it returns to the page, not to the runtime's
    // call of main, which would exit with its status: this exits instead, so that the atexit
    // handlers, the library's last flush among them, run as at any other program's end.
    $consoleWebExitAfterMain: function() {
        if (Asyncify.state !== Asyncify.State.Unwinding || Asyncify.asyncPromiseHandlers) {
            return;
        }
        Asyncify.whenDone().then(function(status) {
            try {
                exit(status);
            } catch (e) {
                if (!(e instanceof ExitStatus)) {
                    throw e;
                }
            }
        }, function(e) {
            // An exit from inside the program has ended it already.
            if (!(e instanceof ExitStatus)) {
                throw e;
            }
        });
    },

    console_web_read__deps: ['$consoleWebExitAfterMain'],
    console_web_read: function(buffer, size) {
        var got = Asyncify.handleSleep(function(wakeUp) {
            if (!Module.terminal) {
                wakeUp(-1);
                return;
            }
            Module.terminal.read(size, function(bytes) {
                HEAPU8.set(bytes, buffer);
                wakeUp(bytes.length);
            });
        });
        consoleWebExitAfterMain();
        return got;
    },

    console_web_read_key__deps: ['$consoleWebExitAfterMain'],
    console_web_read_key: function() {
        Asyncify.handleSleep(function(wakeUp) {
            if (!Module.terminal) {
                wakeUp(0);
                return;
            }
            Module.terminal.readKey(function() {
                wakeUp(0);
            });
        });
        consoleWebExitAfterMain();
    },

    console_web_write: function(data, size, error) {
        if (!Module.terminal) {
            return 0;
        }
        // A copy: the terminal may keep the bytes after the program's memory has moved on.
        Module.terminal.write(HEAPU8.slice(data, data + size), !!error);
        return 1;
    },

    console_web_typed_ahead: function() {
        return Module.terminal && Module.terminal.typedAhead() ? 1 : 0;
    },

    console_web_discard: function() {
        if (Module.terminal) {
            Module.terminal.discard();
        }
    },

    console_web_program_name: function(buffer, size) {
        stringToUTF8(Module.programName || 'program', buffer, size);
    },
});
