// The command line, declared once with CLI11: see command_line.hpp.
#include "command_line.hpp"

#include <CLI/CLI.hpp>

#include <memory>

#include "translate.hpp"

namespace console_exercises {
namespace {

// The help's footer. parse_command_line itself sets the 2 for a wrong command line and leaves 0
// for help and the version.
constexpr const char* exit_status =
    "Exit status: 0 when every deciding row passed, 1 when one failed, 2 when the check could not\n"
    "run (no program, a compile error, a group without rows), start found its folder holding\n"
    "something, or the command line is wrong. With --class: 0 when every learner passed every\n"
    "deciding row, 1 when one did not (or did not compile), 2 when there is nothing to check or a\n"
    "report cannot be written.";

// The declaration: every command, its arguments and options, bound to `a`.
std::unique_ptr<CLI::App> declare(invocation& a, const std::function<std::string()>& version)
{
    // The options and callbacks below keep references into `a`, so `a` must stay alive and at the
    // same address for as long as the returned app may parse.
    auto app = std::make_unique<CLI::App>(
        "The thirty console exercises: lists them, shows an exercise's page, starts a folder for one's "
        "own solution and checks a program against the exercise's rows on a terminal.",
        "console-exercises");
    // A path such as /home/... is a path on every system, never an option in Windows' manner.
    app->allow_windows_style_options(false);
    // Exactly one command must be given. A command line without one is a parse error and so ends
    // with status 2.
    app->require_subcommand(1);
    app->set_version_flag("--version", version, "Prints the version and exits");
    app->set_help_flag("-h,--help", "Prints this help and exits");
    app->footer(exit_status);

    CLI::App* list = app->add_subcommand("list", "The thirty exercises by group, each with what it does");
    // A command's callback runs once its words are parsed. As only one command can be given, only
    // one callback sets a.command.
    list->callback([&a] { a.command = "list"; });

    // Shared by show and start. The match is exact, so TR is refused. Left out, a.lang stays
    // empty, which page_language takes as a request for the locale's language.
    const auto language = [&a](CLI::App* command) {
        command
            ->add_option("--lang", a.lang,
                         "The page in this language: en, or tr for Turkish (default: the locale's)")
            ->type_name("LANG")
            ->check(CLI::IsMember({"en", "tr"}));
    };
    CLI::App* show =
        app->add_subcommand("show", "The exercise's page (through $PAGER, else less, on a terminal)");
    // The commands that take a PROGRAM bind it to the same field, which cannot clash because one
    // command runs at a time.
    show->add_option("PROGRAM", a.program, "The exercise")->required();
    language(show);
    show->callback([&a] { a.command = "show"; });

    CLI::App* start = app->add_subcommand(
        "start",
        "A folder for one's own solution: the page, a main.cpp with an empty main, and a CMakeLists.txt");
    start->add_option("PROGRAM", a.program, "The exercise")->required();
    // DIR goes into the field that check uses for its PATH. Left out, it stays empty: the default
    // named in the help is not filled in here.
    start->add_option("DIR", a.path, "The folder to make (default: ./PROGRAM)");
    start->add_flag("--c", a.c, "A main.c in plain C in place of the main.cpp");
    language(start);
    start->callback([&a] { a.command = "start"; });

    CLI::App* check = app->add_subcommand("check", "Checks a solution against the exercise's rows");
    // Not marked as required, because --class can do without it. The callback at the end of this
    // command demands it in the other case.
    check->add_option("PROGRAM", a.program, "The exercise (with --class, none for a homework of several)");
    // Positionals are filled in order, so a single word is taken as PROGRAM, and a PATH can only
    // follow one.
    check->add_option("PATH", a.path,
                      "An executable, a .c or .cpp file (compiled with $CC / $CXX, else cc / c++), or a "
                      "folder holding one source file, such as one made by start (default: ./PROGRAM)");
    check->add_flag("--strict", a.strict, "Every group decides the exit status, not only exercise");
    // The name must match exactly, and "bad input" has to reach the program as one word. Giving a
    // group also turns on strict, once the parse has succeeded.
    check
        ->add_option("--group", a.group,
                     "Only the rows of one group, which then decide: exercise, turkish, \"bad input\"")
        ->type_name("NAME")
        ->check(CLI::IsMember({"exercise", "turkish", "bad input"}));
    check->add_option("--row", a.row, "Only this row, and a command line that runs it by hand")
        ->type_name("NAME");
    check
        ->add_option("--junit", a.junit,
                     "Also writes the result as JUnit XML (with --class: a test suite "
                     "for each learner)")
        ->type_name("FILE");
    // Kept in a variable, as is class_dir, so that the two can be declared incompatible below.
    CLI::Option* json = check->add_flag("--json", a.json, "Prints the result as JSON");
    CLI::Option* class_dir =
        check
            ->add_option(
                "--class", a.class_dir,
                "Checks every learner's submission in DIR (a folder, a .c or .cpp file or an "
                "executable each, named after the learner): a table of learners by rows, in Markdown; "
                "without PROGRAM, a homework: a folder for each learner holding PROGRAM.c, PROGRAM.cpp "
                "or a folder PROGRAM for each exercise")
            ->type_name("DIR");
    // needs makes --html without --class a parse error, and --csv below has the same rule. --junit
    // has none, because it works for a single check too.
    check->add_option("--html", a.html, "With --class: also the table as a page, failed rows one click away")
        ->type_name("FILE")
        ->needs(class_dir);
    check->add_option("--csv", a.csv, "With --class: also the table for a spreadsheet")
        ->type_name("FILE")
        ->needs(class_dir);
    check->add_flag("--contained", a.contained,
                    "Refuses to check where learners' code cannot be contained (bubblewrap missing, or "
                    "user namespaces refused)");
    // The exclusion holds both ways, so the order in which --class and --json are typed does not
    // matter.
    class_dir->excludes(json);
    // These rules tie arguments together in ways the declarations above do not. The callback runs
    // inside app->parse, so what it throws reaches the same handlers as the parser's own errors.
    check->callback([&a] {
        a.command = "check";
        // An empty string counts as not given: `check` alone fails here, while `check --class DIR`
        // passes as a homework.
        if (a.class_dir.empty() && a.program.empty()) {
            throw CLI::RequiredError("PROGRAM");
        }
        // `check --class DIR hello` is accepted, but a further word after hello would be a PATH
        // and is refused.
        if (!a.class_dir.empty() && !a.path.empty()) {
            throw CLI::ValidationError("PATH", "--class checks the submissions in its folder, not a PATH");
        }
    });
    return app;
}

}  // namespace

// Declares the app over out.asked, lets CLI11 fill it, and turns each way a parse can stop early
// into fields of the result. After a fault out.asked may be partly filled, so callers must look at
// `done` before using it.
parsed parse_command_line(const std::vector<std::string>& args, const std::function<std::string()>& version)
{
    // Must be declared before the app, which writes into out.asked through references during the
    // parse.
    parsed out;
    const std::unique_ptr<CLI::App> app = declare(out.asked, version);
    // CLI11 takes words from the back of the vector, so the first word must stand last: show,
    // hello is passed as hello, show.
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The help and version exceptions derive from ParseError, so their handlers must come
        // before the general one, or asking for help would end with status 2.
        out.done = true;
        // In this mode the main help spells out each command's options too. When a command was
        // named before --help, CLI11 gives that command's help instead.
        out.output = app->help("", CLI::AppFormatMode::All);
    } catch (const CLI::CallForVersion& e) {
        // CLI11 carries the text that the version function returned as the exception's message.
        // The status keeps its default of 0.
        out.done = true;
        out.output = std::string(e.what()) + "\n";
    } catch (const CLI::ParseError& e) {
        out.done = true;
        out.status = 2;
        // Only the hint is translated. CLI11's own message goes out as it is.
        out.error =
            std::string(e.what()) + "\n" + translated("(console-exercises --help tells what it takes)");
    }
    // With `--group turkish` strict becomes true even though --strict was not typed. Otherwise the
    // rows of a group other than exercise would not count towards the exit status.
    if (!out.done && !out.asked.group.empty()) {
        out.asked.strict = true;  // the group asked for decides
    }
    return out;
}

}  // namespace console_exercises
