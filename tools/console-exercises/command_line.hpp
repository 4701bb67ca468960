// The command line, declared once: what each command takes, its help, and the parse into what
// was asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace console_exercises {

// What the command line asks for. `command` is list, show, start or check; the rest as the
// command's options say, empty (or false) where not given.
struct invocation {
    std::string command;
    std::string program;
    std::string path;  // check's PATH, start's DIR
    std::string lang;  // show and start: the page's language, en or tr (empty: the locale's)
    bool c = false;    // start: a main.c in plain C in place of the main.cpp
    std::string row;   // check: the one row to run
    bool strict = false;
    std::string group;
    std::string junit;
    bool json = false;
    std::string class_dir;
    std::string html;
    std::string csv;
    bool contained = false;  // check: refuse to run learners' code uncontained
};

// The outcome of a parse: what to run, or what to print and the exit status to end with (help
// and the version on standard output with 0, a fault on standard error with 2).
struct parsed {
    invocation asked = {};
    bool done = false;
    int status = 0;
    std::string output = {};
    std::string error = {};
};

// Parses `args` (the words after the command's name). `version` is called for --version alone.
parsed parse_command_line(const std::vector<std::string>& args, const std::function<std::string()>& version);

}  // namespace console_exercises
